/*
 * Runs the hub screen around two stacks, one of normal forms and one of modal forms, with a modal
 * form counting as the active one whenever there is any. Showing and hiding forms reports changes
 * through UIFormEventNotifier, and the hub listens to it itself to switch its widgets, the scene
 * behind and the frame rate, and to look for new tips once no form is left. Hiding and animated
 * showing are coroutines, because they wait for a form to finish hiding and for the cut scene.
 * Start joins the event sources and _OnDestroy leaves them, so both have to stay in step.
 */
#include "lobby/UILobby.h"

#include <cmath>
#include <exception>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerSkillList.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/def/DefCoordinates.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "data/ServerVariableMgr.h"
#include "item/Item.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "lobby/UIGuildLobby.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UIFuncSysOpen.h"
#include "lobby/UILobbyFuncNotif.h"
#include "lobby/UILobbyPanels.h"
#include "login/LoginMgr.h"
#include "login/PlatformInterface.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "scene/SceneZone.h"
#include "script/MainRoleScriptInterface.h"
#include "script/ScriptObject.h"
#include "core/TextFormat.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UICutScene.h"
#include "ui/UIForm.h"
#include "ui/UIFormRes.h"
#include "ui/UILuaNode.h"

namespace {
constexpr const char* kCutScene = "Prefab/GUI/UICutScene";
constexpr const char* kFullScreen = "FullScreen";

// The form's object is still up: active and not yet hidden.
bool StillShowing(const engine::Handle<UIForm>& fr) {
  // A destroyed form counts as gone, so the loops that wait on this end even when the form
  // disappears before it has finished hiding.
  UIForm* f = fr.Get();
  return f && f->gameObject()->activeInHierarchy() && f->eStatus() != UIForm::hide;
}

bool IsFullScreen(UIForm* fr) { return fr && fr->CheckTag(kFullScreen); }

FunctionParamSet Params(std::initializer_list<std::pair<const char*, FunctionParam::Value>> kv) {
  FunctionParamSet fps;
  for (const auto& [k, v] : kv) fps.Set(k, v);
  return fps;
}
}  // namespace

UILobby::UILobby() = default;

bool UILobby::StillActive(const engine::Handle<UIForm>& fr) {
  // Looser than StillShowing: a form that is already hidden by status but whose object is still
  // active counts here.
  return fr && fr->gameObject()->activeInHierarchy();
}

widgets::Camera* UILobby::cachedCamera() {
  // The search runs only while the handle is empty, so a camera that was destroyed is replaced at
  // the next call.
  if (!mCam) {
    // The UI camera whose view holds the hub: the nearest one above it, else any.
    mCam = gameObject()->GetComponentInParent<widgets::Camera>();
    if (!mCam) mCam = engine().FindObjectOfType<widgets::Camera>();
  }
  return mCam.Get();
}

std::optional<lua::LuaTable> UILobby::mLuaClass() const {
  UILuaNode* node = mLuaUILobby.Get();
  // The node can exist before its script object does; until both are there the hub has no Lua
  // class.
  if (!node || !node->mScrObj) return std::nullopt;
  return node->GetScriptClass();
}

void UILobby::_CallLua(std::string_view member, const lua::LuaValues& args) {
  UILuaNode* node = mLuaUILobby.Get();
  if (node && node->mScrObj) node->mScrObj->CallMember(member, args);
}

void UILobby::_PlayFade(const char* state, float normalizedTime) {
  // The start time is a fraction of the state's length: 0 plays the fade from its beginning, 1
  // jumps straight to its end.
  if (widgets::Animator* a = anmFade.Get()) a->Play(state, 0, normalizedTime);
}

// ---------------------------------------------------------------- life cycle

void UILobby::_Awake() { UIView::_Awake(); }

void UILobby::Start() {
  engine().time().targetFrameRate = ClientSettings::nLobbyFrameRate;
  // Joins made through mLifelong are undone together by LeaveAll in _OnDestroy. The quest listener
  // below is a plain hook and has to be removed separately.
  mLifelong.JoinInstance<UIFormEventNotifier>(this);
  if (fnQuestListen) fnQuestListen(this, true);
  HUDInfo::Instance().EnterLobby();
  // The broadcast strip.
  if (!mUISysBroadCast)
    if (engine::GameObject* anchor = engine().Find("Anchor_Center_Up"))
      mUISysBroadCast = UIFormRes::LoadUIObject("UISysBroadCast", "Prefab/GUI/UISysBroadCast", anchor->transform());
  // The domination flag.
  if (ServerVariableMgr::Instance().GetVal(801322, 0) != 1)
    ScriptInterface::MainRoleScriptInterface::SendCounter(80000100, 0);
  RefreashNextOpenSystem();
  mLifelong.JoinInstance<MainRoleNotifier>(this);
  mLifelong.JoinInstance<ItemOPNotifier>(this);
  mLifelong.JoinInstance<EventLogMgr>(this);
  // Without a main role the hub stops here: the equipment list and the bag are not joined, and the
  // quest mark is not refreshed.
  if (!PlayerManager::CurMainRole()) return;
  mLifelong.Join(&PlayerItemUtils::MainRoleEquipList, this);
  mLifelong.Join(&ItemPackage::Cur, this);
  _RefreshNotifPic();
}

