/*
 * Turns the frame span of one timeline step into the act's gameplay and presentation. Every Proc
 * function reads the act in tl.mConf. One-off events are tested against both fLastFrame and
 * fCurFrame, while lasting states are mostly tested against fCurFrame alone and written again on
 * each call. Results go to the state manager's mStateMgrBattleAttr, to the player's own managers,
 * or out through function hooks that skip their work when unset. The player and its managers may
 * be missing, but tl.mConf and tl.StateMgr() are dereferenced untested, so a caller must have an
 * act and a state manager in place.
 */
#include "actor/act/PlayerActEventProc.h"

#include <algorithm>
#include <cmath>

#include "actor/act/ActFrameWindow.h"
#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/PlayerAttr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/act/PlayerGrab.h"
#include "actor/attachments/PlayerGhostMgr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerMaterialControl.h"
#include "actor/act/PlayerAttackBox.h"
#include "actor/PlayerModel.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "actor/PlayerUstateAttr.h"
#include "core/GameAudio.h"
#include "core/RandomCached.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "scene/CamShakeMgr.h"
#include "scene/CamSlowMotionMgr.h"
#include "scene/GameScene.h"
#include "scene/GroundSlopeCalc.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ScriptMgr.h"

namespace W = ActFrameWindow;

namespace {

// An unset hook counts as not being in battle.
bool InBattle() { return PlayerMain::fnIsBattleCurrent && PlayerMain::fnIsBattleCurrent(); }

// The body and screen effects of the act whose frame the step entered; effects hidden from
// others show only on the main role, or when there is none.
void StartActEffectEvents(const PlayerActConf& conf, PlayerMain& pl, float L, float C) {
  if (conf.m_arEffectConf.empty() && conf.m_arScreenEffectConf.empty()) return;
  const MainRole* me = PlayerManager::CurMainRole();
  const bool hidden = me && pl.mOwner != me;
  // Body effects need the player's effect manager as well as the hook; the screen effects below
  // need only their hook.
  if (pl.mActEffectMgr && PlayerActEventProc::fnStartActEffect)
    for (const PlayerActEffectConf& e : conf.m_arEffectConf)
      if (!e.sEffectPrefab.empty() && ActFrameWindow::Entered(L, C, e.fFrame) && !(hidden && e.nHideFromOther == 1))
        PlayerActEventProc::fnStartActEffect(pl, e);
  if (PlayerActEventProc::fnStartScreenEffect)
    for (const PlayerActScreenEffectConf& e : conf.m_arScreenEffectConf)
      if (!e.sEffectPrefab.empty() && ActFrameWindow::Entered(L, C, e.fFrame) && !(hidden && e.nHideFromOther == 1))
        PlayerActEventProc::fnStartScreenEffect(e.sEffectPrefab);
}

// The fight's scene keeps its main camera; other scenes tag theirs.
bool HasMainCamera() {
  GameScene* scene = GameScene::CurScene ? GameScene::CurScene() : nullptr;
  if (scene && scene->camMain) return true;
  engine::Engine* eng = engine::Engine::Current();
  engine::GameObject* go = eng ? eng->FindWithTag("MainCamera") : nullptr;
  return go && go->GetComponent<engine::Camera>();
}

}  // namespace

PlayerMain* PlayerActEventProc::DefaultTarget(PlayerMain& pl) {
  return pl.mTargetMgr ? pl.mTargetMgr->GetDefaultTarget() : nullptr;
}

