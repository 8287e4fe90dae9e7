/*
 * Turns the robbery records that involve the main role into a list, and lets the player answer the
 * ones suffered. CollectLogs copies the matching records into listLogs, Refresh picks the side the
 * active tab asks for, sorts it and hands each record to an entry, and the entry works out its
 * loot and whether it can still be answered. Switching tabs reruns only Refresh, while enabling
 * the panel or a log update starts again from CollectLogs. In a record, role_a is the robber and
 * role_b the one robbed.
 */
#include "features/quest/UITransportDiary.h"

#include <algorithm>

#include "Msg/SetEvent.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/EventMgr.h"
#include "data/GameLang.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/TransportUtil.h"
#include "item/Item.h"
#include "item/ItemGroupConfMgr.h"
#include "item/UIItemButton.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"
#include "ui/UIWaitBlock.h"

namespace {
// 0 stands for "no main role yet"; CollectLogs and Refresh test for it before matching records.
int64_t MainRoleId() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->i64ID() : 0;
}
}  // namespace

// ---------------------------------------------------------------- an entry

void UITransportDiaryItem::RegisterFields(engine::ComponentTypeBuilder<UITransportDiaryItem>& b) {
  b.Field("btnFightBack", &UITransportDiaryItem::btnFightBack)
      .Field("grItems", &UITransportDiaryItem::grItems)
      .Field("uilstItems", &UITransportDiaryItem::uilstItems)
      .Field("txtMainTip", &UITransportDiaryItem::txtMainTip)
      .Field("txtOutTime", &UITransportDiaryItem::txtOutTime)
      .Field("txtFightBack", &UITransportDiaryItem::txtFightBack)
      .Field("txtType", &UITransportDiaryItem::txtType);
}

// ShowItem and OnFightBack read these texts from the members, so they have to be loaded before an
// entry is first filled.
void UITransportDiaryItem::Awake() {
  strGet = GameLang::GetText(kTextGet);
  sLoss = GameLang::GetText(kTextLoss);
  strSendToU = GameLang::GetText(kTextSendToU);
  strThrowToU = GameLang::GetText(kTextThrowToU);
  sFightBack = GameLang::GetText(kTextFightBack);
}

// The record is copied into mEvent because OnFightBack needs it later, when the log may have
// changed.
void UITransportDiaryItem::ShowItem(const Def::Event& evt) {
  mEvent = evt;
  FormKit::SetText(txtOutTime, fnGetEventTimeOfString ? fnGetEventTimeOfString(evt.stamp()) : std::string());
  if (UIList* list = uilstItems.Get()) {
    std::vector<ItemIdxNumPair> loot;
    // arg_a is the robbed share in ten-thousandths of the group's maximum count: 2500 of a maximum
    // of 30 gives 2500 * 30 / 10000 = 7, rounded down. The product is taken in 64 bits. Without a
    // quest configuration the loot list is empty.
    if (const auto qst = QuestConfMgr::Instance().GetQuestDetailConf(evt.type()))
      for (const auto* row : ItemGroupConfMgr::Instance().GetGroupConfList(qst->group_a()))
        loot.emplace_back(row->fix_a(), int32_t(int64_t{evt.arg_a()} * row->num_max_a() / 10000));
    list->Duplicate(int(loot.size()));
    for (size_t i = 0; i < loot.size(); ++i)
      if (auto* cell = dynamic_cast<UIItemButton*>(list->At(int(i))))
        cell->ShowItemContent(Item::CreateTempItem(loot[i].idx, loot[i].num));
    if (UIGrid* g = grItems.Get()) g->Reposition();
  }
  engine::GameObject* btn = btnFightBack ? btnFightBack->gameObject() : nullptr;
  engine::GameObject* done = txtFightBack ? txtFightBack->gameObject() : nullptr;
  if (evt.role_b() == MainRoleId()) {
    const Def::Event* anti = nullptr;
    // An answer is a strike-back record with the same arg_64 whose role_b is the robber of this
    // one; the first match decides.
    for (const Def::Event& e : EventLogMgr::Instance().lstRoleEvents())
      if (e.event() == TransportUtil::EVENT_OPER_ESCORT_ROB_ANTI && e.arg_64() == evt.arg_64() && e.role_b() == evt.role_a()) {
        anti = &e;
        break;
      }
    // The two conditions are opposites: no answer, or one with num 0, shows the button, and a num
    // above 0 shows the label instead.
    FormKit::Show(btn, !anti || anti->num() == 0);
    FormKit::Show(done, anti && anti->num() > 0);
    FormKit::SetText(txtMainTip, TextFormat::FormatData(strSendToU, evt.role_tip_a().name()));
    FormKit::SetText(txtType, sLoss);
  } else {
    // The robber has nothing to answer, so both are hidden; an entry that showed a suffered
    // robbery before must not keep them.
    FormKit::Show(btn, false);
    FormKit::Show(done, false);
    FormKit::SetText(txtMainTip, TextFormat::FormatData(strThrowToU, evt.role_tip_b().name()));
    FormKit::SetText(txtType, strGet + ":");
  }
}