void UILobby::Update() {
  // Measures how long the hub has been without a form; an open form sets the time back to zero.
  if (GetActiveForm()) fEllapsSinceNoForm = 0;
  else fEllapsSinceNoForm += engine().time().deltaTime;
}

void UILobby::_OnDestroy() {
  UIView::_OnDestroy();
  // The script gets its event before the listeners are left and the stacks emptied, so it can
  // still use the hub's state.
  if (mLuaUILobby) mLuaUILobby->OnEvent("OnDestroy");
  if (fnQuestListen) fnQuestListen(this, false);
  mLifelong.LeaveAll();
  stkForms.Clear();
  stkModalForms.Clear();
}

void UILobby::OnMainRoleComplete() {
  // One try covers the whole sequence: an exception is logged and skips the steps after it, but
  // does not reach the caller.
  try {
    engine().app().keepScreenOn = true;
    UIFormRes::LoadUIObject("UISceneTitle", "Prefab/GUI/UISceneTitle", trAnchorFormModal);
    if (mRecomEqPl) mRecomEqPl->EnterLobby();
    if (MainRole* me = PlayerManager::CurMainRole(); me && me->mSkills) me->mSkills->RecycleRedundantSkills();
    if (mSysEntrance) mSysEntrance->EnterLobby();
    if (mTipBtn) mTipBtn->Refresh();
    _DetectSkillOpenTip();
  } catch (const std::exception& e) {
    LogMgr::LogException(e);
  }
}

// ---------------------------------------------------------------- stacks

UIForm* UILobby::GetActiveForm() {
  if (UIForm* m = stkModalForms.GetTopForm()) return m;
  return stkForms.GetTopForm();
}

void UILobby::ShowForm(UIForm* fr, bool bModal, const FunctionParamSet* fps) {
  if (!fr) return;
  UIView::ShowForm(fr, bModal, fps);
  UIForm* old = nullptr;
  if (bModal) {
    // A modal form that is shown again is first taken out of the stack. Otherwise it would be in
    // there twice, and when already on top it would be taken for the old form and hidden.
    std::erase_if(stkModalForms.lstForm, [fr](const engine::Handle<UIForm>& h) { return h.Get() == fr; });
    old = stkModalForms.GetTopForm();
    // The covered modal form is hidden but stays on the stack, so crHideForm can bring it back
    // when the new one closes.
    if (old) old->DoHideUI(false);
    stkModalForms.Push(fr);
  } else {
    stkForms.Push(fr);
  }
  // For a normal form the old one is reported as null. It is not hidden here either; the animated
  // path does that beforehand in crPrepareShowNMForm.
  UIFormEventNotifier::Instance().NotifyFormChange(bModal, old, fr);
}

void UILobby::HideForm(UIForm* fr) { StartCoroutine(crHideForm(fr)); }

