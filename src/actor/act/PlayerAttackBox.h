#pragma once
// A character's melee attack box: an active box trigger under the holder on the character's
// object that the act switches on, sizes and switches off. Touched characters are queued
// nearest along x first and handed to hit resolution at the entry's rate, each at most once
// per activation; touched scene objects are hit at once. Main thread only; the holder is an
// engine component of the character's template, found by its character, which hands its
// body, and owns nothing but the box's life (released with the holder).
#include <functional>
#include <vector>
#include <memory>

#include "actor/PlayerBody.h"
#include "actor/act/PlayerActConf.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Physics.h"
#include "scene/CAABBCollider.h"

class PlayerMain;
class PlayerAttackBoxMgr;
class SkillItem;

class PlayerAttackBox : public CAABBCollider, public engine::TriggerReceiver {
 public:
  // Hits a swing records before the box's lists grow.
  static constexpr size_t kHitRoom = 4;
  struct HitRec {
    BodyHandle pl;
    CAABBCollider* col = nullptr;  // the touched part box, when not the character's own
  };

  void OnCustomTriggerEnter(CAABBCollider* c) override;
  void SetConfig(const PlayerActAttackBoxConf* conf);
  void DoUpdate(float fTime);
  // Hits every queued character that can still be hit, without rate or count, then empties.
  void PreDisable();
  // A character that left the box's own engine trigger is no longer waiting (the already-hit
  // list keeps it).
  void OnTriggerExit(engine::BoxCollider* other) override;

  PlayerAttackBoxMgr* mOwner = nullptr;
  const PlayerActAttackBoxConf* m_Conf = nullptr;
  std::shared_ptr<SkillItem> m_PlayerSkill;
  std::vector<HitRec> m_lstHitRec;
  std::vector<HitRec> m_lstAlreadyHitRec;
  float m_fHitPlayerNumLimitCD = 0;
  int m_nHitLimitCount = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<PlayerAttackBox>& b) { RegisterBoxFields(b); }

 private:
  friend class PlayerAttackBoxMgr;
  PlayerBody* _Attacker() const;
  void _AddPlayerToHitList(PlayerBody* pl, CAABBCollider* col);
  void _ProcHitPlayerQueue();
  void _ProcHitPlayer(PlayerBody* pl, CAABBCollider* col);
  bool _Known(const PlayerBody* pl) const;
};

class PlayerAttackBoxMgr : public engine::Component {
 public:
  void OnFaceChange(int f);
  void SetCurAttackBox(const PlayerActAttackBoxConf* conf);
  void DoUpdate(float fTime);

  PlayerBody* m_Player = nullptr;
  engine::Handle<PlayerAttackBox> m_AttBox;

  // Hit resolution above this layer, assigned by the process wiring; unassigned: touches
  // are queued and taken but deal nothing. (attacker, target, hit property, skill, part box,
  // entry)
  static inline std::function<void(PlayerMain*, PlayerMain*, int, SkillItem*, CAABBCollider*,
                                    const PlayerActAttackBoxConf*)>
      fnPlayerHitPlayer;
  // A touch of a box on the "SceneObj" layer: (attacker, the touched box, hit property);
  // the fight's scene objects are found and hit above this layer.
  static inline std::function<void(PlayerMain*, CAABBCollider*, int)> fnPlayerHitSceneObj;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
