#pragma once
// One ustate running on one character: its start parameters, its configuration, its logic
// objects (replaced at every start), its elapsed time, aura timer and script variables (kept
// across restarts). Owned by the character's UstateMgr; started, stepped and terminated by
// it. Its fight-script functions "Ustate<id>.<name>" get the ustate as their only argument;
// a missing function does nothing and a script error is logged. Main thread only.
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actor/PlayerMain.h"
#include "combat/UstateConfig.h"
#include "combat/UstateLogic.h"

class UstateMgr;

struct UstateStartParam {
  int32_t nUstateID = 0;
  float fDuration = 0;
  float fStrength = 1;
  int32_t nOverlap = 1;
  PlayerMain* Caster = nullptr;
  int32_t nSkillIdx = 0;
};

class alignas(64) Ustate {
 public:
  using PlVar = PlayerMain::PlVar;

  explicit Ustate(UstateMgr* owner);
  // Scripts that kept it see nil from now on.
  ~Ustate();
  Ustate(const Ustate&) = delete;
  Ustate& operator=(const Ustate&) = delete;

  void Start(const UstateStartParam& usp);
  void Update(float fTime) {
    if (OnlyCountsTime()) mTime += fTime;
    else _Step(fTime);
  }
  // Most ustates only count their time in a step, which runs nothing else: no logic to step,
  // no logic retired, no timed script and no aura.
  bool OnlyCountsTime() const { return (nTickMask | nStepWork) == 0; }
  // Finish of every logic and the fade-out of its effects; no end script, no refold.
  void Terminate();
  bool IsEnded() const { return mTime > mStartParam.fDuration; }
  float TimeEllapsed() const { return mTime; }
  void TimeEllapsed(float v) { mTime = v; }
  float TimeRemain() const { return mStartParam.fDuration - mTime; }
  std::string GetDisplayText();
  void CallScript(const std::string& func);
  void SetVar(const std::string& name, std::any v);
  const std::any* GetVar(const std::string& name) const;
  // The caster of the latest start while it still exists, else none.
  PlayerMain* GetCaster() const { return mCaster.Get(); }

  // The fight's aura emission (emitter, kind, ustate id, duration, strength, radius); the
  // process wiring sets it. Unassigned: no aura reaches anyone.
  static inline std::function<void(PlayerMain* emitter, UstateAuroraTarget eTarg, int32_t nUstate, float fDur, float fStr,
                                   float fRadius)>
      fnEmitAurora;

  // What a frame reads of every ustate fills the object's first cache line: the step and the
  // end check read only this line; the fold this line and the logics; the record only for the
  // ustates whose record the fold reads.
  UstateStartParam mStartParam;
  float mTime = 0;

  // The fold reads the record: it names a be-hit modifier or a head text.
  bool FoldReadsConfig() const { return bFoldReadsConfig; }
  bool HasLogics() const { return nLogicsHere != 0; }
  // Every logic's fold into the block, in slot order; read from the first line alone when the
  // logics are few and plain.
  void FoldLogics(UstateAttr& a) const {
    if (nLogicsHere != kLogicsElsewhere) {
      for (uint8_t i = 0; i < nLogicsHere; ++i) {
        const UstateLogic::Fold f = arFoldHere[i];
        if (_Plain(f)) UstateLogic::FoldPlain(f, arHere[i].value, a);
        else if (f == UstateLogic::Fold::Call && arHere[i].logic) arHere[i].logic->CalcWithUstateAttributes(a);
      }
      return;
    }
    for (const std::unique_ptr<UstateLogic>& l : arLogic)
      if (l) l->CalcWithUstateAttributes(a);
  }

 private:
  // Bit i: arLogic[i] is still stepped (cleared once its Update proves to be the base's
  // empty one); logics past 16 are always stepped. Most logics only fold, and from the
  // second frame on a frame reads none of them.
  uint16_t nTickMask = 0;
  // What else a step has to do, beside the masked logics (kStep... bits).
  static constexpr uint8_t kStepRetired = 1;    // arLogicRetired holds logics
  static constexpr uint8_t kStepPastMask = 2;   // logics past the mask
  static constexpr uint8_t kStepConfTimed = 4;  // the record has timed scripts or an aura
  uint8_t nStepWork = 0;
  bool bFoldReadsConfig = false;
  // The slots of arLogic as set by the latest start, copied here when there are at most two
  // of them (nLogicsHere slots); else kLogicsElsewhere and only arLogic holds them. A slot
  // whose logic has a plain fold holds its fold kind and value in place of the logic, which
  // is then never stepped; any other holds the logic (or none) and its kind.
  static constexpr uint8_t kLogicsElsewhere = 0xFF;
  uint8_t nLogicsHere = 0;
  std::array<UstateLogic::Fold, 2> arFoldHere{};
  // A script run from inside a logic (a death handling, an end script) may restart this
  // ustate: the logics it replaces stay alive until the next step, and a walk over the logics
  // stops when the generation changed under it.
  int nGeneration = 0;
  union Here {
    UstateLogic* logic;
    float value;
  };
  std::array<Here, 2> arHere{};
  static bool _Plain(UstateLogic::Fold f) { return f != UstateLogic::Fold::Call && f != UstateLogic::Fold::None; }
  size_t _LogicCount() const { return nLogicsHere != kLogicsElsewhere ? nLogicsHere : arLogic.size(); }
  // A plain slot's logic is never stepped, so the step never asks for it here.
  UstateLogic* _LogicAt(size_t i) const {
    return nLogicsHere != kLogicsElsewhere && !_Plain(arFoldHere[i]) ? arHere[i].logic : arLogic[i].get();
  }

 public:
  // The second line: what a step with retired logics, timed scripts or an aura reads besides.
  std::vector<std::unique_ptr<UstateLogic>> arLogic;  // empty slot: no logic of that key
  UstateConfigPtr mConfig;
  UstateMgr* mOwner = nullptr;
  PlayerMain* mPlayer = nullptr;
  float mTimeAuroraEmit = 0;
  std::vector<PlVar> lstVar;

 private:
  static constexpr size_t kMaskBits = 16;
  void _Step(float fTime);
  std::vector<std::unique_ptr<UstateLogic>> arLogicRetired;
  engine::Handle<PlayerMain> mCaster;
};
