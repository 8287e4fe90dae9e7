/*
 * Fills a form from one role's record, works out what robbing that role's cart would bring, and
 * sends the request once the local checks pass. ShowInfo comes first: it copies the record into
 * plTarget, which the loot preview, the confirm checks and the request then read. The preview goes
 * from the role's escort event through its quest to an item group, and scales that group by the
 * level difference and the award. The confirm looks the event up again, because its state can
 * change while the form is open.
 */
#include "features/quest/UIRobbery.h"

#include "Msg/SetEvent.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/EventMgr.h"
#include "data/TransportConf.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/TransportUtil.h"
#include "item/Item.h"
#include "item/ItemGroupConfMgr.h"
#include "item/UIItemButton.h"
#include "net/NetworkManager.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"

namespace {
void RobLog(const std::string& s) { LogMgr::Log(LogMgr::LOG_UI, "robbery: " + s); }
}  // namespace

void UIRobbery::RegisterFields(engine::ComponentTypeBuilder<UIRobbery>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("txtPlayerName", &UIRobbery::txtPlayerName)
      .Field("txtCombat", &UIRobbery::txtCombat)
      .Field("txtLevel", &UIRobbery::txtLevel)
      .Field("picHead", &UIRobbery::picHead)
      .Field("txtReputation", &UIRobbery::txtReputation)
      .Field("txtRemainTimes", &UIRobbery::txtRemainTimes)
      .Field("uilstItems", &UIRobbery::uilstItems)
      .Field("grItems", &UIRobbery::grItems);
}

// Null empties plTarget and leaves the widgets as they are; its id then reads 0, so OnBtnOK
// refuses and SendMsg sends nothing.
void UIRobbery::ShowInfo(const Player* pltarg) {
  if (!pltarg) {
    plTarget.Clear();
    return;
  }
  ShowInfo(pltarg->mRoleInfo);
}

void UIRobbery::ShowInfo(const Def::Role& target) {
  plTarget = target;
  const Def::Role& r = plTarget;
  if (const RoleInfo* cls = RoleInfoMgr::Instance().Find(r.cls()))
    if (widgets::Sprite* s = picHead.Get()) s->SetSpriteName("Head/" + cls->facepic);
  FormKit::SetText(txtPlayerName, r.name());
  FormKit::SetText(txtLevel, std::to_string(r.lvl()));
  FormKit::SetText(txtCombat, std::to_string(r.combat()));
  // More robberies done than allowed leaves none, never a negative count.
  FormKit::SetText(txtRemainTimes, TextFormat::FormatData("今日剩余劫镖次数:{0}", TransportUtil::GetRobStatus().Left()));
  _ShowLoot();
  RobLog("target " + r.name() + " (level " + std::to_string(r.lvl()) + "), " + std::to_string(lstLoot.size()) +
         " loot items, reputation " + (txtReputation ? txtReputation->text() : std::string()));
}

