#pragma once
// The pet's states: each plays one state configuration's timeline in act frames (50 a
// second) and fires the timed items that fall into a step: after the previous frame count
// and at or before the new one. Stand (100) faces the owner and starts following when the
// owner moves away; Move (110) follows by the pet's track; Pose (120) and the skill actions
// play their timelines and return to Stand. Projectiles, effects and unit states need a
// current fight; sounds and camera shakes play anywhere. Main thread only.
#include <functional>
#include <memory>

#include "actor/attachments/pet/PetConf.h"
#include "item/SkillItem.h"
#include "platform/engine/Math.h"

class PetMain;
class PlayerMain;
class ShootObj;

class PetState {
 public:
  PetState(PetMain* owner, std::shared_ptr<const PetStateConf> conf);
  virtual ~PetState() = default;
  // The state of a configuration's id: 100 Stand, 110 Move, 120 the plain state, others Attack.
  static std::unique_ptr<PetState> Create(PetMain* owner, std::shared_ptr<const PetStateConf> conf);

  virtual void Start();
  virtual void DoUpdate(float f);
  virtual void OnStateEnd();

  const PetStateConf& Conf() const { return *mConf; }

  PetMain* mOwner;  // the pet that owns this state
  std::shared_ptr<const PetStateConf> mConf;
  float fLastFrame = 0;
  float fCurFrame = 0;
  float fAnmTime = 0;

  // A projectile fired for the pet's owner through the current fight (battle layer), with the
  // pet item as its skill; none without a fight or for an unknown kind. Assigned by the
  // process wiring.
  static inline std::function<ShootObj*(PlayerMain* owner, int nShootID, engine::Vector3 pos, engine::Vector3 dir,
                                        PlayerMain* target, engine::Vector3 tpos, std::shared_ptr<SkillItem> skill)>
      fnCreatePetShoot;
  // The current game mode's deterministic random table's next value (mode layer); false
  // without a current mode. Assigned by the process wiring.
  static inline std::function<bool(float& r)> fnModeRandom;

 protected:
  virtual void _UpdateAnm(float f);
  void _ProcShoot(const PetShootConf& c);
  void _ProcCamShake(const PetCamShake& c);
  void _ProcAudio(const PetAudioConf& c);
  void _ProcEffect(const PetEffectConf& c);
  void _ProcSkUstate(const PetSkillUstate& c);
  bool _Fires(float t) const { return fLastFrame < t && t <= fCurFrame; }
};

class PetState_Stand : public PetState {
 public:
  using PetState::PetState;
  void DoUpdate(float f) override;
  void OnStateEnd() override;
};

class PetState_Move : public PetState {
 public:
  using PetState::PetState;
  void Start() override;
  void DoUpdate(float f) override;

  float fLastSpeed = 0;

 protected:
  // One follow step by the pet's track; true when following is over (slowed near the goal or
  // teleported). Without a track it is over at once.
  bool _TrackPlayer(float f);
};

class PetState_Attack : public PetState {
 public:
  using PetState::PetState;
  void OnStateEnd() override;
};
