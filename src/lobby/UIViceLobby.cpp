/*
 * Runs the hub screen of a timed domination round: its count-down, its blocker, the reward
 * displays and the return to town. Update and OnEnable both feed ShowCDTime, which reads the
 * round's phase afresh and sets the panels to match. Feature forms go through _LoadForm, which
 * keeps one instance per slot, and then ShowForm, which records them in a modal or a non-modal
 * history. Reward mails arrive through the mail hook and end in DisplayResult, whose haveReward
 * flag keeps Update from scheduling the automatic return.
 */
#include "lobby/UIViceLobby.h"

#include <exception>
#include <string>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "item/Item.h"
#include "item/ItemContainer.h"
#include "lobby/UILobby.h"
#include "lobby/ViceLobby.h"
#include "lobby/ViceLobbyScene.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Label.h"
#include "scene/SceneManager.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UICountDown.h"
#include "ui/UICutScene.h"
#include "ui/UIForm.h"
#include "ui/UIFormEventNotifier.h"
#include "ui/UIFormRes.h"

namespace vice_hub {
constexpr int32_t kHubTextNotStarted = 769, kTextReturn = 765, kTextStatusWait = 762, kTextStatusRun = 763;
constexpr int32_t kHubVarDomination = 801322;
constexpr const char* kCutScene = "Prefab/GUI/UICutScene";

// A form that was never loaded counts as inactive, so callers may pass the pointer of an empty
// handle.
bool Active(const UIForm* f) { return f && f->gameObject()->activeSelf(); }
}  // namespace vice_hub
using namespace vice_hub;

UIViceLobby::UIViceLobby() {
  stkForms.nMaxStack = 3;
  stkModalForms.nMaxStack = 3;
}

// Gives the current mode its pointer to this screen; without a current mode the screen still
// works, but nothing is registered.
void UIViceLobby::_Awake() {
  UIView::_Awake();
  if (ViceLobby* mode = ViceLobby::Cur()) mode->uilobby = this;
}

void UIViceLobby::OnEnable() {
  if (fnMakeSureBroadcast) fnMakeSureBroadcast();
  if (fnTakeLostDuel && fnTakeLostDuel()) InvokeUIStrong();
  ShowCDTime();
  // Joined on every enabling; a second join would hear each notice twice.
  if (fnMailListen) fnMailListen(this, true);
  if (mWhileEnabled.Empty()) mWhileEnabled.JoinInstance<ServerVariableMgr>(this);
  // The blocker is not a template field, so it is looked up by name in the scene again on each
  // enabling.
  engine::GameObject* holder = engine().Find("ViceLobbyBlocker");
  engine::Transform* child = holder ? holder->transform()->Find("Blocker") : nullptr;
  blocker = child ? child->gameObject() : nullptr;
  if (ViceLobbyScene::DominationNow().NotStarted()) {
    FormKit::Show(blocker, true);
    HUDInfo::ShowErrorMsg(GameLang::GetText(kHubTextNotStarted));
  }
}

void UIViceLobby::OnDisable() {
  if (fnMailListen) fnMailListen(this, false);
  mWhileEnabled.LeaveAll();
}

// The state list is refreshed each frame, the rest about once a second. The timer restarts from 0
// and drops the excess: with frames of 0.3 s the slow part runs every 1.2 s.
void UIViceLobby::Update() {
  const float dt = engine().time().deltaTime;
  if (fnUpdateUstateList && SelfUstate) fnUpdateUstateList(SelfUstate.Get());
  fLastUpdateEllaps += dt;
  if (fLastUpdateEllaps < 1.0f) return;
  ShowCDTime();
  fLastUpdateEllaps = 0;
  const ViceLobbyScene::Domination d = ViceLobbyScene::DominationNow();
  // More than 100 s past the end, once, and not over a reward the player is looking at.
  if (d.before < 0 && d.SecondsLeft() < -100 && !haveEnd && !haveReward) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(kTextReturn));
    // haveEnd keeps the following ticks from scheduling this again while the delay runs.
    Invoke("OnBtnLobby", kReturnDelay, [this] { OnBtnLobby(); });
    haveEnd = true;
  }
}

