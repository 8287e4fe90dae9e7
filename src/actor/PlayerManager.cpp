#include "actor/PlayerManager.h"

#include <algorithm>

#include "actor/PlayerMain.h"
#include "item/EquipItem.h"
#include "platform/engine/GameObject.h"

PlayerManager::~PlayerManager() {
  m_MainRole = nullptr;
  for (auto& p : mSpawneActors) p->Release(false);
}

Player* PlayerManager::GetPlayer(int64_t lID) const {
  for (const auto& p : mSpawneActors)
    if (p->i64ID() == lID) return p.get();
  return nullptr;
}

Player* PlayerManager::GetPlayerByIndex(int i) const {
  return i >= 0 && i < GetPlayerCount() ? mSpawneActors[size_t(i)].get() : nullptr;
}

int PlayerManager::GetActivePlayerCount() const {
  int n = 0;
  for (const auto& p : mSpawneActors)
    if (engine::GameObject* go = p->PlayerGO(); go && go->activeInHierarchy()) ++n;
  return n;
}

void PlayerManager::_Sort() {
  if (!bEnableIDSort) return;
  std::stable_sort(mSpawneActors.begin(), mSpawneActors.end(),
                   [](const auto& a, const auto& b) { return a->i64ID() < b->i64ID(); });
}

void PlayerManager::RemovePlayer(int64_t playerId) {
  auto it = std::find_if(mSpawneActors.begin(), mSpawneActors.end(), [&](const auto& p) { return p->i64ID() == playerId; });
  if (it == mSpawneActors.end()) return;
  if (it->get() == m_MainRole) m_MainRole = nullptr;
  (*it)->Release(false);
  mSpawneActors.erase(it);
  _Sort();
}

void PlayerManager::RemoveAllPlayer() {
  m_MainRole = nullptr;
  for (auto& p : mSpawneActors) p->Release(false);
  mSpawneActors.clear();
}

void PlayerManager::RemoveAllPlayerExceptMainRole() {
  std::unique_ptr<Player> keep;
  for (auto& p : mSpawneActors) {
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
  if (GetPlayerCount() >= limit) return nullptr;
  Player* pl = GetPlayer(role.id());
  if (!pl) {
    mSpawneActors.push_back(std::make_unique<Player>(role, mode));
    pl = mSpawneActors.back().get();
    _Sort();
  }
  for (const Def::Item& rec : role.item()) {
    if (rec.field() == 0) continue;
    ItemPtr it = Item::ParsePB(rec);
    if (!it) continue;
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
  for (auto& p : mSpawneActors) p->SetDirty();
}

void PlayerManager::Update(float dt) {
  // A character may leave while another is stepped: walk a snapshot of the list.
  std::vector<Player*> snapshot;
  for (auto& p : mSpawneActors) snapshot.push_back(p.get());
  for (Player* p : snapshot)
    if (GetPlayer(p->i64ID()) == p && !p->bRemoveFromMainLogic) p->Update(dt);
  std::vector<int64_t> leaving;
  for (auto& p : mSpawneActors)
    if (p->bRemoveFromMainLogic) leaving.push_back(p->i64ID());
  for (int64_t id : leaving) RemovePlayer(id);
}

void PlayerManager::LateUpdate() {
  for (auto& p : mSpawneActors)
    if (!p->bRemoveFromMainLogic) p->OnLateUpdate();
}