engine::Routine UILobby::crHideForm(UIForm* frRaw) {
  // The form can be destroyed during the waits, so the coroutine holds a handle instead of the raw
  // pointer.
  engine::Handle<UIForm> fr(frRaw);
  if (!fr) co_return;
  fr->DoHideUI(false);
  if (fr->IsModal) {
    // Taken off the stack before the wait, so that the active form read afterwards is another one.
    stkModalForms.PopIfMatch(fr.Get());
    while (StillShowing(fr)) co_await engine::NextFrame();
    // Read only after the wait, because other forms may have opened or closed in the meantime.
    UIForm* now = GetActiveForm();
    UIFormEventNotifier::Instance().NotifyFormChange(true, fr.Get(), now);
    if (now) now->DoShowUI(nullptr);
    co_return;
  }
  stkForms.PopIfMatch(fr.Get());
  // Here the form underneath is chosen before the wait, since the cut scene depends on it. The
  // handle covers its being destroyed before it is shown.
  engine::Handle<UIForm> frNewTop(stkForms.GetTopForm());
  LogMgr::Log(LogMgr::LOG_DEBUG, "PopForm" + fr->gameObject()->name() + ",now stkform has " +
                                     std::to_string(stkForms.lstForm.size()));
  LogMgr::Log(LogMgr::LOG_DEBUG, "GetTopForm=" + (frNewTop ? frNewTop->gameObject()->name() : std::string()));
  // The cut scene is used when either the closing form or the one it uncovers fills the screen;
  // other changes happen at once, without waiting for the hide to end.
  const bool cut = IsFullScreen(fr.Get()) || IsFullScreen(frNewTop.Get());
  UICutScene* cs = UICutScene::Cur();
  if (cut) {
    if (cs) {
      cs->CreateRes(kCutScene);
      co_await cs->crCutSceneIn();
    }
    while (StillShowing(fr)) co_await engine::NextFrame();
  }
  UIFormEventNotifier::Instance().NotifyFormChange(false, fr.Get(), frNewTop.Get());
  // With no form underneath, the fade jumps to the end of FadeIn, so the bare hub is back without
  // an animation.
  if (frNewTop) frNewTop->DoShowUI(nullptr);
  else _PlayFade("FadeIn", 1);
  // Looked up again because the cut scene may have changed during the waits. ReleaseRes is the
  // counterpart of the CreateRes above.
  if (cut && (cs = UICutScene::Cur())) {
    co_await cs->crCutSceneOut();
    cs->ReleaseRes();
  }
}

void UILobby::HideAllForms() {
  // Only the top of each stack is told to hide, as a modal form below another was hidden when it
  // was covered. Nothing is awaited: both stacks are empty when this returns, so a caller can push
  // a new form directly.
  UIForm* top = stkForms.GetTopForm();
  if (top) top->DoHideUI(false);
  stkForms.Clear();
  if (UIForm* m = stkModalForms.GetTopForm()) m->DoHideUI(false);
  stkModalForms.Clear();
  if (fnHideGainAwards) fnHideGainAwards();
  // The change is reported, and the fade put right, only when a normal form was open.
  if (top) {
    UIFormEventNotifier::Instance().NotifyFormChange(false, top, nullptr);
    _PlayFade("FadeIn", 1);
  }
}

engine::Routine UILobby::crPrepareShowNMForm() {
  engine::Handle<UIForm> frTop(stkForms.GetTopForm());
  // Whatever is on screen leaves first: the bare hub fades out from the start, or the top form
  // begins to hide.
  if (!frTop) _PlayFade("FadeOut", 0);
  else frTop->DoHideUI(false);
  if (UICutScene* cs = UICutScene::Cur()) {
    cs->CreateRes(kCutScene);
    co_await cs->crCutSceneIn();
  }
  // Waits behind the closed cut scene until the old form is really gone, so the new one never
  // appears together with it.
  if (frTop)
    while (StillShowing(frTop)) co_await engine::NextFrame();
}

engine::Routine UILobby::crPostShowNMForm(UIForm*) {
  // Opens the cut scene again and frees what crPrepareShowNMForm created, so the two have to be
  // used as a pair.
  if (UICutScene* cs = UICutScene::Cur()) {
    co_await cs->crCutSceneOut();
    cs->ReleaseRes();
  }
}

void UILobby::ShowFormAnimated(UIForm* fr, const FunctionParamSet* fps) {
  if (!fr) return;
  // Switched off at once, so a freshly loaded form does not flash up before the cut scene has
  // closed.
  fr->gameObject()->SetActive(false);
  // Ends every coroutine of the hub, hides in progress included, so a new show replaces a running
  // one and does not compete with it for the cut scene.
  StopAllCoroutines();
  // The parameters are copied into the coroutine, because the caller's set may be gone by the time
  // the form is shown.
  StartCoroutine(crShowFormAnimated(fr, fps ? *fps : FunctionParamSet()));
}

engine::Routine UILobby::crShowFormAnimated(UIForm* frRaw, FunctionParamSet fps) {
  engine::Handle<UIForm> fr(frRaw);
  if (!fr) co_return;
  fr->gameObject()->SetActive(false);
  co_await crPrepareShowNMForm();
  // The form may have been destroyed during the wait. The step after this runs even then,
  // otherwise the cut scene would stay closed.
  if (fr) ShowForm(fr.Get(), false, &fps);
  co_await crPostShowNMForm(fr.Get());
}