// An exception from one step is logged and ends the method there, so the steps after it are
// skipped but the caller carries on.
void UIViceLobby::OnMainRoleComplete() {
  try {
    MainRole* me = PlayerManager::CurMainRole();
    PlayerMain* comp = me ? me->PlayerComponent() : nullptr;
    if (fnSetSelfPlayer && comp) fnSetSelfPlayer(SelfHP.Get(), SelfUstate.Get(), comp);
    engine().app().keepScreenOn = true;
    UIFormRes::LoadUIObject("UISceneTitle", "Prefab/GUI/UISceneTitle", trAnchorFormModal ? trAnchorFormModal : transform());
  } catch (const std::exception& ex) {
    LogMgr::LogException(ex);
  }
}

void UIViceLobby::ShowForm(UIForm* fr, bool bModal, const FunctionParamSet* fps) {
  if (!fr) return;
  fr->IsModal = bModal;
  fr->DoShowUI(fps);
  UIForm* old = nullptr;
  if (bModal) {
    auto& l = stkModalForms.lstForm;
    // The form leaves the history before the top is read. With A, B stacked and A shown again, the
    // list becomes B, B is hidden, and the push gives B, A. If A were already on top and stayed
    // listed, the next step would hide the form just shown.
    std::erase_if(l, [fr](const engine::Handle<UIForm>& h) { return h.Get() == fr; });
    if (UIForm* top = stkModalForms.GetTopForm()) {
      top->DoHideUI(false);
      old = top;
    }
    stkModalForms.Push(fr);
  } else {
    stkForms.Push(fr);
  }
  // For a non-modal form the old form is reported as null, even when the history already held one.
  UIFormEventNotifier::Instance().NotifyFormChange(bModal, old, fr);
}

// Only a successful load fills the slot. If the template is missing or its root has no UIForm, the
// slot stays empty and the next call loads again.
UIForm* UIViceLobby::_LoadForm(engine::Handle<UIForm>& cache, std::string_view bundle, std::string_view tmpl, bool modal) {
  if (UIForm* f = cache.Get()) return f;
  engine::Transform* anchor = modal ? trAnchorFormModal : trAnchorForm;
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(bundle, tmpl, anchor ? anchor : transform());
  cache = go ? go->GetComponent<UIForm>() : nullptr;
  return cache.Get();
}

void UIViceLobby::InvokeRulingBattleField(const FunctionParamSet* fps) {
  StopAllCoroutines();
  // The parameters are copied because the routine may read them after the caller's object is gone;
  // a null pointer becomes an empty optional.
  StartCoroutine(crInvokeRulingBattleField(fps ? std::optional<FunctionParamSet>(*fps) : std::nullopt));
}

engine::Routine UIViceLobby::crInvokeRulingBattleField(std::optional<FunctionParamSet> fps) {
  if (UIForm* f = _LoadForm(mUIRulingBattle, "UIRulingBattleMatch", "UIRulingBattleMatch", false))
    ShowForm(f, false, fps ? &*fps : nullptr);
  co_await engine::NextFrame();
}

void UIViceLobby::InvokeUIStrong() {
  UIForm* f = _LoadForm(mUIStrong, "UIBattleResult", "UIBattlegroundfailed", true);
  if (!f) return;
  ShowForm(f, true, nullptr);
  // The form keeps this callback and may call it late, so the screen is reached through a handle
  // and the choice is dropped if the screen is gone.
  engine::Handle<UIViceLobby> self(this);
  if (fnBindStrong) fnBindStrong(f, [self](int32_t type) {
    if (UIViceLobby* v = self.Get()) v->cbUIRelive(type);
  });
}

void UIViceLobby::cbUIRelive(int32_t type) {
  if (type < 1 || type > 3) return;
  // Types 1 to 3 map to consecutive counters: type 1 gives COUNTER_ATK, type 3 gives COUNTER_ATK +
  // 2. The range check above keeps other types from touching neighbouring counters.
  const int32_t counter = ViceLobby::COUNTER_ATK - 1 + type;
  ScriptInterface::MainRoleScriptInterface::SendCounter(
      counter, ScriptInterface::MainRoleScriptInterface::GetCounterNum(counter, 0) + 1);
  if (ViceLobby* mode = ViceLobby::Cur()) mode->ApplyReliveUstate();
}

void UIViceLobby::OnMailAdd(const Def::Mail& mail) {
  if (mail.type() == kRewardMail) _ShowAward(mail);
}

// The old status is not consulted, so each update of a reward mail opens a display, just as a new
// mail does.
void UIViceLobby::OnMailUpdate(const Def::Mail& mail, int32_t /*nOldStatus*/) {
  if (mail.type() == kRewardMail) _ShowAward(mail);
}

