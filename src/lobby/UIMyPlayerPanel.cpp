/*
 * Draws the main role's summary in the hub and keeps it current. Start draws once and then joins
 * the bag, the role notifier and the set-event notifier; the notices that matter all lead back to
 * _RefreshBaseUI, which redraws every widget from current data. There is no partial update, so a
 * new value needs only a line there and a notice that triggers it.
 */
#include "lobby/UIMyPlayerPanel.h"

#include <algorithm>
#include <string>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/tables/RoleExpConf.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

void UIMyPlayerPanel::Start() {
  _RefreshBaseUI();
  mLifelong.Join(&ItemPackage::Cur, this);
  mLifelong.JoinInstance<MainRoleNotifier>(this);
  mLifelong.JoinInstance<SetEventNotifier>(this);
}

void UIMyPlayerPanel::OnDestroy() {
  // Ends all the joins made in Start, so that no notifier calls a panel that is gone.
  mLifelong.LeaveAll();
}

// With lo 1000 and hi 1500, exp 1200 gives 200 / 500 = 0.4, while 900 is clamped to 0 and 1700 to
// 1.
float UIMyPlayerPanel::ExpFill(int64_t exp, int64_t lo, int64_t hi) {
  if (hi <= lo) return exp >= hi ? 1.f : 0.f;
  // The conversion to double comes before the division; in integers any fraction below one would
  // become 0.
  const double f = double(exp - lo) / double(hi - lo);
  return float(std::clamp(f, 0.0, 1.0));
}

void UIMyPlayerPanel::_RefreshBaseUI() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  const Def::Role& role = me->mRoleInfo;
  if (widgets::Sprite* face = picFace.Get()) face->SetSpriteName(RoleInfoMgr::Instance().GetRoleFacePic(role.cls()));
  if (widgets::Label* l = txtName.Get()) l->SetText(role.name());
  if (widgets::Label* l = txtLv.Get()) l->SetText(std::to_string(role.lvl()));

  const CounterConf& counters = CounterConf::Instance();
  const bool hasMax = counters.GetCounterConf(CONST_MAX_ROLE_LEVEL) != nullptr;
  // A missing maximum-level entry yields 0, which atMax reads as no maximum: the badge stays
  // hidden and the bar shows real progress.
  const int32_t maxLvl = hasMax ? counters.GetCounterValue(CONST_MAX_ROLE_LEVEL, 0) : 0;
  const bool atMax = maxLvl != 0 && role.lvl() >= maxLvl;
  if (widgets::Sprite* badge = picMaxLvl.Get()) badge->gameObject()->SetActive(atMax);

  if (widgets::Label* l = txtBattleEF.Get()) l->SetText(std::to_string(role.combat()));
  if (widgets::Label* l = txtVIP.Get()) l->SetText(TextFormat::FormatData("{0}", role.vip()));

  if (widgets::Sprite* bar = picExp.Get()) {
    const ItemPackage* bag = ItemPackage::Cur();
    const int64_t exp = bag ? bag->GetItemNum(ITEM_EXP) : 0;
    const RoleExpConf& conf = RoleExpConf::Instance();
    // At the maximum level the bar is full whatever the experience. Otherwise a role of level 10
    // is measured between the table's values for levels 9 and 10, and a missing bag counts as 0
    // experience.
    bar->SetFillAmount(atMax ? 1.f
                             : ExpFill(exp, conf.GetMaxExpByLevel(role.lvl() - 1), conf.GetMaxExpByLevel(role.lvl())));
  }
}

void UIMyPlayerPanel::ShowVipPanel() {
  // Without a hub the request is dropped silently.
  if (UILobby* hub = Lobby::UI()) hub->InvokeUIChargePanel("ShowVipPanel");
}

bool UIMyPlayerPanel::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "ShowVipPanel") return false;
  ShowVipPanel();
  return true;
}

void UIMyPlayerPanel::RegisterFields(engine::ComponentTypeBuilder<UIMyPlayerPanel>& b) {
  b.Field("picFace", &UIMyPlayerPanel::picFace)
      .Field("txtName", &UIMyPlayerPanel::txtName)
      .Field("txtLv", &UIMyPlayerPanel::txtLv)
      .Field("txtBattleEF", &UIMyPlayerPanel::txtBattleEF)
      .Field("txtVIP", &UIMyPlayerPanel::txtVIP)
      .Field("picExp", &UIMyPlayerPanel::picExp)
      .Field("picMaxLvl", &UIMyPlayerPanel::picMaxLvl);
}