// Each lookup needs the one before it: escort event, quest, group number, shop row. When one is
// missing, the method logs that and returns before lstLoot or a widget changes.
void UIRobbery::_ShowLoot() {
  const Def::Role& targ = plTarget;
  const Def::Event* rec = EventMgr::Instance().GetEvent(TransportUtil::EVENT_OPER_ESCORT, targ.id(), 0);
  if (!rec) return LogMgr::Log(LogMgr::LOG_FUNCTION, "No evt");
  const auto qst = QuestConfMgr::Instance().GetQuestDetailConf(rec->type());
  if (!qst) return LogMgr::Log(LogMgr::LOG_FUNCTION, "No qst");
  const int32_t g = qst->group_a();
  const MainRole* me = PlayerManager::CurMainRole();
  const int32_t myLvl = me ? me->mRoleInfo.lvl() : 0;
  // The difference is the own level minus the target's: a level 50 role against a level 40 target
  // looks up 10, the reverse looks up -10.
  const int32_t ratio = TransportConf::Instance().GetValueByDeltaLvl(g, myLvl - targ.lvl());
  int32_t award = 0;
  for (const Def::Counter& c : targ.counter())
    if (c.type() == TransportUtil::COUNTER_ESCORT_AWARD) award = c.num();
  const Config::ItemMall::Item* cart = nullptr;
  // cart points into rows, so this local vector has to live until the last use of cart.
  const std::vector<Config::ItemMall::Item> rows = fnMainShopItems ? fnMainShopItems() : std::vector<Config::ItemMall::Item>{};
  for (const auto& row : rows)
    if (row.mall() == TransportUtil::MALL_FIX_INVISIBLE && row.idx() == g) {
      cart = &row;
      break;
    }
  if (!cart) return LogMgr::Log(LogMgr::LOG_FUNCTION, "No shopitem found");
  lstLoot.clear();
  for (const ItemIdxNumPair& p : ItemGroupConfMgr::Instance().GetItemsForGroup(cart->idx())) {
    // Items whose count comes to 0 are dropped, so the preview has no empty cells for them.
    const int64_t n = TransportConf::RobbedCount(ratio, award, p.num);
    if (n > 0) lstLoot.emplace_back(p.idx, int32_t(n));
  }
  if (UIList* list = uilstItems.Get()) {
    list->Duplicate(int(lstLoot.size()));
    for (size_t i = 0; i < lstLoot.size(); ++i)
      if (auto* cell = dynamic_cast<UIItemButton*>(list->At(int(i))))
        cell->ShowItemContent(Item::CreateTempItem(lstLoot[i].idx, lstLoot[i].num));
  }
  if (UIGrid* gr = grItems.Get()) gr->Reposition();
  nReputationMul = TransportUtil::ReputationMulTenThousandths(
      TransportUtil::GetReputationMul(myLvl, targ.lvl(), targ.combat()));
  // With a multiplier of 15000 and a base of 1000 the label reads 15000 * 1000 / 10000 = "+1500";
  // the product is taken in 64 bits so that it cannot overflow 32.
  const int64_t base = CounterConf::Instance().GetCounterValue(TransportUtil::CONST_ESCORT_INFAMY_BASE, 1000);
  FormKit::SetText(txtReputation, "+" + std::to_string(int64_t{nReputationMul} * base / 10000));
}

void UIRobbery::OnBtnOK() {
  const Def::Event* rec =
      plTarget.id() ? EventMgr::Instance().GetEvent(TransportUtil::EVENT_OPER_ESCORT, plTarget.id(), 0) : nullptr;
  const char* refusal = nullptr;
  // Only the first reason that applies is shown. arg_b is a server time before which the cart
  // counts as being robbed. num is held against the limit: with a limit of 1, a cart at 0 passes
  // and one at 1 is refused.
  if (!rec)
    refusal = "无法获取玩家";
  else if (rec->status() == 1)
    refusal = "该玩家的状态无法被劫镖";
  else if (GameTime::CurServerTime() < rec->arg_b())
    refusal = "该镖正在被劫";
  else if (rec->num() >= CounterConf::Instance().GetCounterValue(TransportUtil::CONST_ESCORT_TIMES_ROB, 1))
    refusal = "该物资被劫得太惨了，放过他吧……";
  if (refusal) {
    RobLog(std::string("refused: ") + refusal);
    HUDInfo::ShowErrorMsg(refusal);
    return;
  }
  const MainRole* me = PlayerManager::CurMainRole();
  // Worked out afresh, since the role's own level may have changed after the preview was filled.
  nReputationMul = TransportUtil::ReputationMulTenThousandths(
      TransportUtil::GetReputationMul(me ? me->mRoleInfo.lvl() : 0, plTarget.lvl(), plTarget.combat()));
  SendMsg(nReputationMul, TransportUtil::EVENT_OPER_ESCORT_ROB);
  OnClose();
}

// The first parameter travels as arg_a; OnBtnOK passes the reputation multiplier in it.
void UIRobbery::SendMsg(int32_t counterType, int32_t eventType) {
  NetworkManager* net = NetworkManager::Cur();
  if (!net || !plTarget.id()) return;
  Msg::SetEvent::Req req;
  req.set_evt(eventType);
  req.set_role(plTarget.id());
  req.set_arg_a(counterType);
  net->SendPack("Msg.SetEvent.Req", req);
  RobLog("sent event " + std::to_string(eventType) + " on role " + std::to_string(plTarget.id()) + " with " + std::to_string(counterType));
}

void UIRobbery::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

bool UIRobbery::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnBtnOK") OnBtnOK();
  else if (name == "OnBtnCancel") OnBtnCancel();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