// Gathers the mail's item list and its two separate item slots into one container. It is local, so
// whatever shows the result must take what it needs before DisplayResult returns.
void UIViceLobby::_ShowAward(const Def::Mail& mail) {
  ItemContainer gains;
  for (const auto& it : mail.detail().item()) gains.AppendItem(Item::CreateTempItem(it.idx(), it.num()), false);
  gains.AppendItem(Item::CreateTempItem(mail.item_idx_a(), mail.item_stack_a()), false);
  gains.AppendItem(Item::CreateTempItem(mail.item_idx_b(), mail.item_stack_b()), false);
  DisplayResult(gains);
}

engine::GameObject* UIViceLobby::_LoadWin() {
  // A new display on every call: each reward has its own.
  mUIWin = UIFormRes::LoadUIObjectFromBundle("UIBattleResult", "UIBattleResultBattleArea",
                                             trAnchorForm ? trAnchorForm : transform());
  return mUIWin.Get();
}

void UIViceLobby::DisplayResult(const ItemContainer& gains) {
  // Set before the display is loaded, so the automatic return is held back even if loading fails.
  haveReward = true;
  std::string list;
  for (const ItemPtr& it : gains.lstItem)
    if (it) list += (list.empty() ? "" : ", ") + std::to_string(it->src.idx()) + " x" + std::to_string(it->src.stack());
  LogMgr::Log(LogMgr::LOG_UI, "domination reward: " + (list.empty() ? std::string("nothing") : list));
  if (engine::GameObject* go = _LoadWin(); go && fnShowWin) fnShowWin(go, gains);
}

// The container is held by reference, not copied into the routine, so the caller must keep it
// alive until the display has been filled. Unlike DisplayResult, this neither logs nor sets
// haveReward.
engine::Routine UIViceLobby::crDisplayWin(const ItemContainer& gains) {
  if (engine::GameObject* go = _LoadWin(); go && fnShowWin) fnShowWin(go, gains);
  co_await engine::NextFrame();
}

engine::Routine UIViceLobby::crPrepareShowNMForm() {
  // Held as a handle because the form can be destroyed while the routine is suspended; the closing
  // loop tests it again each frame and ends once it is gone, inactive or hidden.
  engine::Handle<UIForm> top(stkForms.GetTopForm());
  if (!top) {
    if (widgets::Animator* a = anmFade.Get()) a->Play("FadeOut");
  } else {
    top->DoHideUI(false);
  }
  if (UICutScene* cs = UICutScene::Cur()) {
    cs->CreateRes(kCutScene);
    co_await cs->crCutSceneIn();
  }
  while (top && top->gameObject()->activeSelf() && top->eStatus() != UIForm::hide) co_await engine::NextFrame();
}

void UIViceLobby::ShowCDTime() {
  const ViceLobbyScene::Domination d = ViceLobbyScene::DominationNow();
  if (d.NotStarted()) {
    if (UICountDown* cd = cdTime.Get()) cd->SetCountDownSecond(d.before);
    FormKit::Show(PlcdTime, true);
    FormKit::Show(PlWait, false);
    if (widgets::Label* l = txtStatus.Get()) l->SetText(GameLang::GetText(kTextStatusWait));
  } else if (d.Running()) {
    FormKit::Show(blocker, false);
    if (UICountDown* cd = cdTime.Get()) {
      // The callback is in place before the seconds are set, so even a count that starts at zero
      // finds it.
      cd->cbTimeZero = [this](UICountDown* c) { OnCountDownZero(c); };
      cd->SetCountDownSecond(GameUtils::ClampToInt32(d.SecondsLeft()));
    }
    FormKit::Show(PlcdTime, true);
    FormKit::Show(PlWait, false);
    if (widgets::Label* l = txtStatus.Get()) l->SetText(GameLang::GetText(kTextStatusRun));
  } else {
    FormKit::Show(PlcdTime, false);
    FormKit::Show(PlWait, true);
    if (!isSetWaitCd) {
      // This method runs every second; without the flag the wait count-down would be set back to
      // kWaitSeconds on each pass and never run out.
      isSetWaitCd = true;
      if (UICountDown* cd = waitCd.Get()) cd->SetCountDownSecond(kWaitSeconds);
    }
  }
}

void UIViceLobby::OnVariableUpdate(const Def::Variable& /*variable*/) {
  // Whichever variable changed, the stored value is read again. Only 1 has an effect, and it can
  // only hide the blocker, not bring it back.
  if (ServerVariableMgr::Instance().GetVal(kHubVarDomination, 0) == 1) FormKit::Show(blocker, false);
}

