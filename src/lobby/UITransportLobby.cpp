/*
 * Runs the escort hub's screen: the quest's state and time bar, the notice icons, the reward
 * panel, and the opening and closing of forms over the hub. Quest data comes through static hooks,
 * so a refresh asks for the quest anew and keeps only the derived status. Enabling the hub joins
 * the event sources and refreshes everything; after that Update moves the bar once a second. Forms
 * are loaded on first use into handles, and ordinary and modal ones keep separate histories, which
 * ShowForm fills and crHideForm empties, with a cut scene when a full-screen form is involved.
 */
#include "lobby/UITransportLobby.h"

#include <algorithm>
#include <memory>

#include "Msg/SetQuest.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerInfoBoard.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "core/ClientSettings.h"
#include "core/GameTime.h"
#include "data/GameLang.h"
#include "item/Item.h"
#include "item/ItemContainer.h"
#include "item/ItemGroupConfMgr.h"
#include "item/UIItemButton.h"
#include "lobby/Lobby.h"
#include "lobby/TransportLobby.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyGainItemProc.h"
#include "lobby/ViceLobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Camera.h"
#include "scene/SceneManager.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UICountDown.h"
#include "ui/UICutScene.h"
#include "ui/UIForm.h"
#include "ui/UIFormEventNotifier.h"
#include "ui/UIFormRes.h"
#include "ui/UILuaNode.h"

