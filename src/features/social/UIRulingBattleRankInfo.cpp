/*
 * Fills one ranking row: it finds the role's own name for the row's kind, compares it with the
 * given one to choose colours and bar, then writes place, name and value.
 */
#include "features/social/UIRulingBattleRankInfo.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "data/GameLang.h"
#include "features/social/GuildManager.h"

void UIRulingBattleRankInfo::_ShowRankNum(int32_t rank) {
  // Both widgets are written for any rank, so a refilled row keeps no old place: rank 2 gives
  // medal "2" and an empty label, rank 7 an empty sprite name and label "7".
  if (widgets::Sprite* medal = picRank3.Get()) medal->SetSpriteName(rank <= 3 ? std::to_string(rank) : "");
  if (widgets::Label* place = txtRank.Get()) place->SetText(rank > 3 ? std::to_string(rank) : "");
}

void UIRulingBattleRankInfo::ShowGuildDungeonInfo(int32_t index, const std::string& name, int32_t value, int32_t type) {
  std::string own;
  if (type == 1) {
    if (const MainRole* me = PlayerManager::CurMainRole()) own = me->mRoleInfo.name();
    if (widgets::Label* l = txtDamage.Get()) l->SetText(GameLang::GetText(1138));
  } else if (type == 0) {
    const GuildManager* guilds = GuildManager::Cur();
    if (const Def::Guild* g = guilds ? guilds->CurGuild() : nullptr) own = g->name();
    if (widgets::Label* l = txtDamage.Get()) l->SetText(GameLang::GetText(1140));
  }
  // Ownership is decided by exact name, not by id.
  const bool mine = name == own;
  for (widgets::Label* l : {txtName.Get(), txtPoint.Get(), txtDamage.Get()})
    if (l) l->SetColor(mine ? kOwnColor : kOtherNameColor);
  if (widgets::Sprite* bar = picDamage.Get()) bar->SetSpriteName(mine ? "Ui/xiaBG" : "Ui/zs_huibaidi");
  _ShowRankNum(index);
  if (widgets::Label* l = txtName.Get()) l->SetText(name);
  if (widgets::Label* l = txtPoint.Get()) l->SetText(std::to_string(value));
}
