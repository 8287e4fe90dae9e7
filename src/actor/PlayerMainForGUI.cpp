/*
 * Runs a display character from its own Update instead of an outside step. Awake makes the basic
 * parts, and OnPlayerBuildComplete puts the state machine into stand with its first animation.
 * From then on the state machine decides the animation name and frame, and Update copies both to
 * the model and the root motion. `sOldAnmName` holds the last name started, so a clip is started
 * only when the name changes.
 */
#include "actor/PlayerMainForGUI.h"

#include "actor/PlayerAttr.h"
#include "actor/attachments/PlayerAttachments.h"
#include "actor/PlayerModel.h"
#include "actor/act/PlayerRootMotionCalc.h"
#include "actor/skill/PlayerSkillCDShakeCtrl.h"
#include "platform/engine/Engine.h"

void PlayerMainForGUI::Awake() {
  // The display character has no shadow part, audio, after-images, attack boxes or grab.
  nRenderQueue = 0;
  InitComponents();
  if (fnBindActEffectMgr) mActEffectMgr = fnBindActEffectMgr(*this, true);
}

// Parts that exist are kept, so a repeated call replaces none of them, but it does refill HP.
void PlayerMainForGUI::InitComponents() {
  if (!mModel) mModel = std::make_unique<PlayerModel>(this);
  if (!mStateMgr) mStateMgr = std::make_unique<PlayerStateMgr>(this);
  if (!mPlayerAttr) mPlayerAttr = std::make_unique<PlayerAttr>(this);
  if (!mPlayerMtrlCtrl) mPlayerMtrlCtrl = std::make_unique<PlayerMaterialControl>(this);
  if (mPlayerAttr) mPlayerAttr->SetHPToMax();
}

void PlayerMainForGUI::Start() {
  if (!m_SkillCDShakeCtrl) m_SkillCDShakeCtrl = std::make_unique<PlayerSkillCDShakeCtrl>(this);
  bStarted = true;
}

void PlayerMainForGUI::Update() {
  const float dt = engine().time().deltaTime;
  if (mActEffectMgr && fnActEffectUpdate) fnActEffectUpdate(*this, dt);
  // Only the state machine runs on scaled time: with a scale of 0.5 and a frame of 0.04 s it
  // advances 0.02 s, while effects and materials advance 0.04 s.
  if (mStateMgr) mStateMgr->UpdateFrame(dt * fUpdateTimeScale);
  if (mPlayerMtrlCtrl) mPlayerMtrlCtrl->Update(dt);
  if (m_SkillCDShakeCtrl) m_SkillCDShakeCtrl->Update(dt);
  if (mModel && mStateMgr && mModel->HasAnimation()) {
    const std::string& name = mStateMgr->sCurAnmName;
    if (name != sOldAnmName) {
      const int state = mStateMgr->CurStateType();
      // Entering stand or move blends over 0.12 s; other states start their clip without a blend.
      if (state == ePlayerState::stand || state == ePlayerState::move) mModel->CrossFadeAnimation(name, 0.12f);
      else mModel->PlayAnimation(name);
      sOldAnmName = name;
    }
    // Set on every update, after any clip change, so the pose follows the state machine's frame.
    mModel->SetAnimationFrame(name, mStateMgr->fCurAnmFrame);
  }
  if (mModel && mModel->mRootMotion && mStateMgr) mModel->mRootMotion->UpdateFrame(mStateMgr->sCurAnmName, mStateMgr->fCurAnmFrame);
  // The mount's placement comes with the mount visuals (the late step has nothing yet).
  if (mRide) OnLateUpdate();
}

void PlayerMainForGUI::OnPlayerBuildComplete() {
  if (mModel) mModel->OnStart();
  if (mPlayerMtrlCtrl) {
    mPlayerMtrlCtrl->RebuildPartList();
    mPlayerMtrlCtrl->mSetEffect = "ui_stand";
  }
  if (!mStateMgr) return;
  // Must precede the playback below, which reads the animation name of the started state.
  mStateMgr->Start(ePlayerState::stand);
  if (mModel) {
    mModel->PlayAnimation(mStateMgr->sCurAnmName);
    // Recorded so that the next Update doesn't start the same clip again.
    sOldAnmName = mStateMgr->sCurAnmName;
  }
}