bool UILobby::OnActiveFormChanged(UIFormEventNotifier::ActiveFormChangedEvent e) {
  const bool anyActive = e.active != nullptr;
  // Only the normal stack decides about full screen, so a modal form on top leaves the scene
  // behind and the frame rate as they were.
  const bool fullTop = IsFullScreen(stkForms.GetTopForm());
  for (auto& w : arToggleWidgets) FormKit::Show(w, !anyActive);
  if (Lobby* town = Lobby::Cur(); town && town->mGameScene) town->mGameScene->SetSceneActive(!fullTop);
  engine().time().targetFrameRate = fullTop ? ClientSettings::nUIFrameRate : ClientSettings::nLobbyFrameRate;
  // Back on the bare hub, marks and tips are brought up to date, including those whose cause arose
  // while a form covered the hub.
  if (!e.active) {
    if (mFuncNotif) mFuncNotif->RefreshAll();
    if (mRecomEqPl) mRecomEqPl->ReCheck();
    if (mTipBtn) mTipBtn->Refresh();
    if (LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur()) fo->DetectOpenTip();
    _DetectSkillOpenTip();
  }
  return true;
}

// ---------------------------------------------------------------- tips and marks

void UILobby::RefreashNextOpenSystem() {
  widgets::Button* btn = btnWillOpen.Get();
  if (!btn) return;
  LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  const int32_t next = fo ? fo->GetNextOpenSystem() : 0;
  if (next == 0) {
    btn->gameObject()->SetActive(false);
    return;
  }
  // The manager needs no test here: without one the next system is 0 and the method has already
  // returned.
  const std::string sprite = fo->GetSpriteName(next);
  const auto slash = sprite.find('/');
  if (slash == std::string::npos) return;
  // Takes the part between the first and the second slash: both "a/b/c" and "a/b" give "b". In the
  // second case the search finds nothing and yields a huge length, which substr cuts at the end of
  // the string.
  if (auto* spr = btn->gameObject()->GetComponentInChildren<widgets::Sprite>(true))
    spr->SetSpriteName(sprite.substr(slash + 1, sprite.find('/', slash + 1) - slash - 1));
}

void UILobby::_DetectSkillOpenTip() {
  if (!fnSkillsReadyToActivate) return;
  const std::vector<int32_t> ready = fnSkillsReadyToActivate();
  if (ready.empty()) return;
  // One tip at a time: a second ready skill gets its turn only when the first has left the list.
  const int32_t idx = ready.front();
  if (std::find(lstSkillTipShown.begin(), lstSkillTipShown.end(), idx) != lstSkillTipShown.end()) return;
  // Each skill is announced once per hub object. It is noted before the load, so a tip that fails
  // to load is not tried again.
  lstSkillTipShown.push_back(idx);
  engine::GameObject* go = UIFormRes::LoadUIObject("UITipSkillOpen", "Prefab/GUI/UITipSkillOpen", trAnchorFormModal);
  if (go) widgets::SendMessage(go, "ShowSkill", idx);
}

void UILobby::InvokeFuncSysOpen(int32_t eFuncSys, const std::string& sSprite) {
  LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  // The manager is told even for a value of 0, which then ends the method without an announcement.
  if (fo) fo->NotifyFuncOpenSucc(eFuncSys);
  if (eFuncSys == 0) return;
  _CallLua("InvokeFuncSysOpen", {lua::LuaValue(static_cast<int64_t>(eFuncSys))});
  UILobbySysBtn* btn = mSysEntrance ? mSysEntrance->GetSysBtn(eFuncSys) : nullptr;
  auto show = [&](engine::Transform* dest) {
    FunctionParamSet fps;
    fps.Set("pic", sSprite);
    fps.Set("type", eFuncSys);
    // The form flies its icon to this transform. It is shown as a modal form, so it lies above any
    // normal one.
    fps.SetObject("dest", dest);
    ShowForm(mUIFuncOpen.Get(), true, &fps);
  };
  if (btn) {
    if (_Load(mUIFuncOpen, "UIFuncOpen", "UIFuncOpen", true)) {
      LogMgr::Log(LogMgr::LOG_FUNCTION, "SysOpen:" + std::to_string(eFuncSys));
      // The order matters: the entrance is refreshed and expanded so that the button is in place,
      // and only then is the button switched off. UIFuncSysOpen switches it on again when the icon
      // lands; until then the player sees only the flying icon.
      mSysEntrance->RefreshAll();
      mSysEntrance->ShowButtonAndExpand(btn, true);
      btn->gameObject()->SetActive(false);
      show(btn->transform());
    }
    InvokeRefreshGrid();
  } else if (fnFightHasFuncSys && fnFightHasFuncSys(eFuncSys) && goFightBtn) {
    // A feature without an entrance button may belong to the fight menu. The icon then flies to
    // the fight button, which stays visible throughout.
    if (_Load(mUIFuncOpen, "UIFuncOpen", "UIFuncOpen", true)) {
      LogMgr::Log(LogMgr::LOG_FUNCTION, "FightSysOpen:" + std::to_string(eFuncSys));
      if (mSysEntrance) mSysEntrance->ShrinkAll();
      show(goFightBtn->transform());
    }
  }
}

