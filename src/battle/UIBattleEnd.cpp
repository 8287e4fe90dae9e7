// The end side of the battle HUD: the result displays and their routines, the relive forms
// and their relives, the pause form's paths, and a dropped game link.
#include <cmath>
#include <functional>
#include <string>

#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerInfoBoard.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/Battle.h"
#include "battle/Battle_Duel.h"
#include "battle/Battle_PVE.h"
#include "battle/Battle_WorldBoss.h"
#include "battle/BattleResultFailConf.h"
#include "battle/BattleUISkill.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleGoal.h"
#include "battle/UIBattlePause.h"
#include "battle/UIBattleRelive.h"
#include "battle/UIBattleReliveTimed.h"
#include "battle/UIBattleStarPl.h"
#include "battle/UIBattleWin.h"
#include "battle/UIPlayerHPPanels.h"
#include "battle/UIPlayerUstate.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "data/ServerVariableMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/widgets/Button.h"
#include "scene/CamSlowMotionMgr.h"
#include "scene/SceneConfMgr.h"
#include "script/MainRoleScriptInterface.h"
#include "script/ProtoLua.h"
#include "ui/UIForm.h"
#include "ui/UIFormRes.h"
#include "ui/UIView.h"

namespace {
// Used twice: as the bundle of both win and defeat forms, and as the win form's name when the
// scene has no attributes.
constexpr const char* kEndResultBundle = "UIBattleResult";

// Gives 0 when there is no battle or no scene row, so the comparisons with particular categories
// below simply fail.
int32_t EndSceneCate() {
  const Battle* b = Battle::Cur();
  const auto* row = b ? b->SceneConf() : nullptr;
  return row ? row->cate() : 0;
}

void EndHide(engine::Component* c) {
  if (c) c->gameObject()->SetActive(false);
}

// A form of its own bundle under the anchor, loaded once; `prepare` runs before it shows
// modally through the view.
template <class F>
F* EndLoadModal(engine::Handle<F>& h, const char* name, engine::Transform* anchor,
                const std::function<void(F&)>& prepare = {}) {
  // A form that was destroyed leaves its handle empty and is loaded again; a living one is reused.
  if (!h.Get())
    if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", name, anchor)) h = go->GetComponent<F>();
  F* f = h.Get();
  if (!f) return nullptr;
  // Runs on every showing, also for a reused form, so the callbacks are set afresh each time.
  if (prepare) prepare(*f);
  // With no current view the form shows itself, without the view's modal handling; EndHideForm
  // makes the same choice when closing.
  if (UIView* v = UIView::Cur()) v->ShowForm(f, true, nullptr);
  else f->DoShowUI(nullptr);
  return f;
}

// Null and already hidden forms are skipped, so callers can close a form without knowing whether
// it was ever opened.
void EndHideForm(UIForm* f) {
  if (!f || !f->gameObject()->activeSelf()) return;
  if (UIView* v = UIView::Cur()) v->HideForm(f);
  else f->DoHideUI(true);
}

// Full HP, reborn (else stand-up); the AI again when auto battle is on.
PlayerMain* EndRevive() {
  // Null comes back when there is no battle, no main role or no attributes, and nothing has been
  // changed then.
  PlayerMain* me = Battle::Cur() ? PlayerManager::CurMainRoleComponent() : nullptr;
  if (!me || !me->mPlayerAttr) return nullptr;
  me->mPlayerAttr->SetHPToMax();
  // SetStateByType reports whether the state was taken; stand-up is tried only when reborn was
  // refused.
  if (me->mStateMgr && !me->mStateMgr->SetStateByType(ePlayerState::reborn))
    me->mStateMgr->SetStateByType(ePlayerState::standup);
  return me;
}
}  // namespace

