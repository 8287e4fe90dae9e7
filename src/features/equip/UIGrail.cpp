/*
 * Turns the random attributes of a worn grail into coloured percentages. ShowGrail records a
 * player id and draws; _SetGrailColor resolves that id anew, finds the item, looks up each
 * attribute's value for its level and writes tint and text to the matching widgets. Between
 * OnEnable and OnDisable a successful upgrade message runs the same drawing again.
 */
#include "features/equip/UIGrail.h"

#include <cstdio>

#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "item/EquipItemProMgr.h"
#include "item/EquipmentList.h"
#include "item/PlayerItemUtils.h"
#include "platform/engine/GameObject.h"

void UIGrail::RegisterFields(engine::ComponentTypeBuilder<UIGrail>& b) {
  b.Field("picHp", &UIGrail::picHp)
      .Field("picAttack", &UIGrail::picAttack)
      .Field("picDefense", &UIGrail::picDefense)
      .Field("txtHp", &UIGrail::txtHp)
      .Field("txtAttack", &UIGrail::txtAttack)
      .Field("txtDefense", &UIGrail::txtDefense);
}

void UIGrail::OnEnable() {
  // A subscription still held means there is nothing to join, so enabling twice does not register
  // the listener twice.
  if (!mWhileEnabled.Empty()) return;
  mWhileEnabled.JoinInstance<ItemOPNotifier>(this);
}

void UIGrail::OnDisable() {
  mWhileEnabled.LeaveAll();
}

Player* UIGrail::mPlayer() const {
  // Id 0 means no player was shown yet. The main role is tried first, then the player manager.
  if (nPlayerId == 0) return nullptr;
  MainRole* me = PlayerManager::CurMainRole();
  if (me && me->i64ID() == nPlayerId) return me;
  PlayerManager* players = PlayerManager::Cur();
  return players ? players->GetPlayer(nPlayerId) : nullptr;
}

void UIGrail::ShowGrail(Player* role) {
  if (!role) role = PlayerManager::CurMainRole();
  if (!role) return;
  nPlayerId = role->i64ID();
  _SetGrailColor();
}

// Each limit belongs to the higher tier: 1199 gives 1 and 1200 gives 2. Negative values give 0.
int UIGrail::Tier(int32_t value) {
  if (value < 600) return 0;
  if (value < 1200) return 1;
  if (value < 1800) return 2;
  if (value < 2400) return 3;
  return 4;
}

std::string UIGrail::Percent(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", value);
  return buf;
}

engine::Color UIGrail::_ValueToColor(int32_t value) const {
  // The array order must follow Tier, whose result 0 to 4 is used as the index unchecked.
  const engine::Color tiers[] = {cWhite, cGreen, cBlue, cPurple, cOrange};
  return tiers[Tier(value)];
}

// The first entry of the wanted type is returned, and a missing item, group, level row or type
// gives 0, which is drawn as "+0%" in the lowest tier's colour.
int32_t UIGrail::_GetAttrByAttrType(const Item* grail, int32_t type, int32_t lvl) {
  if (!grail || !grail->pro) return 0;
  const auto* group = EquipItemProMgr::Instance().GetEqAttrGroup(grail->pro->attr_idx());
  if (!group) return 0;
  const EquipItemProMgr::AttrPtr row = group->GetAttrForLvl(lvl);
  if (!row) return 0;
  for (const EquipItemAttrValue& v : PlayerItemUtils::GetAttrValueList(row.get()))
    if (v.t == type) return v.v;
  return 0;
}

void UIGrail::_SetGrailColor() {
  Player* pl = mPlayer();
  if (!pl || !pl->mEquipList) return;
  const ItemPtr grail = pl->mEquipList->GetEquipByField(kFieldGrail);
  if (!grail || !grail->pro || grail->src.rnd_attr().item_size() == 0) return;
  for (const Def::ItemAttr& a : grail->src.rnd_attr().item()) {
    const int32_t value = _GetAttrByAttrType(grail.get(), a.type(), a.lvl());
    const engine::Color colour = _ValueToColor(value);
    widgets::Sprite* pic = nullptr;
    widgets::Label* txt = nullptr;
    if (a.type() == 3) {
      pic = picDefense.Get();
      txt = txtDefense.Get();
    } else if (a.type() == 2) {
      pic = picAttack.Get();
      txt = txtAttack.Get();
    } else if (a.type() == 1) {
      pic = picHp.Get();
      txt = txtHp.Get();
    } else {
      // Types other than 1 (hp), 2 (attack) and 3 (defence) have no widgets here.
      continue;
    }
    if (pic) pic->SetColor(colour);
    if (txt) {
      txt->SetColor(colour);
      // The cast keeps the fraction: 1250 becomes 12.5 and reads "+12.5%", in the blue of tier 2.
      txt->SetText("+" + Percent(static_cast<double>(value) / nTen) + "%");
    }
  }
}

void UIGrail::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (res.code() == 0 && res.oper() == kEventGrailUpgrade) _SetGrailColor();
}