// Publishes the act's grab data for this step, then deals the grab damage and the grab end whose
// frames the step passed. The damage loop runs before the end, so a step long enough to pass both
// still lands the damage first.
void PlayerActEventProc::ProcGrab(PlayerActTimeLine& tl) {
  PlayerStateMgr* sm = tl.StateMgr();
  auto& ba = sm->mStateMgrBattleAttr;
  const PlayerActConf& conf = *tl.mConf;
  // Written even for an act without a grab, so the pointer left by an earlier act is cleared. It
  // points into the act's own data and is valid only as long as that act is held.
  ba.mGrabConf = conf.mGrabConf ? &*conf.mGrabConf : nullptr;
  if (!conf.mGrabConf) return;
  const PlayerActGrabConf& g = *conf.mGrabConf;
  const float L = tl.fLastFrame, C = tl.fCurFrame;
  if (W::HalfOpen(C, g.fStartFrame, g.fEndFrame))
    PlayerActGrabConf::GetPosAndStatesByFrame(g.arFrame, C, ba.vGrabOffset, ba.nGrabStateParam, ba.nGrabSubAct,
                                              ba.fGrabSubActFrame, ba.bGrabInvFace);
  PlayerMain* pl = tl.Player();
  PlayerGrab* grab = pl ? pl->mGrab.get() : nullptr;
  if (!grab) return;
  for (const auto& d : g.arDamage)
    if (W::Passed(L, C, d.fFrame)) grab->DoActGrabDamage(d);
  if (W::Passed(L, C, g.fEndFrame) && g.mEndConf) grab->DoActGrabEnd(*g.mEndConf);
}

// Tries the switches in document order and stops at the first that fires, so an earlier entry
// takes priority over a later one.
bool PlayerActEventProc::ProcStateSwitch(PlayerActTimeLine& tl) {
  PlayerMain* pl = tl.Player();
  const float L = tl.fLastFrame, C = tl.fCurFrame;
  for (const PlayerStateSwitchConf& sw : tl.mConf->m_arPlayerStateSwitch) {
    if (!W::SpanCatchUp(L, C, sw.fStartFrame, sw.fEndFrame)) continue;
    bool fire = false;
    // Only one kind of condition is judged per entry: input first, then hits, then the grab count.
    // An entry that sets both a skill key and a hit range is decided by its input alone.
    if (sw.eSkillInput != 0 || sw.eMoveInput != ePlayerStateSwitchMoveKeyType::none) {
      PlayerInput* in = pl ? pl->mInput.get() : nullptr;
      // Without an input component only this entry is passed over; later entries that need no
      // input can still fire.
      if (!in) continue;
      bool key = false;
      if (sw.eSkillInput != 0) {
        const bool down = in->AttackKeyDown(sw.eSkillInput);
        // State 1 asks for the key to be down and state 0 for it to be up; with any other value
        // the key never counts.
        key = (down && sw.nSkillKeyState == 1) || (!down && sw.nSkillKeyState == 0);
      }
      if (sw.eMoveInput == ePlayerStateSwitchMoveKeyType::any)
        fire = key || std::fabs(in->mfDirX) > 0.01f || std::fabs(in->mfDirZ) > 0.01f;
      else
        fire = key;
    } else if (sw.vrHitRange.v2 > 0) {
      // The range is compared with the frames of recorded hits, not with the current frame: a hit
      // at frame 7 satisfies a range of 5 to 9 even when the switch window itself opens at frame
      // 12.
      fire = std::any_of(tl.lstHitHist.begin(), tl.lstHitHist.end(),
                         [&](const HitHistory& h) { return sw.vrHitRange.Contains(h.frame); });
    } else if (sw.nGrabPlayerCount < 1) {
      // With no input, hit or grab condition, being in the window is enough.
      fire = true;
    } else {
      fire = pl && pl->mGrab && pl->mGrab->GetCurGrabbingCount() >= sw.nGrabPlayerCount;
    }
    if (!fire) continue;
    // A passively synced player does not change state here, yet the call still reports true.
    // Returning at once also keeps the loop off a list whose act the state change may have
    // replaced.
    if (!(pl && pl->IsSyncPassive())) tl.StateMgr()->SetStateByParam(sw.nDestStateParam);
    return true;
  }
  return false;
}

