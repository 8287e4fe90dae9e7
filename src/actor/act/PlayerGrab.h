#pragma once
// Both sides of grabs for one character: the characters it holds (puppeted by its grab act
// every step, hurt at damage frames, released with a final hit) and the character holding
// it, with how long the hold lasts. Characters are held by their bodies' handles, so one
// destroyed meanwhile is skipped. Owned by its character, which hands its body; main thread
// only.
#include <memory>
#include <vector>

#include "actor/act/PlayerActConf.h"
#include "actor/PlayerBody.h"
#include "item/SkillItem.h"
#include "platform/engine/Math.h"

class PlayerMain;

class PlayerGrab {
 public:
  explicit PlayerGrab(PlayerBody* owner) : plOwner(owner) {}

  bool IsGrabing() const { return !lstGrabing.empty(); }
  // 0 while a living grabber holds this character.
  int GetCurGrabbingCount() const;
  void GrabOtherAddMark(PlayerBody* pl, std::shared_ptr<SkillItem> skit);
  void GrabOtherEnd(PlayerBody* pl);
  void GrabOtherAllEnd() { lstGrabing.clear(); }
  void GrabByOtherMark(PlayerBody* plGrabber_, float fTime_);
  void GrabByOtherEnd();

  void DoActGrabCtrl(engine::Vector3 vOffset, int nStateParam, int nSubAct, float fSubActFrame, bool bInvFace);
  void DoActGrabDamage(const PlayerActGrabDamageConf& gdam);
  void DoActGrabEnd(const PlayerActGrabEndConf& gend);
  void DoUpdate(float ftime);
  void Release();

  // The forced hit of a grab (hit property, skill or none, attacker, damage scale), given by
  // the fight above this layer; unassigned: no fight, grabs deal nothing.
  static inline void (*fnForceBehit)(PlayerMain* target, int nHitPro, SkillItem* skill, PlayerMain* attacker,
                                     float fDamageScale) = nullptr;

  PlayerBody* plOwner;
  BodyHandle plGrabBy;
  float fGrabMarkTimeRemain = 0;
  std::vector<BodyHandle> lstGrabing;
  std::shared_ptr<SkillItem> mSkit;
};
