/*
 * Spawns and removes player characters on top of the base spawner and keeps m_MainRole, a plain
 * pointer into the owning list mSpawneActors, in step with that list. Spawn leaves finding or
 * creating the character to the base class, then hands the record's items to its skills or
 * equipment. SpawnMainRole bypasses that path and appends the main role itself.
 */
#include "actor/PlayerManager.h"

#include <algorithm>

#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "item/EquipItem.h"
#include "platform/engine/GameObject.h"

PlayerManager::~PlayerManager() { m_MainRole = nullptr; }

PlayerMain* PlayerManager::CurMainRoleComponent() {
  MainRole* me = CurMainRole();
  return me ? me->PlayerComponent() : nullptr;
}

void PlayerManager::RemovePlayer(int64_t playerId) {
  // Cleared before the character is detached, because m_MainRole does not own the object and would
  // be left dangling.
  if (m_MainRole && m_MainRole->i64ID() == playerId) m_MainRole = nullptr;
  Player* pl = GetPlayer(playerId);
  if (!pl) return;
  pl->Release(false);
  _Retire(_Detach(playerId));
  _Sort();
}

void PlayerManager::RemoveAllPlayer() {
  m_MainRole = nullptr;
  ActorSpawner::RemoveAllPlayer();
}

void PlayerManager::RemoveAllPlayerExceptMainRole() {
  std::unique_ptr<Player> keep;
  for (auto& p : mSpawneActors) {
    // Moving the owner out of the list lets clear() destroy the others while the main role object,
    // and so m_MainRole, stays valid.
    if (p.get() == m_MainRole) keep = std::move(p);
    else p->Release(false);
  }
  mSpawneActors.clear();
  if (keep) mSpawneActors.push_back(std::move(keep));
}

std::vector<Player*> PlayerManager::GetAllPlayerExceptMainRole() const {
  std::vector<Player*> out;
  for (const auto& p : mSpawneActors)
    if (p.get() != m_MainRole) out.push_back(p.get());
  return out;
}

Player* PlayerManager::Spawn(const Def::Role& role, GameMode* mode) {
  const int limit = fnMaxNonNPCPlayerNum ? fnMaxNonNPCPlayerNum() : 9999;
  // Tested before the base spawn: with a limit of 20 and a count of 20, a record whose id is
  // already listed also gets null.
  if (GetPlayerCount() >= limit) return nullptr;
  Player* pl = ActorSpawner::Spawn(role, mode);
  if (!pl) return nullptr;
  for (const Def::Item& rec : role.item()) {
    if (rec.field() == 0) continue;
    ItemPtr it = Item::ParsePB(rec);
    if (!it) continue;
    // Items that are neither skills nor equipment are passed over.
    if (std::dynamic_pointer_cast<SkillItem>(it)) {
      if (pl->mSkills) pl->mSkills->AddUpdate(it, false);
    } else if (std::dynamic_pointer_cast<EquipItem>(it)) {
      if (pl->mEquipList) pl->mEquipList->AddUpdateItem(it, false);
    }
  }
  if (fnIsTownMode && fnIsTownMode(mode)) pl->mParamEx.bShowRide = true;
  return pl;
}

MainRole* PlayerManager::SpawnMainRole(const Def::Role& role) {
  if (m_MainRole) {
    m_MainRole->SetRoleInfo(role);
    return m_MainRole;
  }
  auto p = std::make_unique<MainRole>(role, fnCurMode ? fnCurMode() : nullptr);
  p->mParamEx.bShowRide = true;
  m_MainRole = p.get();
  mSpawneActors.push_back(std::move(p));
  return m_MainRole;
}

void PlayerManager::OnSceneComplete() {
  if (fnCheckEnvironment) fnCheckEnvironment();
  for (auto& p : mSpawneActors) p->SetDirty();
}