void PlayerActEventProc::ProcAttackBox(PlayerActTimeLine& tl) {
  PlayerMain* pl = tl.Player();
  if (!pl || !pl->mAttBoxMgr) return;
  // Handed over on every call with no window test here; the timeline chooses the box for the
  // current frame.
  pl->mAttBoxMgr->SetCurAttackBox(tl.GetAttackBoxConf());
}

void PlayerActEventProc::ProcFreeMove(PlayerActTimeLine& tl, float fDeltaTime) {
  const PlayerActFreeMove* fm = tl.GetCurFreeMove();
  PlayerMain* pl = tl.Player();
  if (!fm || !pl || !pl->mPlayerAttr) return;
  PlayerStateMgr* sm = tl.StateMgr();
  const float speed = pl->mPlayerAttr->GetMoveSpeed();
  // The act scales the player's move speed per axis: speed 4 with multipliers 0.5 and 0.25 moves
  // at 2 along x and 1 along z.
  sm->DoMoveByInput(speed * fm->fSpeedMulx, speed * fm->fSpeedMulz, fDeltaTime);
  if (fm->bAutoTurn) sm->SetFaceDirToInputX();
}

void PlayerActEventProc::ProcTargetSelect(PlayerActTimeLine& tl) {
  PlayerMain* pl = tl.Player();
  if (!pl || !pl->mTargetMgr) return;
  for (const PlayerActTargetSelect& ts : tl.mConf->m_arTargetSel) {
    if (!W::Passed(tl.fLastFrame, tl.fCurFrame, ts.frame)) continue;
    PlayerTargetSelectParam p;
    // A player without an owner scans as team 0.
    p.nTeamBitMask = PlayerTargetSelectParam::TargetTeamToBitMask(pl->mOwner ? pl->mOwner->nTeam : 0, true);
    // The act gives a centre and half extents, the scan takes a corner and full sizes: centre (2,
    // 0) with extents (3, 1) becomes {-1, -1, 6, 2}.
    p.rcRange = {ts.vRangeCenter.x - ts.vRangeExtend.x, ts.vRangeCenter.y - ts.vRangeExtend.y, ts.vRangeExtend.x * 2,
                 ts.vRangeExtend.y * 2};
    // The names must match exactly; any other text, the empty one included, gives the default
    // order.
    p.eSort = ts.sOrder == "Nearest"  ? eTargetSort::eNearest
              : ts.sOrder == "Random" ? eTargetSort::eRandom
                                      : eTargetSort::eDefault;
    p.nMaxNum = ts.nMaxNum;
    pl->mTargetMgr->ScanTarget(p);
  }
}

void PlayerActEventProc::ProcScriptCall(PlayerActTimeLine& tl) {
  PlayerMain* pl = tl.Player();
  ScriptMgr& script = ScriptMgr::Instance();
  for (const PlayerActScriptCallConf& sc : tl.mConf->m_arScriptCall) {
    if (!W::Passed(tl.fLastFrame, tl.fCurFrame, sc.frame) || sc.sFunction.empty() || !pl || !script.env()) continue;
    static constexpr lua::SandboxEnv kActEnv{"act"};  // the act document names the function
    // The act number comes from the state manager, so with nActType 12 and sFunction "OnHit" the
    // call is "Act12.OnHit", with the player as its only argument.
    script.ScriptDataCall(kActEnv, "Act" + std::to_string(tl.StateMgr()->nActType) + "." + sc.sFunction,
                          {lua::LuaValue::Object(pl)});
  }
}