void UILobby::_RefreshNotifPic() {
  FormKit::Show(picNotifyBountyQuest, fnHasMonthQuest && fnHasMonthQuest());
}

void UILobby::OnQuestChanged() { _RefreshNotifPic(); }

void UILobby::OnGainItemList(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) {
  // What a gain shows is left to the hook, which OnEquipUpdate also calls.
  if (fnOnGainItems) fnOnGainItems(this, lstDelta, oper);
}

void UILobby::OnLevelChange(int32_t, int32_t) {
  // Runs before the role test, because the next feature to open may change with the level.
  RefreashNextOpenSystem();
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  int32_t sid = 0;
  std::string sname;
  // Without a server the report goes out with id 0 and an empty name; a missing bag likewise
  // counts as 0 items.
  if (LoginMgr* lm = LoginMgr::Cur(); lm && lm->mCurGameServer) sid = lm->mCurGameServer->idx(), sname = lm->mCurGameServer->name();
  const ItemPackage* bag = ItemPackage::Cur();
  PlatformInterface::SetRoleData("levelUp", std::to_string(me->i64ID()), me->mRoleInfo.name(), me->mRoleInfo.lvl(),
                                 sid, sname, bag ? bag->GetItemNum(501002) : 0, me->mRoleInfo.vip(), "");
}

void UILobby::OnCounterUpdate(const Def::Counter* old, const Def::Counter& cnt) {
  MainRole* me = PlayerManager::CurMainRole();
  // Only this one counter of the main role matters here. Its number is an item index, which is
  // looked up below for the name.
  if (cnt.type() != 10000102 || !me || cnt.role() != me->i64ID()) return;
  if (old && old->num() == cnt.num()) return;
  if (!fnFindMyTitle || !fnFindMyTitle(cnt.num())) return;
  const auto row = ItemProMgr::Instance().Find(cnt.num());
  // The text differs between a first value (743) and a change from an earlier one (744). Without
  // an item row the name is empty.
  HUDInfo::ShowErrorMsg(TextFormat::FormatData(GameLang::GetText(old ? 744 : 743), row ? row->name() : std::string()));
}

void UILobby::reqTitle(const ItemPtr& it) {
  if (it && fnReqTitle) fnReqTitle(it);
}

void UILobby::OnItemAdd(const ItemPtr& it, int32_t) { reqTitle(it); }

void UILobby::OnEquipUpdate(const ItemPtr&, const ItemPtr& it) {
  if (!it) return;
  reqTitle(it);
  const auto& row = it->pro;
  // Equipment with a subclass from 4200 to 4299, both included, is also reported as a gain of one
  // piece; 4300 is not.
  if (row && row->subclass() >= 4200 && row->subclass() <= 4299 && fnOnGainItems)
    fnOnGainItems(this, {ItemIdxNumPair{row->idx(), 1}}, 200312);
}

void UILobby::HideComponentsForStory() {
  for (engine::GameObject* go : _StoryObjects()) FormKit::Show(go, false);
}

void UILobby::ShowComponentsForStory() {
  for (engine::GameObject* go : _StoryObjects()) FormKit::Show(go, true);
}

// Hiding and showing share this one list, so what a story hides comes back afterwards. A new
// widget belongs here and not in the two methods. Entries are null where the template has no such
// widget.
std::vector<engine::GameObject*> UILobby::_StoryObjects() const {
  auto obj = [](engine::Component* c) { return c ? c->gameObject() : nullptr; };
  return {obj(mSysEntrance.Get()), trAllActivityBtns.Get(), obj(plMyPlayer.Get()), plQuestGuide.Get(),
          obj(btnWillOpen.Get()),  mJS5.Get(),              plMoney.Get(),           mChatSmall.Get()};
}

// ---------------------------------------------------------------- chat, link, back key, prompts

void UILobby::OnShowChatTypePanel(const std::string& bntTxt, const Def::RoleTip* roletip) {
  // With the big chat open, the call closes it whatever the text says, so the same button works as
  // a toggle.
  if (StillActive(mChatBig)) {
    HideForm(mChatBig.Get());
    return;
  }
  if (bntTxt == "World") InvokeUIChatWorld();
  else if (bntTxt == "Guild") InvokeUIChatGuild();
  else if (bntTxt == "Private") InvokeUIChatPrivate(roletip);
  else if (bntTxt == "Interac") InvokeUIChatMiniWorld();
  else if (bntTxt == "System") InvokeUIChatSystem();
}