void UITransportDiaryItem::OnFightBack() {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::SetEvent::Req req;
  req.set_evt(TransportUtil::EVENT_OPER_ESCORT_ROB_ANTI);
  // The request names the other party of the record: role_b if the main role was the robber,
  // otherwise role_a.
  req.set_role(MainRoleId() == mEvent.role_a() ? mEvent.role_b() : mEvent.role_a());
  req.set_arg_64(mEvent.id());
  net->SendPack("Msg.SetEvent.Req", req);
  LogMgr::Log(LogMgr::LOG_UI, "escort diary: striking back at role " + std::to_string(req.role()));
  UIWaitBlock::ShowUI(sFightBack);
}

bool UITransportDiaryItem::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "OnFightBack") return false;
  OnFightBack();
  return true;
}

// ---------------------------------------------------------------- the panel

void UITransportDiary::RegisterFields(engine::ComponentTypeBuilder<UITransportDiary>& b) {
  b.Field("svMyJournal", &UITransportDiary::svMyJournal)
      .Field("grJournal", &UITransportDiary::grJournal)
      .Field("uilstJournal", &UITransportDiary::uilstJournal)
      .Field("txtNoData", &UITransportDiary::txtNoData)
      .Field("tggAll", &UITransportDiary::tggAll)
      .Field("tgTransport", &UITransportDiary::tgTransport)
      .Field("tgDug", &UITransportDiary::tgDug);
}

// The toggles are set before CollectLogs, because Refresh reads them to choose the side; the panel
// thus opens on the robberies suffered.
void UITransportDiary::OnEnable() {
  if (widgets::Toggle* t = tgTransport.Get()) t->Set(true, false);
  if (widgets::Toggle* t = tgDug.Get()) t->Set(false, false);
  CollectLogs();
  mWhileEnabled.JoinInstance<EventLogMgr>(this);
}

void UITransportDiary::OnDisable() { mWhileEnabled.LeaveAll(); }

void UITransportDiary::OnDestroy() { mWhileEnabled.LeaveAll(); }

// The record itself is not looked at: a strike-back is not kept in listLogs, yet it changes an
// entry's button, so everything is rebuilt.
void UITransportDiary::OnEventLogUpdate(const Def::Event& /*evt*/) { CollectLogs(); }

void UITransportDiary::CollectLogs() {
  const int64_t me = MainRoleId();
  listLogs.clear();
  for (const Def::Event& e : EventLogMgr::Instance().lstRoleEvents())
    if (e.event() == TransportUtil::EVENT_OPER_ESCORT_ROB && me != 0 && (e.role_a() == me || e.role_b() == me))
      listLogs.push_back(e);
  Refresh();
}

// shown holds pointers into listLogs, so listLogs must not change until this method returns. With
// neither tab on, or no main role, the list stays as it is.
void UITransportDiary::Refresh() {
  UIList* list = uilstJournal.Get();
  const int64_t me = MainRoleId();
  if (!list || !grJournal || me == 0) return;
  std::vector<const Def::Event*> shown;
  if (tgTransport && tgTransport->value()) {
    for (const Def::Event& e : listLogs)
      if (e.role_b() == me) shown.push_back(&e);
  } else if (tgDug && tgDug->value()) {
    for (const Def::Event& e : listLogs)
      if (e.role_a() == me) shown.push_back(&e);
  } else {
    return;
  }
  FormKit::Show(txtNoData, shown.empty());
  // The stable sort keeps records that compare as equal in the order of the log, so they do not
  // swap places between refreshes.
  std::stable_sort(shown.begin(), shown.end(),
                   [](const Def::Event* a, const Def::Event* b) { return EventMgr::CompareStamp(a, b) < 0; });
  list->Duplicate(int(shown.size()));
  for (size_t i = 0; i < shown.size(); ++i)
    if (auto* e = dynamic_cast<UITransportDiaryItem*>(list->At(int(i)))) e->ShowItem(*shown[i]);
  grJournal->Reposition();
  LogMgr::Log(LogMgr::LOG_UI, std::string("escort diary: ") + (tgDug && tgDug->value() ? "committed" : "suffered") + ", " +
                                  std::to_string(shown.size()) + " robberies");
}

std::vector<UITransportDiaryItem*> UITransportDiary::ShownItems() const {
  std::vector<UITransportDiaryItem*> out;
  if (UIList* list = uilstJournal.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* e = dynamic_cast<UITransportDiaryItem*>(list->At(i))) out.push_back(e);
  return out;
}

// A toggle that is off is ignored, so only the tab being switched on rebuilds the list.
void UITransportDiary::OnSelTab(engine::Component* toggle) {
  auto* t = dynamic_cast<widgets::Toggle*>(toggle);
  if (t && t->value()) Refresh();
}

void UITransportDiary::OnClose() { gameObject()->SetActive(false); }

bool UITransportDiary::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // An argument that is not a component arrives as null, which OnSelTab ignores.
  if (name == "OnSelTab") OnSelTab(widgets::ArgOr<engine::Component*>(arg, nullptr));
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