void PlayerActEventProc::ProcShoot(PlayerActTimeLine& tl) {
  PlayerMain* pl = tl.Player();
  if (!pl || !PlayerMain::fnCreateShoot) return;
  for (const PlayerActShootConf& sc : tl.mConf->m_arShootConf) {
    if (!W::Passed(tl.fLastFrame, tl.fCurFrame, sc.frame)) continue;
    engine::Transform* bind = nullptr;
    // The tag takes precedence over the bone. If neither is named, or the lookup yields null, the
    // start point is worked out from the player's own transform below.
    if (pl->mModel) {
      if (!sc.sBindTag.empty())
        bind = pl->mModel->GetTagPointByName(sc.sBindTag);
      else if (!sc.sBindBone.empty())
        bind = pl->mModel->FindBone(sc.sBindBone);
    }
    engine::Vector3 start;
    engine::Transform* self = pl->transform();
    if (bind) {
      start = bind->TransformPoint(sc.vOffset);
    } else {
      // Kept at its height above the ground wherever the offset puts it.
      const engine::Vector3 p = self->TransformPoint(sc.vOffset), me = self->position();
      GroundSlopeCalc& g = GroundSlopeCalc::Instance();
      // Height is the offset plus the player's own height above ground plus the ground at the
      // start point. With offset 1, the player at 2.5 over ground 2, and ground 3 at the start
      // point, it is 1 + 0.5 + 3 = 4.5.
      start = {p.x, sc.vOffset.y + (me.y - g.CalcGroundHeight(me.x, me.z)) + g.CalcGroundHeight(p.x, p.z), p.z};
    }
    // The direction follows the player's rotation even when the start point comes from a bound tag
    // or bone.
    const engine::Vector3 dir = self->rotation() * sc.vDir;
    PlayerMain* target = nullptr;
    if (sc.eTargetType != eShootTargetTypeConf::none && pl->mTargetMgr)
      target = pl->mTargetMgr->GetTargetByIndex_Wrap(sc.nTargetSel);
    // A target no longer valid is dropped, and the shot is still created, with a null target and a
    // zero target position.
    if (target && !target->IsValidTarget()) target = nullptr;
    PlayerMain::fnCreateShoot(pl, sc.nShootID, start, dir, target, target ? target->GetPos() : engine::Vector3{});
  }
}

void PlayerActEventProc::ProcForceField(PlayerActTimeLine& tl) {
  PlayerMain* pl = tl.Player();
  if (!pl || !PlayerMain::fnCreateForceField) return;
  for (const PlayerActForceFieldConf& ff : tl.mConf->m_arFFieldConf) {
    if (!W::Passed(tl.fLastFrame, tl.fCurFrame, ff.frame)) continue;
    const engine::Vector3 p = pl->GetPos();
    // The field is set on the ground below the player, whatever the player's height: at (3, 5, 0)
    // over ground 1 it starts at (3, 1, 0).
    PlayerMain::fnCreateForceField(pl, ff.ffconf, {p.x, GroundSlopeCalc::Instance().CalcGroundHeight(p.x, p.z), p.z},
                                   pl->GetFace());
  }
}

void PlayerActEventProc::ProcSetFace(PlayerActTimeLine& tl) {
  PlayerStateMgr* sm = tl.StateMgr();
  for (const PlayerActSetFace& f : tl.mConf->arSetFace) {
    if (!W::Passed(tl.fLastFrame, tl.fCurFrame, f.frame)) continue;
    // An absolute face of 1 or more overrides the flip flag. Without either, the face stays as it
    // is and SetFaceDir is not called. eFaceDir is read afresh for each entry, so a flip builds on
    // what the previous entry left.
    int face = f.nFaceAbs >= 1 ? f.nFaceAbs : sm->eFaceDir;
    if (f.nFaceAbs < 1 && f.bNegativeFace) face = PlayerStateMgr::NegativeFace(face);
    if (face != sm->eFaceDir) sm->SetFaceDir(face);
  }
}

