#pragma once
// The frame events of an act, one processor per event kind, run by the act timeline in its
// fixed order for the step from fLastFrame to fCurFrame. Stateless; main thread only.
#include <functional>
#include <string>

class PlayerActTimeLine;
class PlayerMain;
struct PlayerActBlurConf;
struct PlayerActEffectConf;

class PlayerActEventProc {
 public:
  // The character's first target; none without targets.
  static PlayerMain* DefaultTarget(PlayerMain& pl);

  static void ProcGrab(PlayerActTimeLine& tl);
  // True when a switch fired: the step of this timeline ends there.
  static bool ProcStateSwitch(PlayerActTimeLine& tl);
  static void ProcAttackBox(PlayerActTimeLine& tl);
  static void ProcFreeMove(PlayerActTimeLine& tl, float fDeltaTime);
  static void ProcTargetSelect(PlayerActTimeLine& tl);
  static void ProcScriptCall(PlayerActTimeLine& tl);
  static void ProcShoot(PlayerActTimeLine& tl);
  static void ProcForceField(PlayerActTimeLine& tl);
  static void ProcSetFace(PlayerActTimeLine& tl);
  static void ProcBoundsPush(PlayerActTimeLine& tl);
  static void ProcUstate(PlayerActTimeLine& tl);
  static void ProcSkillUstate(PlayerActTimeLine& tl);
  // Body, screen and form effects, sounds, camera shakes, slow motion, after-images, blurs
  // and the model effect.
  static void ProcEffects(PlayerActTimeLine& tl);
  // Also run once for frame 0 when an act starts.
  static void ProcHide(PlayerActTimeLine& tl);
  // The act's camera shakes and slow motions, while the scene has a main camera.
  static void ProcCamera(PlayerActTimeLine& tl);
  // Invincibility, super armour, collide check, shadow, kill self, dialogs, wings; also run
  // once for frame 0 when an act starts.
  static void ProcFrameFlags(PlayerActTimeLine& tl);

  // The effects layer, assigned by the process wiring: start one act effect of an event on
  // the character's act-effect manager (with the event's hit-stop and bind settings), and
  // one screen effect on the current overlay root. Unassigned: no effect shows.
  static inline std::function<void(PlayerMain& pl, const PlayerActEffectConf& conf)> fnStartActEffect;
  static inline std::function<void(const std::string& sFile)> fnStartScreenEffect;

  // The screen blur of an act's blur entry (the post-effects live above this layer).
  static inline std::function<void(PlayerMain&, const PlayerActBlurConf&)> fnPlayActBlur;
};