// A view made without its template has no form anchors: its forms go under the view itself.
engine::Transform* UIBattle::_FormAnchor() { return trAnchorForm ? trAnchorForm : transform(); }
engine::Transform* UIBattle::_ModalAnchor() { return trAnchorFormModal ? trAnchorFormModal : transform(); }
void UIBattle::_LuaOnBattleResult(const Msg::PassLevel::Res& res) { _CallLua("OnBattleResult", {ProtoLua::ToLua(res)}); }
void UIBattle::_LuaOnBattlePause(bool bPause) { _CallLua("OnBattlePause", {lua::LuaValue(bPause)}); }
bool UIBattle::_IsDoingAutoBattle() const { return bDoingAutoBattle; }

// Accepts null, so the result of EndRevive can be passed straight in. The script is chosen by the
// role's class: class 2 starts "s/PVEAI2".
void UIBattle::_RestartAIIfAuto(PlayerMain* me) {
  if (!me || !_IsDoingAutoBattle() || !me->mOwner) return;
  me->StartAI("s/PVEAI" + std::to_string(me->mOwner->mRoleInfo.cls()));
}

// ---- result displays ----

void UIBattle::DisplayWin(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  // A result takes one of three ways: straight to a win form already on screen, into lstWinLater
  // while the display routine is still running, or into a new routine. This keeps a second result
  // from loading a second form.
  _Note("DisplayWin " + std::to_string(res.status()));
  HideUISyncWait();
  _LuaOnBattleResult(res);
  EndHideForm(mUIRelive.Get());
  EndHideForm(mUIReliveWorldBoss.Get());
  if (UIBattleWin* w = mUIWin.Get(); w && w->gameObject()->activeInHierarchy()) {
    w->ShowResult(res, gains);
    return;
  }
  if (hWinDisplay.IsRunning()) {
    // Stored by value, since the caller's references end with this call while the routine may
    // still be waiting out its delay or a dialog.
    lstWinLater.emplace_back(res, gains);
    return;
  }
  LogShownCounts();
  hWinDisplay = StartCoroutine(crDisplayWin(res, gains));
}

// Tells the script side and logs the counts first, then picks the form by scene category. The
// relive forms are closed last, whichever way was chosen.
void UIBattle::DisplayLose(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  _Note("DisplayLose " + std::to_string(res.status()));
  _LuaOnBattleResult(res);
  LogShownCounts();
  const int32_t cate = EndSceneCate();
  // The guild fights show their win-side form for a defeat too.
  if (cate == 41 || cate == 42) {
    // Shares the handle and the queue with DisplayWin, so a defeat that arrives during a running
    // display waits its turn there.
    if (hWinDisplay.IsRunning()) lstWinLater.emplace_back(res, gains);
    else hWinDisplay = StartCoroutine(crDisplayWin(res, gains));
  } else {
    StartCoroutine(crDisplayBattleLose(res, gains));
  }
  EndHideForm(mUIRelive.Get());
  EndHideForm(mUIReliveWorldBoss.Get());
}

// Both parameters are taken by value because the routine goes on after its caller has returned;
// references would dangle after the first wait. The order is: hide the HUD parts, wait the result
// delay, hide the fight panels, wait for any dialog to finish, then load the form.
engine::Routine UIBattle::crDisplayWin(Msg::PassLevel::Res res, ItemContainer gains) {
  // Drops what an earlier display left behind. It has to come before the first wait, since results
  // queued during the waits belong to this display.
  lstWinLater.clear();
  _HideUIOnBattleEnd();
  co_await engine::WaitForSeconds(fBattleResultDelay);
  _HideFightPanels();
  while (_IsDialogShown()) co_await engine::WaitForSeconds(0.1f);
  const auto* attr = SceneConfMgr::Instance().GetSceneAttr(EndSceneCate());
  // The scene's attributes name the win form; without them the default form is used.
  const std::string name = attr ? attr->res_pass() : kEndResultBundle;
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(kEndResultBundle, name, _FormAnchor());
  if (!go) co_return;
  // Once this handle is set and the form is active, DisplayWin can pass further results to it
  // directly.
  mUIWin = go->GetComponent<UIBattleWin>();
  if (UIBattleWin* w = mUIWin.Get()) {
    LogMgr::Log(LogMgr::LOG_UI, "hud: result form " + name);
    w->ShowResult(res, gains);
    OnBattleWinShow(w);
    // Taken first: a form told a result may end the display itself.
    const auto later = std::move(lstWinLater);
    // A moved-from list has no guaranteed content, so it is emptied explicitly before new results
    // can be queued.
    lstWinLater.clear();
    // Checked again before each queued result, because ShowResult may destroy the form; the
    // remaining results are then skipped.
    engine::Handle<UIBattleWin> hw(w);
    for (const auto& [r, g] : later)
      if (UIBattleWin* f = hw.Get()) f->ShowResult(r, g);
  }
}