// Keeps the player at least the push distance inside the movable bounds, at the frames the act
// names and only in battle.
void PlayerActEventProc::ProcBoundsPush(PlayerActTimeLine& tl) {
  PlayerMain* pl = tl.Player();
  if (!pl || tl.mConf->arBoundsPush.empty() || !InBattle() || !PlayerMain::fnMovableBounds) return;
  for (const PlayerBoundsPushConf& b : tl.mConf->arBoundsPush) {
    if (!W::Passed(tl.fLastFrame, tl.fCurFrame, b.fFrame)) continue;
    engine::Vector3 mn, mx;
    if (!PlayerMain::fnMovableBounds(mn, mx)) return;
    engine::Vector3 p = pl->GetPos();
    const int face = pl->GetFace();
    // With bounds 0 to 20 and a push of 2, position 1 becomes 2 and 19.5 becomes 18. If the bounds
    // are narrower than twice the push, the outer min decides and the upper limit wins; std::clamp
    // would be undefined there.
    if (b.fPushZ > 0) p.z = std::min(std::max(p.z, mn.z + b.fPushZ), mx.z - b.fPushZ);
    if (b.fPushX > 0) {
      const bool right = face == ePlayerFaceDir::right, left = face == ePlayerFaceDir::left;
      // Type 0 limits both sides. Type 1 limits only the side the player faces, type 2 only the
      // side behind. Other values leave x alone.
      if (b.nPushXFaceType == 0) {
        p.x = std::min(std::max(p.x, mn.x + b.fPushX), mx.x - b.fPushX);
      } else if (b.nPushXFaceType == 1) {
        if (right) p.x = std::min(p.x, mx.x - b.fPushX);
        if (left) p.x = std::max(p.x, mn.x + b.fPushX);
      } else if (b.nPushXFaceType == 2) {
        if (left) p.x = std::min(p.x, mx.x - b.fPushX);
        if (right) p.x = std::max(p.x, mn.x + b.fPushX);
      }
    }
    pl->SetPos(p.x, p.y, p.z);
  }
}

void PlayerActEventProc::ProcUstate(PlayerActTimeLine& tl) {
  // Unit states live in the combat layer; a character without their manager gets none.
  PlayerMain* pl = tl.Player();
  if (!pl || !pl->mUstateMgr || !PlayerMain::fnAddUstate) return;
  const float L = tl.fLastFrame, C = tl.fCurFrame;
  for (const PlayerActUstate& u : tl.mConf->m_arUstateConf) {
    // The manager is tested again for each entry, so an add that clears it stops the later ones
    // instead of passing null on.
    if (!W::Entered(L, C, u.fFrame) || !pl->mUstateMgr) continue;
    PlayerBattleSkillMgr::SkillPtr last = pl->mBattleSkills ? pl->mBattleSkills->GetLastSkill() : nullptr;
    // The state is credited to the last skill used, or to index 0 when there is none.
    PlayerMain::fnAddUstate(pl->mUstateMgr, u.nID, u.fDuration, u.fStrength, 1, pl, last ? last->src.idx() : 0);
  }
}

// Adds the unit states that the last used skill defines, at frames chosen by the act. Without a
// last skill or a random source nothing is added.
void PlayerActEventProc::ProcSkillUstate(PlayerActTimeLine& tl) {
  PlayerMain* pl = tl.Player();
  PlayerBattleSkillMgr::SkillPtr last = pl && pl->mBattleSkills ? pl->mBattleSkills->GetLastSkill() : nullptr;
  RandomCached* rnd = RandomCached::InstInMode();
  if (!last || tl.mConf->m_arSkUstateConf.empty() || !rnd) return;
  const float L = tl.fLastFrame, C = tl.fCurFrame;
  for (const PlayerActSkillUstate& e : tl.mConf->m_arSkUstateConf) {
    if (!W::Entered(L, C, e.fFrame) || !pl->mUstateMgr) continue;
    // The act gives only an index; id, chance, duration and strength come from the skill. An index
    // without a state is skipped before any draw. In the test below, value() must stay left of the
    // hook check, or a run without the hook would draw fewer numbers. With a chance of 0.3, a draw
    // of 0.25 adds the state and 0.3 does not.
    const std::optional<SkillItem::Ustate> us = last->GetActUstate(e.nIndex);
    if (!us) continue;
    // Drawn for every matching entry, so the shared table advances alike on every device.
    if (rnd->value() < us->prob && PlayerMain::fnAddUstate)
      PlayerMain::fnAddUstate(pl->mUstateMgr, us->idx, us->dur, us->str, 1, pl, last->src.idx());
  }
}