void UILobby::InvokeUIChatWorld() { InvokeUIChat(Params({{"Channel", std::string("World")}})); }
void UILobby::InvokeUIChatGuild() { InvokeUIChat(Params({{"Channel", std::string("Guild")}})); }
void UILobby::InvokeUIChatSystem() { InvokeUIChat(Params({{"Channel", std::string("System")}})); }

void UILobby::InvokeUIChatPrivate(const Def::RoleTip* roletip) {
  // A private chat cannot open without someone to talk to.
  if (!roletip) return;
  FunctionParamSet fps;
  fps.Set("Channel", "Private");
  fps.SetObject("Chatter", roletip);
  InvokeUIChat(fps);
}

void UILobby::InvokeUIChatMiniWorld() { InvokeUIChatMini(Params({{"Channel", std::string("Interac")}})); }

void UILobby::InvokeUIChat(const FunctionParamSet& fps) {
  // An open chat only changes its target; loading and pushing it again would put the form on the
  // stack twice.
  if (StillActive(mChatBig)) {
    if (fnChangeChatTarget) fnChangeChatTarget(mChatBig.Get(), fps);
    return;
  }
  // The big chat opens over an empty hub, so the other forms are closed first. The mini chat below
  // is modal and leaves them open.
  HideAllForms();
  if (_Load(mChatBig, "UIChat", "UIChat", false)) ShowForm(mChatBig.Get(), false, &fps);
}

void UILobby::InvokeUIChatMini(const FunctionParamSet& fps) {
  if (StillActive(mChatMini)) {
    if (fnChangeChatTarget) fnChangeChatTarget(mChatMini.Get(), fps);
    return;
  }
  if (_LoadRes(mChatMini, "UIChatMini", "Prefab/GUI/Forms/UIChatMini", false)) ShowForm(mChatMini.Get(), true, &fps);
}

void UILobby::OnBtnChat() {
  if (StillActive(mChatBig)) {
    HideForm(mChatBig.Get());
    return;
  }
  InvokeUIChatSystem();
  // The small chat is hidden while the big one is open, since both would show the same messages.
  ShowSmallChat(false);
}

void UILobby::ShowSmallChat(bool isShow) { FormKit::Show(mChatSmall, isShow); }

void UILobby::ShowDisconnect() {
  if (fnGuideClear) fnGuideClear();
  if (fnCanReconnect && fnCanReconnect()) {
    UIMessageBox::Message msg;
    // When a reconnect is possible, an OK answer is made up here, so the player is not asked.
    msg.result = UIMessageBox::RESULT_OK;
    OnConfirmReconnect(msg);
    return;
  }
  engine::Handle<UILobby> self(this);
  UIMessageBox::ShowMessage(GameLang::GetText(740), GameLang::GetText(1133),
                            [self](UIMessageBox::Message& m) {
                              // There is no connection to return to, so the game ends even if the
                              // hub was destroyed while the box was open; the engine is then
                              // reached without it.
                              if (self) self->OnConfirmDisconnect(m);
                              else if (engine::Engine* e = engine::Engine::Current()) e->Quit();
                            },
                            {});
  // The box offers only OK, which fits OnConfirmDisconnect: it quits without looking at the
  // answer.
  UIMessageBox::SetOPStyle(UIMessageBox::OPSTYLE_OK);
}

void UILobby::OnConfirmReconnect(UIMessageBox::Message& msg) {
  if (msg.result == UIMessageBox::RESULT_OK) {
    if (fnReconnect) fnReconnect();
  } else {
    engine().Quit();
  }
}

void UILobby::OnConfirmDisconnect(UIMessageBox::Message&) { engine().Quit(); }

void UILobby::OnKeyBack() {
  if (Lobby::IsGuideBlockingInput && Lobby::IsGuideBlockingInput()) return;
  // The question whether to quit appears only on the bare hub. With a form open the key does
  // nothing here.
  if (GetActiveForm()) return;
  engine::Handle<UILobby> self(this);
  UIMessageBox::ShowMessage(GameLang::GetText(741), GameLang::GetText(1133),
                            [self](UIMessageBox::Message& m) {
                              if (self) self->OnConfirmQuit(m);
                            },
                            {});
}