// Takes copies for the same reason as crDisplayWin, but has no queue and waits for no dialog.
engine::Routine UIBattle::crDisplayBattleLose(Msg::PassLevel::Res res, ItemContainer gains) {
  _HideUIOnBattleEnd();
  // The own HP panel was hidden just above, but hiding leaves the object and its player handle in
  // place. No panel or no player counts as not alive and takes the one second wait.
  const PlayerMain* shown = SelfHP.Get() ? SelfHP->m_Player.Get() : nullptr;
  // Lost on time or by a rule while alive: no pause for a death to play out.
  const bool alive = shown && shown->mPlayerAttr && shown->mPlayerAttr->GetHP() > 0;
  if (alive) co_await engine::NextFrame{};
  else co_await engine::WaitForSeconds(1.0f);
  _HideFightPanels();
  const auto* attr = SceneConfMgr::Instance().GetSceneAttr(EndSceneCate());
  const std::string name = attr ? attr->res_fail() : "UIBattleResultFail";
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(kEndResultBundle, name, _FormAnchor());
  if (!go) co_return;
  go->SetActive(true);
  UIBattleResultFail* fail = go->GetComponent<UIBattleResultFail>();
  if (!fail) co_return;
  // Done only when the scene has no attributes, and before ShowResult, so that the form is filled
  // after the instance is gone.
  if (!attr) BattleResultFailConf::DestroyInstance();
  LogMgr::Log(LogMgr::LOG_UI, "hud: result form " + name);
  fail->ShowResult(res, gains);
}

// Runs at once when a result display starts, ahead of any delay. The skill panel and info boards
// are left to _HideFightPanels, which the routines call after their wait.
void UIBattle::_HideUIOnBattleEnd() {
  EndHide(SelfHP.Get());
  EndHide(TargetHP.Get());
  EndHide(SelfUstate.Get());
  EndHide(btnAutoBattle.Get());
  EndHide(btnExitBattle.Get());
  EndHide(mUIGoal.Get());
  EndHide(mStarPl.Get());
  if (engine::GameObject* tip = goAutoBattleTip.Get()) tip->SetActive(false);
  // Everything below concerns auto battle only; under manual control the role's AI and input are
  // not touched here.
  if (!_IsDoingAutoBattle()) return;
  if (PlayerMain* me = PlayerManager::CurMainRoleComponent()) {
    _SetAutoBattle(false);
    me->StopAI();
    if (me->mInput) me->mInput->ClearOnce();
  }
}

// Kept apart from _HideUIOnBattleEnd so that these panels stay visible while the fight's last
// moments play.
void UIBattle::_HideFightPanels() {
  if (BattleUISkill* sk = mUISkill.Get()) sk->gameObject()->SetActive(false);
  if (PlayerInfoBoardContainer* boards = mInfoBoardRoot.Get()) boards->gameObject()->SetActive(false);
}
bool UIBattle::_IsDialogShown() const { return !IsNPCDialogFinished(); }

// ---- relive ----

void UIBattle::InvokeUIRelive() {
  _Note("InvokeUIRelive");
  // The callback holds a handle, not this, since the form can still answer after the view is
  // destroyed; the answer is then ignored.
  engine::Handle<UIBattle> self(this);
  EndLoadModal<UIBattleRelive>(mUIRelive, "UIBattleRelive", _ModalAnchor(), [self](UIBattleRelive& f) {
    f.cbResult = [self](int32_t nType) {
      if (UIBattle* ui = self.Get()) ui->cbUIRelive(nType);
    };
  });
}