void PlayerActEventProc::ProcEffects(PlayerActTimeLine& tl) {
  PlayerMain* pl = tl.Player();
  if (!pl) return;
  const PlayerActConf& conf = *tl.mConf;
  const float L = tl.fLastFrame, C = tl.fCurFrame;
  // The sound setting silences only the audio entries; the effects after them still run.
  if (!conf.m_arAudio.empty() && GameAudio::Instance().bSoundEffOn)
    for (const PlayerActAudio& a : conf.m_arAudio)
      if (W::Passed(L, C, a.fFrame)) pl->PlayActAudio(a);
  StartActEffectEvents(conf, *pl, L, C);
  if (PlayerGhostMgr* gm = pl->mGhostMgr.Get())
    for (const PlayerGhostConf& g : conf.arGhostConf)
      if (W::Passed(L, C, g.fFrame)) gm->PlayCustom(g.gsp);
  if (fnPlayActBlur)
    for (const PlayerActBlurConf& b : conf.arBlurConf)
      if (W::Passed(L, C, b.fFrame)) fnPlayActBlur(*pl, b);
  auto& ba = tl.StateMgr()->mStateMgrBattleAttr;
  // An act without model effects clears the name left by an earlier act. The return ends the whole
  // function, so a step added after this block would not run for such acts.
  if (!conf.arModelEffectConf) {
    if (!ba.sModelEffect.empty()) ba.sModelEffect.clear();
    return;
  }
  const std::string* pick = nullptr;
  for (const PlayerActModelEffectConf& m : *conf.arModelEffectConf) pick = W::Closed(C, m.fStartFrame, m.fEndFrame) ? &m.sName : nullptr;
  if (!pick) {
    if (!ba.sModelEffect.empty()) ba.sModelEffect.clear();
  } else if (ba.sModelEffect != *pick) {
    ba.sModelEffect = *pick;
  }
}

// Decides body and part visibility from the current frame alone. The body can also be hidden by
// the player's unit state attributes, even when the act hides nothing.
void PlayerActEventProc::ProcHide(PlayerActTimeLine& tl) {
  auto& ba = tl.StateMgr()->mStateMgrBattleAttr;
  const float C = tl.fCurFrame;
  PlayerMain* pl = tl.Player();
  const PlayerUstateAttr* ua = pl && PlayerAttr::UstateAttrOf ? PlayerAttr::UstateAttrOf(*pl) : nullptr;
  ba.hidebody = std::any_of(tl.mConf->arHideBody.begin(), tl.mConf->arHideBody.end(),
                            [&](const PlayerActHideBody& h) { return W::Closed(C, h.fStartFrame, h.fEndFrame); }) ||
                (ua && ua->bHideBody);
  PlayerMaterialControl* mc = pl ? pl->mPlayerMtrlCtrl.get() : nullptr;
  if (!mc) return;
  std::vector<const std::string*> parts;
  for (const PlayerActHidePart& h : tl.mConf->arHidePart)
    if (W::HalfOpen(C, h.fStartFrame, h.fEndFrame)) parts.push_back(&h.sPart);
  // Nothing hidden now or in the last step: the parts keep what the material states made of them.
  const bool hides = ba.hidebody || !parts.empty();
  // The flag gives one extra pass after hiding ends. If a part's window ends at frame 12, the
  // first step from there on finds nothing to hide but the flag set, so it shows everything and
  // clears the flag; the next step returns here.
  if (!hides && !ba.bPartsHidden) return;
  ba.bPartsHidden = hides;
  if (ba.hidebody) {
    mc->SetAllHidableObjVisible(false);
    return;
  }
  // Everything is shown before the current parts are hidden; otherwise a part whose window ended
  // while another part's is still open would stay hidden.
  mc->SetAllHidableObjVisible(true);
  for (const std::string* part : parts) mc->SetPartVisible(*part, false);
}