void UILobby::OnConfirmQuit(UIMessageBox::Message& msg) {
  if (msg.result != UIMessageBox::RESULT_OK) return;
  // The platform is told before the engine is asked to quit, while the game is still running.
  PlatformInterface::OnExitGame();
  engine().Quit();
}

void UILobby::GuideToUpgradeVIP(const std::string& msg) {
  engine::Handle<UILobby> self(this);
  UIMessageBox::ShowMessage(GameLang::GetText(742), msg,
                            [self](UIMessageBox::Message& m) {
                              if (self && m.result == UIMessageBox::RESULT_OK) self->InvokeUIChargePanel("ShowVipPanel");
                            },
                            {});
}

void UILobby::showTeamPveNoticePanel(const OperTeamRes& res) {
  // Kept because starTeamPveHandler needs the team ids later, when the player accepts.
  Res = res;
  for (const TeamInvite& team : res.team) {
    const auto* row = SceneConfMgr::Instance().GetSceneConf(team.ssid);
    std::string text;
    if (team.type == 21) {
      PlayerManager* pm = PlayerManager::Cur();
      // The inviter is looked up among the players known at the moment; someone not found there is
      // shown with an empty name.
      Player* inviter = pm ? pm->GetPlayer(res.role) : nullptr;
      const std::string name = inviter ? inviter->mRoleInfo.name() : std::string();
      text = TextFormat::FormatData(GameLang::GetText(1305), name);
    } else {
      text = TextFormat::FormatData(GameLang::GetText(745), team.master, row ? row->name() : std::string());
    }
    // Headless, the log is the notice; the answer is kept for the accept even without the panel.
    LogMgr::Log(LogMgr::LOG_UI, "notice: " + text);
    engine::GameObject* panel = teamNotice.Get();
    if (!panel) continue;
    panel->SetActive(true);
    // All teams share one label, so with several of them the last text stays visible.
    if (widgets::Label* lbl = pveInviteMessage.Get()) lbl->SetText(text);
  }
}

void UILobby::starTeamPveHandler() {
  // Accepts every team of the kept answer, not just the one whose text is visible.
  for (const TeamInvite& team : Res.team)
    if (fnSendAcceptInvite) fnSendAcceptInvite(team.id);
  hideTeamPveNoticePanel();
}

void UILobby::hideTeamPveNoticePanel() { FormKit::Show(teamNotice, false); }

void UILobby::InvokeRulingBattle() {
  const int32_t m = CounterConf::Instance().GetCounterValue(520216, 0);
  // Positive before the start and negative after it. An unset hook gives a value so far in the
  // past that it normally falls outside the window.
  const int32_t t = fnSecondsBeforeDomanation ? fnSecondsBeforeDomanation() : -1000000;
  // Entry opens up to 300 seconds early and ends 100 seconds after the m minutes: with m = 30 the
  // limit is 30 * 60 + 100 = 1900, so 1899 seconds after the start still gets in. Outside the
  // window the reward is shown.
  if ((t > 0 && t <= 300) || (t < 0 && -t < m * 60 + 100)) {
    SceneManager::Instance().ReqChangeScene(991001);
    return;
  }
  if (fnShowDomanationReward) fnShowDomanationReward();
}

void UILobby::InvokeTransportLobby() {
  const int32_t step = ClientSettings::nTransportLevelStep;
  MainRole* me = PlayerManager::CurMainRole();
  const int32_t level = me ? me->mRoleInfo.lvl() : 0;
  // Rounds the level down to a multiple of the step: level 47 with a step of 10 gives 40. A step
  // of 0 would divide by zero, so the level is then used as it is.
  int32_t bracket = step > 0 ? level / step * step : level;
  // The highest level has no bracket of its own: with a maximum of 100 and a step of 10, level 100
  // joins bracket 90.
  if (bracket == ClientSettings::nMaxLevel) bracket = ClientSettings::nMaxLevel - step;
  // Sent before the change of scene, so the bracket is on its way before the role enters.
  ScriptInterface::MainRoleScriptInterface::SendCounterAndUpdate(1020, bracket);
  SceneManager::Instance().ReqChangeScene(991004);
}

engine::Routine UILobby::crEnterLobbyChangeZone(SceneZone* szRaw) {
  engine::Handle<SceneZone> sz(szRaw);
  co_await engine::WaitForSeconds(0.01f);
  // The zone may have been destroyed during the short wait.
  if (!sz) co_return;
  // A zone's event id is the scene to enter, and 0 stands for the world map. The role's last
  // trigger is cleared so that this zone is not remembered as the latest one.
  if (sz->m_EventId != 0) {
    SceneManager::Instance().ReqChangeScene(sz->m_EventId);
    if (MainRole* me = PlayerManager::CurMainRole()) me->m_lastEnterTriggerId = -1;
  } else {
    InvokeWorldMap();
  }
}