// Works like InvokeUIRelive, but the form's callback carries no choice: being called is the whole
// answer.
void UIBattle::InvokeUIReliveWorldBoss() {
  _Note("InvokeUIReliveWorldBoss");
  engine::Handle<UIBattle> self(this);
  EndLoadModal<UIBattleReliveWorldBoss>(mUIReliveWorldBoss, "UIBattleReliveWorldBoss", _ModalAnchor(),
                                        [self](UIBattleReliveWorldBoss& f) {
                                          f.cbResult = [self] {
                                            if (UIBattle* ui = self.Get()) ui->cbUIReliveWorldBoss();
                                          };
                                        });
}

void UIBattle::InvokeUIRelivePveBreakThrough() {
  _Note("InvokeUIRelivePveBreakThrough");
  engine::Handle<UIBattle> self(this);
  EndLoadModal<UIBattleReliveBreakThrough>(mUIReliveBreakThrough, "UIBattleReliveBreakThrough", _ModalAnchor(),
                                           [self](UIBattleReliveBreakThrough& f) {
                                             f.cbResult = [self] {
                                               if (UIBattle* ui = self.Get()) ui->cbUIRelivePveBreakThrough();
                                             };
                                           });
}

// In a Battle_PVE the choice must be 1 to 3 and brings a bonus state; in other battles any value
// just revives.
void UIBattle::cbUIRelive(int32_t nType) {
  if (!Battle::Cur() || !PlayerManager::CurMainRoleComponent()) return;
  Battle_PVE* pve = Battle_PVE::Cur();
  if (pve) {
    if (nType < 1 || nType > 3) {
      // Anything but a picked bonus gives the level up.
      pve->SetLevelFail();
      return;
    }
    // Choices 1, 2 and 3 become states 104, 105 and 106. The state is only added here and is
    // applied after EndRevive, when the role is back at full HP.
    pve->AddReliveUstate(103 + nType);
  }
  PlayerMain* me = EndRevive();
  if (pve) pve->ApplyReliveUstate();
  _RestartAIIfAuto(me);
  _Note("cbUIRelive " + std::to_string(nType));
}

// The battle skills are reset before the AI restarts, so an automatic fight resumes with them
// already reset.
void UIBattle::cbUIReliveWorldBoss() {
  PlayerMain* me = EndRevive();
  if (!me) return;
  if (me->mBattleSkills) me->mBattleSkills->Reset();
  _RestartAIIfAuto(me);
  _Note("cbUIReliveWorldBoss");
}

// Revives only inside a Battle_PVE and adds no bonus state. EndRevive may return null, which
// _RestartAIIfAuto accepts.
void UIBattle::cbUIRelivePveBreakThrough() {
  if (!Battle_PVE::Cur()) return;
  _RestartAIIfAuto(EndRevive());
  _Note("cbUIRelivePveBreakThrough");
}

// ---- pause ----

void UIBattle::OnBtnExitBattle() {
  // The hook is optional: when it isn't set, the guide blocks nothing.
  if (fnIsGuideBlockingInput && fnIsGuideBlockingInput()) return;
  ShowUIPause();
}

// An open message box keeps the back key from opening the pause form over it; otherwise the key
// acts as the exit button, guide check included.
void UIBattle::OnKeyBack() {
  if (UIMessageBox::IsActive()) return;
  OnBtnExitBattle();
}

void UIBattle::ShowUIPause() {
  // When the form can't be loaded the fight is not paused, as there would be no form to resume it
  // from.
  if (!EndLoadModal(mUIPause, "UIBattlePause", _ModalAnchor())) return;
  Battle* b = Battle::Cur();
  // A fight that may not pause goes on under the form.
  if (!b || !b->bAllowPause) return;
  b->SetPauseAll(true);
  _LuaOnBattlePause(true);
}

void UIBattle::HidePauseForm() { EndHideForm(mUIPause.Get()); }

