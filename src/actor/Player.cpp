#include "actor/Player.h"

#include <algorithm>

void Player::SetRoleInfoPub(const Def::Role& role) {
  if (role.has_attr()) *mRoleInfo.mutable_attr() = role.attr();
  if (role.lvl() != 0) mRoleInfo.set_lvl(role.lvl());
  if (!mRoleInfo.has_pos() && role.has_pos()) *mRoleInfo.mutable_pos() = role.pos();
  if (role.combat() > 0) mRoleInfo.set_combat(role.combat());
  if (!role.name().empty()) mRoleInfo.set_name(role.name());
  mRoleInfo.set_vip(role.vip());
}

const Def::Counter* Player::GetCounter(int32_t nCounterType) const {
  for (const Def::Counter& c : mRoleInfo.counter())
    if (c.type() == nCounterType) return &c;
  return nullptr;
}

int32_t Player::GetCounterNum(int32_t nCounterType, int32_t nDefaultNum) const {
  const Def::Counter* c = GetCounter(nCounterType);
  return c ? c->num() : nDefaultNum;
}

void Player::UpdateCounter(const Def::Counter& cnt) {
  auto* list = mRoleInfo.mutable_counter();
  for (int i = 0; i < list->size(); ++i) {
    if (list->Get(i).type() == cnt.type()) {
      list->erase(list->begin() + i);
      break;
    }
  }
  *list->Add() = cnt;
}

void MainRole::UpdateRoleAttr(int32_t nCombat, const Def::RoleAttr& attr, const std::vector<Def::RoleAttr>& attr_solo) {
  mRoleInfo.set_combat(nCombat);
  *mRoleInfo.mutable_attr() = attr;
  mRoleInfo.clear_attr_solo();
  for (const Def::RoleAttr& a : attr_solo) *mRoleInfo.add_attr_solo() = a;
}