namespace {
constexpr const char* kEscortCutScene = "Prefab/GUI/UICutScene";
constexpr const char* kEscortFullScreen = "FullScreen";

// A form counts as gone as soon as its status is hide, even if its object is still active. The
// waits in the form coroutines rely on this to end.
bool EscortStillShowing(const engine::Handle<UIForm>& fr) {
  UIForm* f = fr.Get();
  return f && f->gameObject()->activeInHierarchy() && f->eStatus() != UIForm::hide;
}
// Looks at the object alone, so a form in the middle of its fade-out still counts as open here.
bool EscortStillActive(const engine::Handle<UIForm>& fr) { return fr && fr->gameObject()->activeInHierarchy(); }
bool EscortIsFullScreen(UIForm* fr) { return fr && fr->CheckTag(kEscortFullScreen); }
void EscortFill(const engine::Handle<widgets::Sprite>& s, float f) {
  if (s) s->SetFillAmount(f);
}
// An unset hook reads as no quest, so callers need only one test.
std::optional<UITransportLobby::EscortQuest> EscortQuestNow() {
  return UITransportLobby::fnEscortQuest ? UITransportLobby::fnEscortQuest() : std::nullopt;
}
TransportLobby::DetailRow EscortRow(int32_t idx) {
  return TransportLobby::fnQuestDetail ? TransportLobby::fnQuestDetail(idx) : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- the static loader

engine::GameObject* UITransportLobby::Find(std::string_view tmpl) {
  // An entry whose handle gives null counts as not loaded; _Load then loads the template again and
  // overwrites the entry.
  auto it = mapLoaded.find(tmpl);
  return it == mapLoaded.end() ? nullptr : it->second.Get();
}

engine::GameObject* UITransportLobby::_Load(std::string_view tmpl) {
  if (engine::GameObject* go = Find(tmpl)) return go;
  // The escort hub is preferred and the town's hub stands in for it, so the escort templates can
  // be opened from either place. With neither, or without an anchor, nothing is loaded or cached.
  UIView* hub = TransportLobby::UI();
  if (!hub) hub = Lobby::UI();
  if (!hub || !hub->trAnchorForm) return nullptr;
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(kBundle, tmpl, hub->trAnchorForm);
  if (!go) {
    LogMgr::Log(LogMgr::LOG_UI, "escort lobby: no template " + std::string(tmpl));
    return nullptr;
  }
  // Only a successful load is remembered, so a failed one is tried again at the next call.
  mapLoaded[std::string(tmpl)] = go;
  return go;
}

UIForm* UITransportLobby::InvokeForm(std::string_view tmpl) {
  engine::GameObject* go = _Load(tmpl);
  UIForm* form = go ? go->GetComponent<UIForm>() : nullptr;
  UIView* hub = TransportLobby::UI();
  if (!hub) hub = Lobby::UI();
  if (form && hub) hub->ShowForm(form, false, nullptr);
  return form;
}

// A panel is merely switched on; unlike InvokeForm it enters no form history.
engine::GameObject* UITransportLobby::InvokePanel(std::string_view tmpl) {
  engine::GameObject* go = _Load(tmpl);
  if (go) go->SetActive(true);
  return go;
}

// ---------------------------------------------------------------- life cycle

void UITransportLobby::_Awake() {
  UIView::_Awake();
  if (TransportLobby* mode = TransportLobby::Cur()) mode->uilobby = this;
}

void UITransportLobby::_OnDestroy() {
  UIView::_OnDestroy();
  stkForms.Clear();
  stkModalForms.Clear();
}

// Everything joined here is left again in OnDisable, so the hub hears nothing while disabled. The
// three refreshes at the end catch up with what changed in the meantime.
void UITransportLobby::OnEnable() {
  if (fnMakeSureBroadcast) fnMakeSureBroadcast();
  if (fnListen) fnListen(this, true);
  mWhileEnabled.JoinInstance<ServerVariableMgr>(this);
  mWhileEnabled.JoinInstance<SetEventNotifier>(this);
  mWhileEnabled.JoinInstance<ItemOPNotifier>(this);
  mWhileEnabled.JoinInstance<EventLogMgr>(this);
  FreshMyStatus();
  ShowAim();
  EscortNotif();
}

void UITransportLobby::OnDisable() {
  if (fnListen) fnListen(this, false);
  mWhileEnabled.LeaveAll();
}

void UITransportLobby::OnMainRoleComplete() {
  // An exception from the panel hook is logged and goes no further, so the status, band and
  // notices below are still refreshed. The screen setting comes after the hook and is skipped in
  // that case.
  try {
    if (fnBindSelfPanels) fnBindSelfPanels(this);
    engine().app().keepScreenOn = true;
  } catch (const std::exception& e) {
    LogMgr::LogException(e);
  }
  // The hub's own panel goes first; otherwise the one already loaded from the bundle is used. Find
  // does not load, so no panel appears just because the role is ready.
  engine::GameObject* inspire = m_UIInspireTransform ? m_UIInspireTransform.Get() : Find("UIInSpire");
  if (fnUpdateInspire && inspire) fnUpdateInspire(inspire);
  FreshMyStatus();
  ShowAim();
  EscortNotif();
}

void UITransportLobby::Update() {
  const float dt = engine().time().deltaTime;
  fLastUpdateEllaps += dt;
  // The bar needs no more than one refresh a second; the remainder beyond the second is dropped,
  // so the interval is at least one second, not exactly one.
  if (fLastUpdateEllaps >= 1.0f) {
    fLastUpdateEllaps = 0;
    _RefreshQuestProgress();
  }
  if (fnUpdateSelfPanels) fnUpdateSelfPanels(this, dt);
  // The view's active form is not specialised here: a tap is blocked only at first.
  fEllapsSinceNoForm += dt;
}

// ---------------------------------------------------------------- status, band, notices

void UITransportLobby::FreshMyStatus() {
  // Sets label, bar, icon and countdown together from one reading of the quest, so they cannot
  // disagree. The status before the change is kept to log only real transitions.
  const std::optional<EscortQuest> q = EscortQuestNow();
  const eTransportStatus was = _curStatus;
  if (!q) {
    _curStatus = eTransportStatus::unAccept;
    FormKit::SetText(txtRemainTime, "运镖未开始");
    EscortFill(progTransportTime, 0);
    FormKit::Show(iconNotif, false);
  } else if (q->status == QUEST_STATUS_SUCCESS) {
    _curStatus = eTransportStatus::success;
    FormKit::SetText(txtRemainTime, "运镖已完成");
    FormKit::Show(iconNotif, true);
    EscortFill(progTransportTime, 1);
    if (UICountDown* cd = remainCd.Get()) {
      // The countdown is stopped before its text is emptied, so that it does not write a time over
      // the blank label.
      cd->stopTime();
      if (cd->uitxt) cd->uitxt->SetText("");
    }
  } else if (q->status == QUEST_STATUS_ACCEPTED) {
    const TransportLobby::DetailRow row = EscortRow(q->idx);
    const int32_t now = GameTime::CurServerTime();
    // The row gives the duration in milliseconds while the server time and the stamp are in
    // seconds, hence the factor 1000. With a duration of 600000 and 150 seconds gone, f is 150 /
    // 600000 * 1000 = 0.25. Without a usable row f is 0, which still counts as under way.
    const float f = row && row->end_arg_a() > 0
                        ? static_cast<float>(now - q->stamp) / static_cast<float>(row->end_arg_a()) * 1000.0f
                        : 0.0f;
    // An accepted quest outside this range, for example one whose time is up but which is not yet
    // marked a success, changes nothing here and keeps the last state on screen.
    if (f >= 0 && f < 1) {
      _curStatus = eTransportStatus::accept;
      FormKit::SetText(txtRemainTime, "运镖剩余时间：");
      if (UICountDown* cd = remainCd.Get(); cd && row) {
        cd->isStop = false;
        // The seconds left: for a duration of 600000 and 150 seconds gone this is 600 - 150 = 450.
        cd->SetCountDownSecond(row->end_arg_a() / 1000 + q->stamp - now);
      }
      FormKit::Show(iconNotif, false);
      EscortFill(progTransportTime, f);
    }
  }
  if (was != _curStatus && txtRemainTime)
    LogMgr::Log(LogMgr::LOG_SYSTEM, "Escort status: " + txtRemainTime->text());
}

// Moves the bar only, leaving status and labels to FreshMyStatus. The division needs the duration
// test above it, and a share outside 0 to 1 shows an empty bar.
void UITransportLobby::_RefreshQuestProgress() {
  const std::optional<EscortQuest> q = EscortQuestNow();
  if (!q || q->status != QUEST_STATUS_ACCEPTED) return;
  const TransportLobby::DetailRow row = EscortRow(q->idx);
  if (!row || row->end_arg_a() <= 0) return;
  const float f = static_cast<float>(GameTime::CurServerTime() - q->stamp) / static_cast<float>(row->end_arg_a()) * 1000.0f;
  EscortFill(progTransportTime, f >= 0 && f < 1 ? f : 0);
}

void UITransportLobby::ShowAim() {
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me || !tranAim) return;
  // A step that is zero or negative in the settings would break the division below, so 20 takes
  // its place.
  const int32_t step = ClientSettings::nTransportLevelStep > 0 ? ClientSettings::nTransportLevelStep : 20;
  const int32_t max = ClientSettings::nMaxLevel;
  // A section level already held by the counter wins; only a count of 0 falls back to the role's
  // own level, rounded down by integer division. With a step of 20, level 45 gives 45 / 20 * 20 =
  // 40.
  int32_t a = me->GetCounterNum(TransportLobby::COUNTER_TRANSPORT_SECTION_LEVEL, 0);
  if (a == 0) a = me->mRoleInfo.lvl() / step * step;
  // The highest level has no band of its own and joins the one below. With a step of 20 and a
  // maximum of 100, level 45 reads 40-59, while levels 85 and 100 both read 80-100.
  if (a == max) a = max - step;
  const int32_t upper = a == max - step ? a + 20 : a + 19;
  tranAim->SetText(TextFormat::Format("{0}-{1}", a, upper) + GameLang::GetText(1339));
  LogMgr::Log(LogMgr::LOG_SYSTEM, "Escort band: " + tranAim->text());
}

void UITransportLobby::EscortNotif() {
  // Hidden first and shown again only when an open robbery is found, so an old notice does not
  // linger.
  FormKit::Show(goRecordNotif, false);
  const MainRole* me = PlayerManager::CurMainRole();
  const int64_t myId = me ? me->i64ID() : 0;
  const std::vector<Def::Event>& logs = EventLogMgr::Instance().lstRoleEvents();
  for (const Def::Event& e : logs) {
    // Only robberies in which this role was the target matter. Each is matched with a
    // counter-event that has the same arg_64 and names the robber as its target.
    if (e.event() != TransportLobby::EVENT_OPER_ESCORT_ROB || e.role_b() != myId) continue;
    auto f = std::find_if(logs.begin(), logs.end(), [&e](const Def::Event& c) {
      return c.event() == TransportLobby::EVENT_OPER_ESCORT_ROB_ANTI && c.arg_64() == e.arg_64() &&
             c.role_b() == e.role_a();
    });
    // No counter-event, or a first match with num 0, leaves the robbery open. One open robbery is
    // enough for the icon, so the search ends there.
    if (f == logs.end() || f->num() == 0) {
      FormKit::Show(goRecordNotif, true);
      break;
    }
  }
  const std::optional<EscortQuest> q = EscortQuestNow();
  // A finished escort whose reward is still waiting counts as running, so the hint to start
  // another stays off until the reward is taken, and it also needs tickets left.
  const bool running = q && (q->status == QUEST_STATUS_ACCEPTED || q->status == QUEST_STATUS_SUCCESS);
  FormKit::Show(goNotifyTransport, !running && fnTicketsLeft && fnTicketsLeft());
}

// ---------------------------------------------------------------- reward

void UITransportLobby::OnBtnReward() {
  const std::optional<EscortQuest> q = EscortQuestNow();
  // Only a success can be turned in. The quest is read again here, because it may have changed
  // since the panel was opened.
  if (!q || q->status != QUEST_STATUS_SUCCESS) return;
  Msg::SetQuest::Req req;
  req.set_idx(q->idx);
  req.set_status(QUEST_STATUS_DONE);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetQuest.Req", req);
  // The panel closes at once and does not wait for the server's answer.
  FormKit::Show(PlReward, false);
}

void UITransportLobby::OnReward() {
  const std::optional<EscortQuest> q = EscortQuestNow();
  UIList* list = uilstAwardItem.Get();
  if (!q || q->status != QUEST_STATUS_SUCCESS || !list || !grAwardItem) return;
  FormKit::Show(PlReward, true);
  const TransportLobby::DetailRow row = EscortRow(q->idx);
  // One temporary item for each entry of the row's item group, its count being the row's group
  // number times the entry's maximum: 2 times 50 shows 100.
  std::vector<ItemPtr> items;
  if (row)
    for (const auto* g : ItemGroupConfMgr::Instance().GetGroupConfList(row->group_a()))
      if (g) items.push_back(Item::CreateTempItem(g->fix_a(), row->group_num_a() * g->num_max_a()));
  const MainRole* me = PlayerManager::CurMainRole();
  const int32_t d = me ? me->GetCounterNum(COUNTER_ESCORT_AWARD, 0) : 0;
  // The cells have to exist before the grid can place them, and they are filled afterwards by
  // index, so cell i shows item i.
  list->Duplicate(static_cast<int>(items.size()));
  grAwardItem->Reposition();
  for (size_t i = 0; i < items.size(); ++i) {
    auto* cell = dynamic_cast<UIItemButton*>(list->At(static_cast<int>(i)));
    if (!cell || !items[i]) continue;
    cell->ShowItemContent(items[i]);
    engine::Transform* t = cell->transform()->Find("DeductionNum");
    if (!t) continue;
    t->gameObject()->SetActive(d > 0);
    // The label tells what the robberies took off: the counter's share of the count.
    const int64_t cut = int64_t{items[i]->src.stack()} * d / 10000;
    if (auto* l = t->gameObject()->GetComponent<widgets::Label>()) l->SetText(TextFormat::Format("(-{0})", cut));
  }
}

std::optional<Def::Mail> UITransportLobby::GetRewardMail() const {
  return fnGetRewardMail ? fnGetRewardMail() : std::nullopt;
}

void UITransportLobby::OnMailAdd(const Def::Mail& mail) {
  if (mail.type() != MAIL_TYPE_ESCORT) return;
  // Gathers the mail's item list and its two separate item slots into one container, skipping
  // counts of 0 or less, so that the result window gets a single list.
  ItemContainer gains;
  auto add = [&gains](int32_t idx, int32_t num) {
    if (num > 0) gains.AppendItem(Item::CreateTempItem(idx, num), false);
  };
  for (const auto& e : mail.detail().item()) add(e.idx(), e.num());
  add(mail.item_idx_a(), mail.item_stack_a());
  add(mail.item_idx_b(), mail.item_stack_b());
  _DisplayResult(gains);
}

// An updated mail is treated like a new one, so the result shows in both cases.
void UITransportLobby::OnMailUpdate(const Def::Mail& mail, int32_t) { OnMailAdd(mail); }

void UITransportLobby::_DisplayResult(const ItemContainer& gains) {
  // The window is loaded once and kept; later results fill the same object.
  if (!mUIWin) mUIWin = UIFormRes::LoadUIObjectFromBundle("UIBattleResult", "UIBattleResultBattleArea", trAnchorForm);
  if (mUIWin && fnShowResult) fnShowResult(mUIWin.Get(), gains);
}

void UITransportLobby::OnGainItemList(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) {
  UILobbyGainItemProc::OnGainItemsTransport(lstDelta, oper);
}

// ---------------------------------------------------------------- openers

UIForm* UITransportLobby::_LoadForm(engine::Handle<UIForm>& slot, std::string_view bundle, std::string_view tmpl,
                                    bool bModal) {
  // The slot is the caller's member, passed by reference, so the first successful load is reused
  // from then on. A failed load leaves it null and the next call tries again.
  if (slot) return slot.Get();
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(bundle, tmpl, bModal ? trAnchorFormModal : trAnchorForm);
  slot = go ? go->GetComponent<UIForm>() : nullptr;
  return slot.Get();
}

// Does nothing when the node or its script object is absent, so the openers below need no test of
// their own.
void UITransportLobby::_CallLua(std::string_view member, const lua::LuaValues& args) {
  UILuaNode* node = mLuaUILobby.Get();
  if (node && node->mScrObj) node->mScrObj->CallMember(member, args);
}

void UITransportLobby::OnBtnLobby() { SceneManager::Instance().ReqChangeScene(991000); }

void UITransportLobby::OnBtnChat() {
  // The same button opens and closes the chat.
  if (EscortStillActive(mChatBig)) {
    HideForm(mChatBig.Get());
    return;
  }
  InvokeUIChatWorld();
}

void UITransportLobby::InvokeUIChatWorld() {
  FunctionParamSet fps;
  fps.Set("Channel", std::string("World"));
  InvokeUIChat(fps);
}

void UITransportLobby::InvokeUIChat(const FunctionParamSet& fps) {
  // An open chat is only pointed at the new target; hiding and showing it again would close every
  // other form for nothing.
  if (EscortStillActive(mChatBig)) {
    if (UILobby::fnChangeChatTarget) UILobby::fnChangeChatTarget(mChatBig.Get(), fps);
    return;
  }
  HideAllForms();
  if (UIForm* fr = _LoadForm(mChatBig, "UIChat", "UIChat", false)) ShowForm(fr, false, &fps);
}

void UITransportLobby::InvokeRulingBattleField(const FunctionParamSet& fps) {
  StopAllCoroutines();
  StartCoroutine(crRulingBattleField(fps));
}

// The parameters are taken by value because the coroutine may outlive the caller's set. The final
// await is also what makes this function a coroutine.
engine::Routine UITransportLobby::crRulingBattleField(FunctionParamSet fps) {
  if (UIForm* fr = _LoadForm(mUIRulingBattle, "UIRulingBattleMatch", "UIRulingBattleMatch", false))
    ShowForm(fr, false, &fps);
  co_await engine::NextFrame();
}

void UITransportLobby::InvokeUIRank() { _CallLua("InvokeUIRank", {lua::LuaValue(16487)}); }

void UITransportLobby::InvokeUITransportShop() { _CallLua("InvokeUITransportShop", {}); }

void UITransportLobby::InvokeBuyGold() {
  // Attached to the ordinary anchor but shown as modal, so it enters the modal history.
  if (UIForm* fr = _LoadForm(mBuyMoney, "", "UIBuymoney", false)) {
    ShowForm(fr, true, nullptr);
    widgets::SendMessage(fr->gameObject(), "ShowType", 1);
  }
}

void UITransportLobby::InvokeUICharge() { InvokeUIChargePanel("Charge"); }

void UITransportLobby::InvokeUIChargePanel(const std::string& sType) {
  FunctionParamSet fps;
  fps.Set("Type", sType);
  // Lua receives its own shared copy, since the local set ends with this call.
  _CallLua("InvokeUICharge", {lua::LuaValue::Object(std::make_shared<FunctionParamSet>(fps))});
}

// A new escort can be chosen only when none is under way and no reward is waiting; each of the two
// cases has its own message.
void UITransportLobby::InvokeTransportSelect() {
  const std::optional<EscortQuest> q = EscortQuestNow();
  if (q && q->status == QUEST_STATUS_ACCEPTED) return HUDInfo::ShowErrorMsg("正在运送镖车");
  if (q && q->status == QUEST_STATUS_SUCCESS) return HUDInfo::ShowErrorMsg("镖车已运送完,等待领奖");
  if (UIForm* fr = _LoadForm(mUITransportSelect, kBundle, "UITransportSelect", true)) ShowForm(fr, true, nullptr);
}

void UITransportLobby::ShowDescPanel() { FormKit::Show(playDescPanel, true); }
void UITransportLobby::HideDescPanel() { FormKit::Show(playDescPanel, false); }
void UITransportLobby::ShowInspireUI() {
  // Without a panel of its own the hub uses the escort bundle's.
  if (!m_UIInspireTransform) m_UIInspireTransform = InvokePanel("UIInSpire");
  FormKit::Show(m_UIInspireTransform, true);
}
void UITransportLobby::ShowDialy() { FormKit::Show(transDaily, true); }

void UITransportLobby::cbUIRelive(int32_t type) {
  // The three types map to three neighbouring counters, so type 2 uses 10000402. Another number
  // would address a counter that has nothing to do with reviving.
  if (type < 1 || type > 3) return;
  const int32_t counter = 10000400 + type;
  const MainRole* me = PlayerManager::CurMainRole();
  // Sends the new total, not the increase: a count of 4 is sent as 5, and without a main role the
  // total is 1.
  ScriptInterface::MainRoleScriptInterface::SendCounter(counter, (me ? me->GetCounterNum(counter, 0) : 0) + 1);
  if (ViceLobby* mode = ViceLobby::Cur()) mode->ApplyReliveUstate();
}

void UITransportLobby::SetPosition(engine::Vector3 vWorld) {
  engine::Engine& eng = engine();
  engine::GameObject* camGo = eng.FindWithTag("MainCamera");
  engine::Camera* cam = camGo ? camGo->GetComponent<engine::Camera>() : nullptr;
  widgets::Camera* ui = widgets::Camera::Current();
  if (!cam || !ui) return;
  // The viewport runs from 0 to 1 with its middle at 0.5, while the interface camera spans twice
  // its size vertically around 0. With size 1 and aspect 1.5, a viewport x of 0.75 becomes 0.25 *
  // 2 * 1.5 = 0.75.
  const engine::Vector3 vp = cam->WorldToViewportPoint(vWorld);
  const float size = ui->orthographicSize();
  transform()->SetPosition({(vp.x - 0.5f) * 2 * size * ui->aspect(), (vp.y - 0.5f) * 2 * size, 0});
}

// ---------------------------------------------------------------- histories

void UITransportLobby::ShowForm(UIForm* fr, bool bModal, const FunctionParamSet* fps) {
  if (!fr) return;
  UIView::ShowForm(fr, bModal, fps);
  UIForm* old = nullptr;
  if (bModal) {
    // A form shown again is first taken out of the history; otherwise it could find itself on top
    // and be hidden as the old form just after being shown.
    std::erase_if(stkModalForms.lstForm, [fr](const engine::Handle<UIForm>& h) { return h.Get() == fr; });
    old = stkModalForms.GetTopForm();
    if (old) old->DoHideUI(false);
    stkModalForms.Push(fr);
  } else {
    // An ordinary form leaves the one before it alone; the animated way hides that one itself. The
    // notice then carries no old form.
    stkForms.Push(fr);
  }
  UIFormEventNotifier::Instance().NotifyFormChange(bModal, old, fr);
}

// Returns at once while the coroutine does the work, so the form may still be visible afterwards.
// A null form ends the coroutine immediately.
void UITransportLobby::HideForm(UIForm* fr) { StartCoroutine(crHideForm(fr)); }

void UITransportLobby::_PlayFade(const char* state, float normalizedTime) {
  if (widgets::Animator* a = anmFade.Get()) a->Play(state, 0, normalizedTime);
}

engine::Routine UITransportLobby::crHideForm(UIForm* frRaw) {
  // A handle and not the raw pointer, because the form can be destroyed during the frames waited
  // below.
  engine::Handle<UIForm> fr(frRaw);
  if (!fr) co_return;
  fr->DoHideUI(false);
  if (fr->IsModal) {
    stkModalForms.PopIfMatch(fr.Get());
    while (EscortStillShowing(fr)) co_await engine::NextFrame();
    // The view's active form is none here, so no other form is shown again.
    UIFormEventNotifier::Instance().NotifyFormChange(true, fr.Get(), GetActiveForm());
    co_return;
  }
  stkForms.PopIfMatch(fr.Get());
  // Taken after the pop, so this is the form beneath the closed one, which is shown again below.
  engine::Handle<UIForm> frNewTop(stkForms.GetTopForm());
  LogMgr::Log(LogMgr::LOG_DEBUG, "PopForm" + fr->gameObject()->name() + ",now stkform has " +
                                     std::to_string(stkForms.lstForm.size()));
  LogMgr::Log(LogMgr::LOG_DEBUG, "GetTopForm=" + (frNewTop ? frNewTop->gameObject()->name() : std::string()));
  // The cut scene is needed if either the form that goes or the one that returns fills the screen;
  // other changes happen without waiting.
  const bool cut = EscortIsFullScreen(fr.Get()) || EscortIsFullScreen(frNewTop.Get());
  UICutScene* cs = UICutScene::Cur();
  if (cut) {
    if (cs) {
      cs->CreateRes(kEscortCutScene);
      co_await cs->crCutSceneIn();
    }
    while (EscortStillShowing(fr)) co_await engine::NextFrame();
  }
  UIFormEventNotifier::Instance().NotifyFormChange(false, fr.Get(), frNewTop.Get());
  // With no form left the fade jumps straight to its end state, time 1, uncovering the hub.
  if (frNewTop) frNewTop->DoShowUI(nullptr);
  else _PlayFade("FadeIn", 1);
  // Fetched again because the cut scene may have gone during the waits above.
  if (cut && (cs = UICutScene::Cur())) {
    co_await cs->crCutSceneOut();
    cs->ReleaseRes();
  }
}

void UITransportLobby::ShowFormAnimated(UIForm* fr, const FunctionParamSet* fps) {
  if (!fr) return;
  // Kept inactive until the cut scene covers the screen, so the new form does not flash up early.
  // The parameters are copied, as the caller's pointer need not last that long.
  fr->gameObject()->SetActive(false);
  StartCoroutine(crShowFormAnimated(fr, fps ? *fps : FunctionParamSet()));
}

engine::Routine UITransportLobby::crShowFormAnimated(UIForm* frRaw, FunctionParamSet fps) {
  engine::Handle<UIForm> fr(frRaw);
  engine::Handle<UIForm> frTop(stkForms.GetTopForm());
  // Only the first form over the hub fades it out; with a form already there, that one is hidden
  // instead.
  if (!frTop) _PlayFade("FadeOut", 0);
  else frTop->DoHideUI(false);
  if (UICutScene* cs = UICutScene::Cur()) {
    cs->CreateRes(kEscortCutScene);
    co_await cs->crCutSceneIn();
  }
  // The old form has to be off the screen before the new one is shown. It stays in the history, so
  // closing the new form brings it back.
  if (frTop)
    while (EscortStillShowing(frTop)) co_await engine::NextFrame();
  if (fr) ShowForm(fr.Get(), false, &fps);
  if (UICutScene* cs = UICutScene::Cur()) {
    co_await cs->crCutSceneOut();
    cs->ReleaseRes();
  }
}

// ---------------------------------------------------------------- controls

bool UITransportLobby::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  // Control events are matched by exact name and their argument is ignored; an unknown name
  // returns false.
  if (name == "OnBtnLobby") OnBtnLobby();
  else if (name == "OnBtnChat") OnBtnChat();
  else if (name == "InvokeUIRank") InvokeUIRank();
  else if (name == "InvokeUITransportShop") InvokeUITransportShop();
  else if (name == "InvokeBuyGold") InvokeBuyGold();
  else if (name == "InvokeUICharge") InvokeUICharge();
  else if (name == "InvokeTransportSelect") InvokeTransportSelect();
  else if (name == "OnBtnReward") OnBtnReward();
  else if (name == "OnReward") OnReward();
  else if (name == "ShowDescPanel") ShowDescPanel();
  else if (name == "HideDescPanel") HideDescPanel();
  else if (name == "ShowInspireUI") ShowInspireUI();
  else if (name == "ShowDialy") ShowDialy();
  else return false;
  return true;
}