void UIViceLobby::OnBtnLobby() { SceneManager::Instance().ReqChangeScene(ViceLobby::kTown); }

void UIViceLobby::OnBtnChat() {
  if (!Active(mChatBig.Get())) InvokeUIChatWorld();
  else HideForm(mChatBig.Get());
}

void UIViceLobby::InvokeUIChatWorld() {
  FunctionParamSet fps;
  fps.Set("Channel", std::string("World"));
  InvokeUIChat(fps);
}

// An open chat is just given its new target. Otherwise the other forms are hidden first; doing
// that after ShowForm would hide the chat as well.
void UIViceLobby::InvokeUIChat(const FunctionParamSet& fps) {
  if (UIForm* chat = mChatBig.Get(); Active(chat)) {
    if (UILobby::fnChangeChatTarget) UILobby::fnChangeChatTarget(chat, fps);
    return;
  }
  HideAllForms();
  if (UIForm* chat = _LoadForm(mChatBig, "UIChat", "UIChat", false)) ShowForm(chat, false, &fps);
}

void UIViceLobby::InvokeUIBlessing() {
  if (UIForm* f = _LoadForm(mUIBlessing, "UIEquip", "UIMyExtraBuff", true)) ShowForm(f, true, nullptr);
}

void UIViceLobby::ShowDescPanel() { FormKit::Show(playDescPanel, true); }
void UIViceLobby::HideDescPanel() { FormKit::Show(playDescPanel, false); }

// Picks the first camera on this object's own layer. A failed search is not remembered, so a
// camera created later is still found.
widgets::Camera* UIViceLobby::cachedCamera() {
  if (mCam) return mCam;
  const int layer = gameObject()->layer();
  for (widgets::Camera* cam : engine().FindObjectsOfType<widgets::Camera>())
    if (cam->gameObject()->layer() == layer) return mCam = cam;
  return nullptr;
}

void UIViceLobby::SetPosition(engine::Vector3 worldPos) {
  widgets::Camera* ui = cachedCamera();
  engine::GameObject* mainGo = engine().FindWithTag("MainCamera");
  engine::Camera* main = mainGo ? mainGo->GetComponent<engine::Camera>() : nullptr;
  if (!ui || !main) return;
  const engine::Vector3 vp = main->WorldToViewportPoint(worldPos);
  const float size = ui->orthographicSize(), aspect = ui->aspect();
  // Viewport coordinates run from 0 to 1, and the orthographic size is half the view's height.
  // With size 1 and aspect 1.5, the point (0.75, 0.25) lands at (0.75, -0.5). The result is
  // relative to the world origin, so it fits a UI camera centred there.
  transform()->SetPosition({(vp.x - 0.5f) * 2 * size * aspect, (vp.y - 0.5f) * 2 * size, 0});
}

// The names are plain strings that must match what the widgets send; false tells the sender that
// the message was not handled here.
bool UIViceLobby::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnBtnLobby") OnBtnLobby();
  else if (name == "OnBtnChat") OnBtnChat();
  else if (name == "InvokeUIBlessing") InvokeUIBlessing();
  else if (name == "ShowDescPanel") ShowDescPanel();
  else if (name == "HideDescPanel") HideDescPanel();
  else return false;
  return true;
}

// Binds the references that come with the template. The feature forms are absent because _LoadForm
// fills their slots on demand.
void UIViceLobby::RegisterFields(engine::ComponentTypeBuilder<UIViceLobby>& b) {
  b.Field("trAnchorForm", &UIViceLobby::trAnchorForm)
      .Field("trAnchorFormModal", &UIViceLobby::trAnchorFormModal)
      .Field("mInfoBoardRoot", &UIViceLobby::mInfoBoardRoot)
      .Field("SelfUstate", &UIViceLobby::SelfUstate)
      .Field("SelfHP", &UIViceLobby::SelfHP)
      .Field("anmFade", &UIViceLobby::anmFade)
      .Field("cdTime", &UIViceLobby::cdTime)
      .Field("PlcdTime", &UIViceLobby::PlcdTime)
      .Field("PlWait", &UIViceLobby::PlWait)
      .Field("waitCd", &UIViceLobby::waitCd)
      .Field("txtStatus", &UIViceLobby::txtStatus)
      .Field("playDescPanel", &UIViceLobby::playDescPanel);
}

void RegisterViceLobbyComponents(engine::ComponentRegistry& reg) { reg.RegisterWithFields<UIViceLobby>("UIViceLobby"); }
