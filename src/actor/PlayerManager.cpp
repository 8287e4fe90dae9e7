#include "actor/PlayerManager.h"

#include <algorithm>

Player* PlayerManager::GetPlayer(int64_t lID) const {
  for (const auto& p : mPlayers)
    if (p->i64ID() == lID) return p.get();
  return nullptr;
}

Player* PlayerManager::GetPlayerByIndex(int i) const {
  return i >= 0 && i < GetPlayerCount() ? mPlayers[size_t(i)].get() : nullptr;
}

void PlayerManager::RemovePlayer(int64_t playerId) {
  auto it = std::find_if(mPlayers.begin(), mPlayers.end(), [&](const auto& p) { return p->i64ID() == playerId; });
  if (it == mPlayers.end()) return;
  if (it->get() == m_MainRole) m_MainRole = nullptr;
  mPlayers.erase(it);
}

void PlayerManager::RemoveAllPlayer() {
  m_MainRole = nullptr;
  mPlayers.clear();
}

void PlayerManager::RemoveAllPlayerExceptMainRole() {
  std::erase_if(mPlayers, [&](const auto& p) { return p.get() != m_MainRole; });
}

Player* PlayerManager::Spawn(const Def::Role& role, GameMode* mode) {
  auto p = std::make_unique<Player>(role);
  p->mParentMode = mode;
  mPlayers.push_back(std::move(p));
  return mPlayers.back().get();
}

MainRole* PlayerManager::SpawnMainRole(const Def::Role& role) {
  auto p = std::make_unique<MainRole>(role);
  m_MainRole = p.get();
  mPlayers.push_back(std::move(p));
  return m_MainRole;
}
