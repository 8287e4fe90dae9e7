/*
 * Keeps one card per role id in two structures that must stay in step: lstRoleTips holds the
 * cards, mapPos the position of each id. _Put is the only writer of both and never removes a card,
 * so stored positions stay valid.
 */
#include "actor/RoleTipRequestMgr.h"

#include "actor/RoleUtils.h"

void RoleTipRequestMgr::_Put(RoleTipPtr tip) {
  // The size before the append is the position a new card will get. A known id keeps its old
  // position and only the card there is swapped.
  auto [it, added] = mapPos.try_emplace(tip->id(), lstRoleTips.size());
  if (added) lstRoleTips.push_back(std::move(tip));
  else lstRoleTips[it->second] = std::move(tip);
}

void RoleTipRequestMgr::RecvRoleTip(const Def::RoleTip& roleTip) {
  // During this call GetRoleInfo still gives the former card, or null for a new role.
  lstListener.Notify([&](Listener& l) { l.OnRecvRoleTip(roleTip); });
  _Put(std::make_shared<const Def::RoleTip>(roleTip));
}

RoleTipRequestMgr::RoleTipPtr RoleTipRequestMgr::GetRoleInfo(int64_t id) const {
  auto it = mapPos.find(id);
  return it == mapPos.end() ? nullptr : lstRoleTips[it->second];
}

void RoleTipRequestMgr::RecvRoleInfo(const Def::Role& role) {
  Def::RoleTip tip = RoleUtils::RoleToRoleTip(role);
  tip.set_flower(0);
  for (const Def::Counter& c : role.counter())
    if (c.type() == COUNTER_ITEM_FLOWER) {
      tip.set_flower(c.num());
      // The first counter of this type decides; without one the count stays 0.
      break;
    }
  _Put(std::make_shared<const Def::RoleTip>(std::move(tip)));
}

RoleTipRequestMgr::RoleTipPtr RoleTipRequestMgr::UpdateRoleTip(const Def::RoleTip& roleTip) {
  if (RoleTipPtr cached = GetRoleInfo(roleTip.id())) return cached;
  auto tip = std::make_shared<const Def::RoleTip>(roleTip);
  _Put(tip);
  return tip;
}

RoleTipRequestMgr::RoleTipPtr RoleTipRequestMgr::UpdateRoleTipByRole(const Def::Role& role) const {
  if (RoleTipPtr cached = GetRoleInfo(role.id())) return cached;
  auto tip = std::make_shared<Def::RoleTip>();
  tip->set_id(role.id());
  tip->set_name(role.name());
  tip->set_cls(role.cls());
  tip->set_combat(role.combat());
  return tip;
}