void UILobby::SetPosition(engine::Vector3 vPos) {
  widgets::Camera* ui = cachedCamera();
  if (!ui) return;
  engine::Camera* main = nullptr;
  if (engine::GameObject* go = engine().FindWithTag("MainCamera")) main = go->GetComponent<engine::Camera>();
  if (!main) return;
  // A screen with no height has no aspect, and a point that is or projects to no place has
  // no spot on it: the hub stays where it is.
  if (engine().app().screenHeight <= 0 || !Def::IsPlace(vPos)) return;
  engine::Vector3 v = main->WorldToViewportPoint(vPos);
  // Viewport coordinates run from 0 to 1, so this moves the origin to the centre and stretches the
  // range to -1 to 1. With x = 0.75, a size of 1 and a 1920 by 1080 screen, dx is 0.5 and the hub
  // goes to 0.5 * 1.78 = 0.89.
  const float dx = (v.x - 0.5f) * 2, dy = (v.y - 0.5f) * 2;
  const float size = ui->orthographicSize();
  const float aspect = float(engine().app().screenWidth) / float(engine().app().screenHeight);
  const engine::Vector3 at(dx * size * aspect, dy * size, 0);
  if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
  transform()->SetPosition(at);
}

// Returns false for a name it does not know. UIGuildLobby tries its own names first and then ends
// up here.
bool UILobby::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  // Controls of the template bound by name.
  if (name == "OnBtnChat") OnBtnChat();
  else if (name == "OnBtnFight") OnBtnFight();
  else if (name == "starTeamPveHandler") starTeamPveHandler();
  else if (name == "hideTeamPveNoticePanel") hideTeamPveNoticePanel();
  else if (name == "InvokeTransportLobby") InvokeTransportLobby();
  else if (name == "InvokeRulingBattle") InvokeRulingBattle();
  else if (name == "OnKeyBack") OnKeyBack();
  else if (name == "InvokeShowEnergyInfo") InvokeShowEnergyInfo();
  else return false;
  return true;
}

void UILobby::RegisterFields(engine::ComponentTypeBuilder<UILobby>& b) { AddHubFields(b); }

// A template, so that a derived hub can register these inherited fields on a builder of its own
// type.
template <class T>
void UILobby::AddHubFields(engine::ComponentTypeBuilder<T>& b) {
  b.Field("trAnchorForm", &UILobby::trAnchorForm)
      .Field("trAnchorFormModal", &UILobby::trAnchorFormModal)
      .Field("mInfoBoardRoot", &UILobby::mInfoBoardRoot)
      .Field("mChatSmall", &UILobby::mChatSmall)
      .Field("plQuestGuide", &UILobby::plQuestGuide)
      .Field("plMyPlayer", &UILobby::plMyPlayer)
      .Field("mSysEntrance", &UILobby::mSysEntrance)
      .Field("goFightBtn", &UILobby::goFightBtn)
      .Field("mFuncNotif", &UILobby::mFuncNotif)
      .Field("mRecomEqPl", &UILobby::mRecomEqPl)
      .Field("mLuaUILobby", &UILobby::mLuaUILobby)
      .Field("trAllActivityBtns", &UILobby::trAllActivityBtns)
      .Field("anmFade", &UILobby::anmFade)
      .Field("arToggleWidgets", &UILobby::arToggleWidgets)
      .Field("btnWillOpen", &UILobby::btnWillOpen)
      .Field("mJS5", &UILobby::mJS5)
      .Field("plMoney", &UILobby::plMoney)
      .Field("teamNotice", &UILobby::teamNotice)
      .Field("pveInviteMessage", &UILobby::pveInviteMessage)
      .Field("mTipBtn", &UILobby::mTipBtn)
      .Field("mTopGroupGrid", &UILobby::mTopGroupGrid)
      .Field("mDownGroupGrid", &UILobby::mDownGroupGrid)
      .Field("picNotifyBountyQuest", &UILobby::picNotifyBountyQuest);
}
// The template's body is visible only in this file, so the guild hub's version has to be
// instantiated here or its registration would not link. Another derived hub needs a line of its
// own.
template void UILobby::AddHubFields<UIGuildLobby>(engine::ComponentTypeBuilder<UIGuildLobby>& b);

void RegisterHubComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UILobby>("UILobby");
  reg.RegisterWithFields<UIFuncSysOpen>("UIFuncSysOpen");
  RegisterHubPanels(reg);
}
