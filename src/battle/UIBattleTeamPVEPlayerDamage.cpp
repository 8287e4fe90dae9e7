/*
 * Builds a ranked damage panel and its rows. FillPanel collects the fighters, sums and sorts their
 * damage, then sizes the list and gives each row its fighter, the total and a place counted from
 * 1. ShowPlayer draws these and stores the handle that a later button press resolves again. The
 * row and the returned text both use ShareText, so their figures agree.
 */
#include "battle/UIBattleTeamPVEPlayerDamage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "battle/BattleStatistic.h"
#include "battle/UIBattleWin.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"

namespace {
bool TeamDamageIsMe(const Player* pl) {
  const MainRole* me = PlayerManager::CurMainRole();
  return me && pl && pl->i64ID() == me->i64ID();
}
}  // namespace

void UIBattleTeamPVEPlayerDamage::RegisterFields(engine::ComponentTypeBuilder<UIBattleTeamPVEPlayerDamage>& b) {
  b.Field("picBG", &UIBattleTeamPVEPlayerDamage::picBG)
      .Field("txtName", &UIBattleTeamPVEPlayerDamage::txtName)
      .Field("txtDam", &UIBattleTeamPVEPlayerDamage::txtDam)
      .Field("btnAddFriend", &UIBattleTeamPVEPlayerDamage::btnAddFriend);
}

std::string UIBattleTeamPVEPlayerDamage::ShareText(float fDamage, float fTotalDam) {
  // The negated comparisons also catch NaN, which a plain <= 0 test would let through to the cast.
  if (!(fTotalDam > 0) || !(fDamage > 0)) return "0%";
  // Each row rounds alone, so three equal shares read 33% each and add up to 99%.
  return std::to_string(int64_t(std::nearbyint(double(fDamage) / double(fTotalDam) * 100.0))) + "%";
}

void UIBattleTeamPVEPlayerDamage::ShowPlayer(Player* pl, float fTotalDam, int32_t nRank) {
  // Set before the early return, so a reused row given no player drops its former fighter; its
  // labels stay as they were.
  mPlayer = pl ? pl->PlayerComponent() : nullptr;
  if (!pl || !pl->PlayerComponent()) return;
  if (widgets::Sprite* bg = picBG.Get()) bg->SetSpriteName("world" + std::to_string(nRank));
  if (widgets::Label* n = txtName.Get()) n->SetText(pl->mRoleInfo.name());
  const float dam = pl->mStatistics ? pl->mStatistics->m_fDamage : 0.0f;
  if (widgets::Label* d = txtDam.Get()) d->SetText(ShareText(dam, fTotalDam));
  // Any friend record hides the button, whatever its status; without the lookup hook everyone but
  // the main role counts as a stranger.
  const bool stranger = !TeamDamageIsMe(pl) && !(fnFriendStatus && fnFriendStatus(pl->i64ID()));
  FormKit::Show(btnAddFriend, stranger);
}

void UIBattleTeamPVEPlayerDamage::OnBtnAddFriend() {
  const PlayerMain* pm = mPlayer.Get();
  const Player* pl = pm ? pm->mOwner : nullptr;
  if (!pl || TeamDamageIsMe(pl)) return;
  // Asked again at the press, as the status may have changed since the row was drawn; only 1 stops
  // the request.
  const std::optional<int32_t> status = fnFriendStatus ? fnFriendStatus(pl->i64ID()) : std::nullopt;
  if (status && *status == 1) return;
  if (fnReqAddNewFriend) fnReqAddNewFriend(pl->i64ID(), pl->mRoleInfo.name());
}

bool UIBattleTeamPVEPlayerDamage::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnBtnAddFriend") return false;
  OnBtnAddFriend();
  return true;
}

std::string UIBattleTeamPVEPlayerDamage::FillPanel(UIList* list, UIGrid* grid) {
  PlayerManager* players = PlayerManager::Cur();
  if (!list || !players) return "";
  std::vector<Player*> fighters;
  float total = 0;
  for (int32_t i = 0; i < players->GetPlayerCount(); ++i) {
    Player* p = players->GetPlayerByIndex(i);
    // The sort and the log text below read mStatistics unchecked, so fighters without it must be
    // dropped here.
    if (!p || !p->PlayerComponent() || !p->mStatistics) continue;
    fighters.push_back(p);
    total += p->mStatistics->m_fDamage;
  }
  std::stable_sort(fighters.begin(), fighters.end(),
                   [](const Player* a, const Player* b) { return a->mStatistics->m_fDamage > b->mStatistics->m_fDamage; });
  list->Duplicate(int(fighters.size()));
  std::string shown;
  for (size_t i = 0; i < fighters.size(); ++i) {
    auto* row = dynamic_cast<UIBattleTeamPVEPlayerDamage*>(list->At(int(i)));
    if (!row) continue;
    row->ShowPlayer(fighters[i], total, int32_t(i) + 1);
    shown += (shown.empty() ? "" : ", ") + fighters[i]->mRoleInfo.name() + " " +
             ShareText(fighters[i]->mStatistics->m_fDamage, total);
  }
  if (grid) grid->Reposition();
  return shown;
}
