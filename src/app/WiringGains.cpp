// The hooks of the gain notices, the award popup, the tips and the hub's gained-item routing.
#include "actor/MainRoleNotifier.h"
#include "app/Wiring.h"
#include "battle/Battle.h"
#include "data/GameLang.h"
#include "features/quest/RankRewConfMgr.h"
#include "features/quest/SysTimerConf.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "item/Item.h"
#include "item/ItemOPNotifier.h"
#include "item/UIGainAwards.h"
#include "item/UIHUDGainIcon.h"
#include "item/UIMessageTipReward.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyGainItemProc.h"
#include "platform/widgets/Button.h"
#include "ui/HUDInfo.h"
#include "ui/UIBEGain.h"

namespace {
// The notice layer's ear on the main role: a rise of its combat power shows on the HUD.
class HUDInfoRoleListener : public MainRoleNotifier::Listener {
 public:
  // The attribute sets are ignored and both power values are passed on unfiltered, so a fall
  // reaches HUDInfo as well as a rise.
  void OnAttrChanged(const Def::RoleAttr&, const Def::RoleAttr&, int32_t nOldCombat, int32_t nCombat) override {
    HUDInfo::Instance().OnAttrChanged(nOldCombat, nCombat);
  }
};
// One static listener serves the whole run, so the address given to the notifier stays valid and
// each HUD refresh passes the same one.
HUDInfoRoleListener& GainsRoleListener() {
  static HUDInfoRoleListener l;
  return l;
}
}  // namespace

void WireGains() {
  HUDInfo::fnOnUIRefresh = [] { MainRoleNotifier::Instance().AddListener(&GainsRoleListener()); };
  HUDInfo::fnShowGainList = [](engine::GameObject* goHud, const std::vector<ItemIdxNumPair>& list) {
    // Gains are not listed on the HUD while a battle is current. The HUD object itself is used
    // unchecked, so callers must pass one that is not null.
    if (Battle::Cur()) return;
    if (auto* row = goHud->GetComponent<UIHUDGainIcon>()) row->ShowGainList(list);
  };
  UIBEGain::fnPlayEffect = [](engine::GameObject* goEff) {
    if (auto* spawn = goEff->GetComponent<UIEffectObjSpawn>()) spawn->PlayEffect();
  };
  ItemOPNotifier::Instance().AddListener(&UIGainAwards::SlotListener());
  UIGainAwards::fnInvokeEquipForm = [](const std::string& sType) {
    UILobby* hub = Lobby::UI();
    if (!hub) return;
    // The forms are hidden first, since doing it after the invoke would hide the new form too.
    hub->HideAllForms();
    // Only the exact string "dress" opens the decoration form; any other type, an empty one
    // included, opens the other form.
    if (sType == "dress") hub->InvokeUIEquipDecorate();
    else hub->InvokeUIEquipWind();
  };
  UILobby::fnOnGainItems = [](UILobby* hub, const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) {
    UILobbyGainItemProc::OnGainItems(hub, lstDelta, oper);
  };
  UILobby::fnHideGainAwards = [] {
    // An award popup that is already inactive is left alone, so SetActive is called only on a real
    // change.
    if (UIGainAwards* ga = UIGainAwards::Cur(); ga && ga->gameObject()->activeSelf()) ga->gameObject()->SetActive(false);
  };
  // The domination battle's reward tip: the first rank's three rewards and the time to its start.
  UILobby::fnShowDomanationReward = [] {
    std::vector<ItemPtr> items;
    // If the row is missing the list stays empty and the tip is still shown. Otherwise the items
    // keep the order a, b, c, one of each, and an index that yields no item is skipped, so the tip
    // carries between 0 and 3 items.
    if (const RankRewConfMgr::Row row = RankRewConfMgr::Instance().GetRankRew(10, 1))
      for (int32_t idx : {row->idx_a(), row->idx_b(), row->idx_c()})
        if (ItemPtr it = Item::CreateTempItem(idx, 1)) items.push_back(std::move(it));
    UIMessageTipReward::ShowMessageTip(GameLang::GetText(746), items, true,
                                       SysTimerConf::Instance().GetDetailTimeBeforeDomanationStart());
    // Looked up after ShowMessageTip, so that a tip created by that call is found. The rank button
    // is switched on here because the general tip call has no argument for it.
    if (UIMessageTipReward* tip = UIMessageTipReward::Cur())
      if (widgets::Button* rank = tip->btnRank.Get()) rank->gameObject()->SetActive(true);
  };
}