void UITransportLobby::RegisterFields(engine::ComponentTypeBuilder<UITransportLobby>& b) {
  // These strings tie the template's fields to the members, so a member can be renamed but its
  // string has to stay.
  b.Field("trAnchorForm", &UITransportLobby::trAnchorForm)
      .Field("trAnchorFormModal", &UITransportLobby::trAnchorFormModal)
      .Field("mInfoBoardRoot", &UITransportLobby::mInfoBoardRoot)
      .Field("mLuaUILobby", &UITransportLobby::mLuaUILobby)
      .Field("SelfUstate", &UITransportLobby::SelfUstate)
      .Field("SelfHP", &UITransportLobby::SelfHP)
      .Field("anmFade", &UITransportLobby::anmFade)
      .Field("goRecordNotif", &UITransportLobby::goRecordNotif)
      .Field("progTransportTime", &UITransportLobby::progTransportTime)
      .Field("txtRemainTime", &UITransportLobby::txtRemainTime)
      .Field("iconNotif", &UITransportLobby::iconNotif)
      .Field("remainCd", &UITransportLobby::remainCd)
      .Field("tranAim", &UITransportLobby::tranAim)
      .Field("PlReward", &UITransportLobby::PlReward)
      .Field("uilstAwardItem", &UITransportLobby::uilstAwardItem)
      .Field("grAwardItem", &UITransportLobby::grAwardItem)
      .Field("mRobbery", &UITransportLobby::mRobbery)
      .Field("goNotifyTransport", &UITransportLobby::goNotifyTransport)
      .Field("playDescPanel", &UITransportLobby::playDescPanel)
      .Field("m_UIInspireTransform", &UITransportLobby::m_UIInspireTransform)
      .Field("transDaily", &UITransportLobby::transDaily);
}

// Passes a tap on the background on to the mode with its screen position. Outside a touch, or
// without the mode, nothing happens.
void UITransportLobbyBG::OnClick() {
  TransportLobby* mode = TransportLobby::Cur();
  const widgets::TouchInfo* t = widgets::Camera::CurrentTouch();
  if (mode && t) mode->OnClickBG(t->pos);
}

bool UITransportLobbyBG::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != widgets::kOnClick) return false;
  OnClick();
  return true;
}

// Has to run before a template with these types is loaded. The background is registered without
// fields, since it binds none.
void RegisterTransportLobbyComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UITransportLobby>("UITransportLobby");
  reg.Register<UITransportLobbyBG>("UITransportLobbyBG");
}