// Answers the pause form: "cancel" resumes the fight, "exit" leaves it, and any other text does
// nothing.
void UIBattle::OnUIPauseResult(const std::string& sRes) {
  Battle* b = Battle::Cur();
  if (sRes == "cancel") {
    if (b) b->SetPauseAll(false);
    // Sent on every cancel, even when there is no battle or the fight was not paused by
    // ShowUIPause.
    _LuaOnBattlePause(false);
    return;
  }
  if (sRes != "exit") return;
  CamSlowMotionMgr::Instance().Reset();
  // The variable and the category are read before any return call, because EndSceneCate asks the
  // current battle.
  const int32_t vice = ServerVariableMgr::Instance().GetVal(801322, 0);
  const int32_t cate = EndSceneCate();
  if (cate == 21 || cate == 22 || cate == 25)
    if (engine::Engine* eng = engine::Engine::Current()) eng->prefs().SetInt("BattleBtnModel", Battle_Duel::oldModel);
  if (cate == 21) {
    // Leaving a duel counts as its defeat: the own death, then the level's end lost.
    ScriptInterface::MainRoleScriptInterface::SendEvent(101, 0);
    ScriptInterface::MainRoleScriptInterface::SendEvent(102, 0);
  }
  // Category 22 goes to the vice lobby only while the server variable is 1. Every other case takes
  // the normal lobby return, which also requires the battle to have its UI.
  if (vice == 1 && cate == 22) {
    if (b) b->ReturnToViceLobby();
  } else if (b && b->mUIBattle.Get()) {
    b->ReturnToLobby(int32_t(eReturnType::BACK_LOBBY));
    // Server time is stored, so the moment of leaving doesn't depend on the device's clock.
    if (cate == 51 && Battle_WorldBoss::Cur()) Battle_WorldBoss::lastExitTime = GameTime::CurServerTime();
  }
  const GameMode* mode = GameMode::Cur();
  const auto* row = mode ? mode->SceneConf() : nullptr;
  // This category comes from the game mode's scene row, not from the cate read above. The NPC's HP
  // is narrowed with saturation, so a value beyond the 32-bit range is sent as the limit instead
  // of wrapping.
  if (b && row && row->cate() == 56)
    if (PlayerMain* npc = b->GetNPCBySerial(9901); npc && npc->mPlayerAttr)
      ScriptInterface::MainRoleScriptInterface::SendCounter(1302,
                                                            engine::Mathf::ToIntSaturated(npc->mPlayerAttr->GetHP()));
}

// ---- a dropped link ----

void UIBattle::ShowDisconnect() {
  _Note("ShowDisconnect");
  // A possible reconnect is started without asking and ends the call. Only when it is refused, or
  // no hook is set, does the error box come up, and not while a guide blocks input.
  if (fnCanReconnect && fnCanReconnect()) {
    if (fnReconnect) fnReconnect();
    return;
  }
  if (fnIsGuideBlockingInput && fnIsGuideBlockingInput()) return;
  // The box can outlive this view; its callback then calls the login hook directly, so confirming
  // still leaves the fight.
  engine::Handle<UIBattle> self(this);
  UIMessageBox::ShowMessage("Error", GameLang::GetText(1243),
                            [self](UIMessageBox::Message& m) {
                              if (UIBattle* ui = self.Get()) ui->OnConfirmDisconnect(m);
                              else if (Battle::fnDisconnectAndReturnToLogin) Battle::fnDisconnectAndReturnToLogin();
                            },
                            {});
  UIMessageBox::SetOPStyle(UIMessageBox::OPSTYLE_OK);
}

// OK tries the link again; any other result quits the application.
void UIBattle::OnConfirmReconnect(UIMessageBox::Message& msg) {
  if (msg.result == UIMessageBox::RESULT_OK) {
    if (fnReconnect) fnReconnect();
  } else if (engine::Engine* eng = engine::Engine::Current()) {
    eng->Quit();
  }
}

// The message's result is not looked at: however the box is closed, the way leads back to the
// login.
void UIBattle::OnConfirmDisconnect(UIMessageBox::Message&) {
  CamSlowMotionMgr::Instance().Reset();
  // Also logs out of the channel SDK when an account is logged in.
  if (Battle::fnDisconnectAndReturnToLogin) Battle::fnDisconnectAndReturnToLogin();
}
