#pragma once
// The steps the automatic guide queues: wait, walk to a point or an NPC, wait for an NPC to
// appear, talk to an NPC, change lobby, run a script text. GuideActionMgr runs them one at a
// time from the town's per-frame update. Main thread only.
#include <cstdint>
#include <string>

class GuideAction {
 public:
  virtual ~GuideAction() = default;
  virtual void UpdateFirst() {}
  // The timer starts at 0.0001 on the first update, then adds each frame's seconds.
  virtual void Update(float time);
  virtual int IsEnd() { return 1; }

  float m_fActionTimer = 0;
};

class GuideAction_Wait : public GuideAction {
 public:
  explicit GuideAction_Wait(float fWait) : m_fWait(fWait) {}
  int IsEnd() override { return m_fActionTimer > m_fWait ? 1 : 0; }

  float m_fWait;
};

// Walks the main role with its walk helper; ends when the helper stops or the role is gone.
class GuideAction_MoveToPoint : public GuideAction {
 public:
  GuideAction_MoveToPoint(float x, float z) : destx(x), destz(z) {}
  void UpdateFirst() override;
  void Update(float time) override;
  int IsEnd() override { return bEnded ? 1 : 0; }

  bool bEnded = false;
  float destx, destz;
};

// Waits in the plain lobby until the NPC with the serial exists, then walks to just in front
// of it. The wait is bounded by fNpcWaitLimit so a missing NPC cannot hold the queue forever.
class GuideAction_MoveToNPC : public GuideAction_MoveToPoint {
 public:
  static inline float fNpcWaitLimit = 30.0f;

  explicit GuideAction_MoveToNPC(int32_t npcsn) : GuideAction_MoveToPoint(0, 0), nNpcsn(npcsn) {}
  void Update(float time) override;

  int32_t nNpcsn;
  bool bNpcFound = false;  // the NPC is looked up by serial each time: no pointer is kept
  float fNpcWait = 0;
};

class GuideAction_WaitForNPCLoad : public GuideAction {
 public:
  GuideAction_WaitForNPCLoad(int32_t npcsn, float wait) : fWait(wait), nNpcsn(npcsn) {}
  void Update(float time) override;
  int IsEnd() override { return bEnd ? 1 : 0; }

  float fWait;
  bool bEnd = false;
  int32_t nNpcsn;
};

class GuideAction_InteractNPC : public GuideAction {
 public:
  GuideAction_InteractNPC(int32_t npcsn, int32_t nQuestid) : nNpcSn(npcsn), id_quest(nQuestid) {}

  int32_t nNpcSn, id_quest;
};

class GuideAction_ChangeLobby : public GuideAction {
 public:
  explicit GuideAction_ChangeLobby(int32_t id) : nDestLobby(id) {}
  void UpdateFirst() override;

  int32_t nDestLobby;
};

// The text comes with the script bundle or its data, so it runs in the Lua sandbox.
class GuideAction_Script : public GuideAction {
 public:
  explicit GuideAction_Script(std::string s) : sScript(std::move(s)) {}
  void UpdateFirst() override;

  std::string sScript;
};