void PlayerActEventProc::ProcCamera(PlayerActTimeLine& tl) {
  const PlayerActConf& conf = *tl.mConf;
  // Acts with no camera events leave before the scene and tag lookups in HasMainCamera.
  if (conf.m_arCamShake.empty() && conf.m_arSlowMotion.empty()) return;
  PlayerMain* pl = tl.Player();
  if (!pl || !HasMainCamera()) return;
  const float L = tl.fLastFrame, C = tl.fCurFrame;
  // A shake hidden from others is shown only for the main role's own acts, or without one.
  const MainRole* me = PlayerManager::CurMainRole();
  const bool own = !me || pl->mOwner == me;
  for (const PlayerActCamShake& c : conf.m_arCamShake)
    if (W::Passed(L, C, c.fFrame) && (own || !c.conf.bHideFromOther))
      CamShakeMgr::Instance().AddCamShake(c.conf.vShakeDir, c.conf.fShakeDuration, pl->GetPos());
  for (const PlayerActSlowMotion& m : conf.m_arSlowMotion)
    if (W::Passed(L, C, m.fFrame))
      CamSlowMotionMgr::Instance().SetSlowMotionSimple(m.conf.m_fDurationSec, m.conf.m_fSlowRate, m.conf.m_bSmoothFade);
}

// Rewrites the per-frame flags from scratch on every call, so each one falls back to its default
// once the frame leaves its windows.
void PlayerActEventProc::ProcFrameFlags(PlayerActTimeLine& tl) {
  PlayerStateMgr* sm = tl.StateMgr();
  auto& ba = sm->mStateMgrBattleAttr;
  const PlayerActConf& conf = *tl.mConf;
  const float L = tl.fLastFrame, C = tl.fCurFrame;
  ba.invincipal = std::any_of(conf.m_arInvincipal.begin(), conf.m_arInvincipal.end(),
                              [&](const auto& e) { return W::Closed(C, e.fStartFrame, e.fEndFrame); });
  ba.bati = std::any_of(conf.m_arBati.begin(), conf.m_arBati.end(),
                        [&](const auto& e) { return W::Closed(C, e.fStartFrame, e.fEndFrame); });
  // The first window containing the frame wins, and the pointer refers to the act's own entry, so
  // it must not outlive the act. The shadow below also takes its first match.
  ba.checkcollide = nullptr;
  for (const auto& e : conf.m_arCheckCol)
    if (W::Closed(C, e.fStartFrame, e.fEndFrame)) {
      ba.checkcollide = &e;
      break;
    }
  ba.noshadow = false;
  for (const auto& e : conf.arChangeShadow)
    if (W::Closed(C, e.fStartFrame, e.fEndFrame)) {
      ba.noshadow = !e.bShow;
      break;
    }
  // Here there is no break: where windows overlap, the last matching entry sets the wing state.
  ba.nWingState = 0;
  for (const auto& w : conf.arWingConf)
    if (W::Closed(C, w.fStartFrame, w.fEndFrame)) ba.nWingState = w.state;
  // Kept last because it releases the owner; nothing after it touches the player. A player without
  // an owner is left alone.
  if (conf.m_KillSelf && W::Passed(L, C, conf.m_KillSelf->frame)) {
    PlayerMain* pl = tl.Player();
    if (pl && pl->mOwner) {
      pl->mOwner->bRemoveFromMainLogic = true;
      ++PlayerAttr::sTargetStateChanges;
      pl->mOwner->Release(false);
    }
  }
}
