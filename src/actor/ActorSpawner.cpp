/*
 * Owns the characters of a scene in one list and drives them through each frame. Update steps them
 * and then removes those flagged with bRemoveFromMainLogic, while OnLateUpdate runs their late
 * step and destroys what mRetired holds. Lookups by id are linear searches over the same list,
 * which is kept in id order when bEnableIDSort is set.
 */
#include "actor/ActorSpawner.h"

#include <algorithm>

#include "actor/PlayerMain.h"
#include "scene/GameScene.h"

namespace {
// The current mode's scene; a harness without modes (no scene hook) steps always.
bool _ModeHasScene() { return !GameScene::CurScene || GameScene::CurScene() != nullptr; }
}  // namespace

// nIndex is the next slot to read, so with two characters the calls yield slot 0, slot 1, then
// false with mCur null.
bool ActorSpawner::Enumerator::MoveNext() {
  if (!mOwner || nIndex >= mOwner->mSpawneActors.size()) {
    mCur = nullptr;
    return false;
  }
  mCur = mOwner->mSpawneActors[nIndex++].get();
  return true;
}

ActorSpawner::~ActorSpawner() {
  for (auto& p : mSpawneActors) p->Release(false);
}

Player* ActorSpawner::Spawn(const Def::Role& role, GameMode* mode) {
  // An id already in the list returns the existing character, and the role and mode passed in are
  // ignored.
  if (Player* known = GetPlayer(role.id())) return known;
  mSpawneActors.push_back(std::make_unique<Player>(role, mode));
  // Taken before the sort, which moves only the owning pointers, so this address stays valid.
  Player* pl = mSpawneActors.back().get();
  _Sort();
  return pl;
}

void ActorSpawner::_Sort() {
  if (!bEnableIDSort) return;
  // With ids 5 and 9 present, spawning 7 gives 5, 7, 9; without the sort the order stays 5, 9, 7.
  std::stable_sort(mSpawneActors.begin(), mSpawneActors.end(),
                   [](const auto& a, const auto& b) { return a->i64ID() < b->i64ID(); });
}

std::unique_ptr<Player> ActorSpawner::_Detach(int64_t id) {
  auto it = std::find_if(mSpawneActors.begin(), mSpawneActors.end(), [&](const auto& p) { return p->i64ID() == id; });
  if (it == mSpawneActors.end()) return nullptr;
  std::unique_ptr<Player> p = std::move(*it);
  // The moved-from slot holds null and must go, since the loops over the list dereference every
  // entry.
  mSpawneActors.erase(it);
  return p;
}

void ActorSpawner::RemovePlayer(int64_t id) {
  Player* pl = GetPlayer(id);
  if (!pl) return;
  // Release runs while the character is still listed. Only then is it searched for again by id and
  // its ownership passed to _Retire.
  pl->Release();
  _Retire(_Detach(id));
  _Sort();
}

void ActorSpawner::RemoveAllPlayer() {
  // All are released before the first is destroyed, and clear destroys them right here, without
  // going through _Retire.
  for (auto& p : mSpawneActors) p->Release(false);
  mSpawneActors.clear();
}

Player* ActorSpawner::GetPlayer(int64_t id) const {
  for (const auto& p : mSpawneActors)
    if (p->i64ID() == id) return p.get();
  return nullptr;
}

Player* ActorSpawner::GetPlayerByIndex(int32_t index) const {
  // Valid indexes run from 0 to the count minus one; anything else throws. An index is not a
  // lasting handle, because removal and sorting shift positions.
  if (index < 0 || index >= GetPlayerCount()) throw std::out_of_range("ActorSpawner index " + std::to_string(index));
  return mSpawneActors[size_t(index)].get();
}

int32_t ActorSpawner::GetActivePlayerCount() const {
  int32_t n = 0;
  for (const auto& p : mSpawneActors)
    if (!p->bRemoveFromMainLogic) ++n;
  return n;
}

int32_t ActorSpawner::GetAlivePlayerCount() const {
  int32_t n = 0;
  for (const auto& p : mSpawneActors) {
    if (p->bRemoveFromMainLogic) continue;
    PlayerMain* comp = p->PlayerComponent();
    // A character without its component does not count as alive.
    if (comp && !comp->IsHPZero()) ++n;
  }
  return n;
}

void ActorSpawner::UpdatePlayersInList(float fDeltaTime) {
  // After the frame's sleep every character is cold, and each step would wait on its objects
  // one after another: asked for together, level by level, their misses overlap.
  for (const auto& p : mSpawneActors) {
    __builtin_prefetch(p.get());
    // Asks for the bytes from offset 64 on, the next cache line where lines are 64 bytes. A
    // prefetch is only a hint and changes no state.
    __builtin_prefetch(reinterpret_cast<const char*>(p.get()) + 64);
  }
  for (int level = 0; level < 2; ++level)
    for (const auto& p : mSpawneActors)
      if (const PlayerMain* c = p->PlayerComponent()) c->FetchStep(level);
  // A step may append characters: the length is read again on every step.
  for (size_t i = 0; i < mSpawneActors.size(); ++i) {
    // Fetched by index because an append may reallocate the vector and would invalidate an
    // iterator.
    Player* p = mSpawneActors[i].get();
    if (!p->bRemoveFromMainLogic) p->Update(fDeltaTime);
  }
}

void ActorSpawner::ValidatePlayersInList() {
  // Ids are gathered first because RemovePlayer erases from the list being walked.
  std::vector<int64_t> leaving;
  for (const auto& p : mSpawneActors)
    if (p->bRemoveFromMainLogic) leaving.push_back(p->i64ID());
  for (int64_t id : leaving) RemovePlayer(id);
}

void ActorSpawner::Update(float fDeltaTime) {
  if (!_ModeHasScene()) return;
  UpdatePlayersInList(fDeltaTime);
  // Runs after the step, so a character flagged during it leaves in the same call.
  ValidatePlayersInList();
}

void ActorSpawner::OnLateUpdate() {
  if (_ModeHasScene())
    for (size_t i = 0; i < mSpawneActors.size(); ++i) {
      Player* p = mSpawneActors[i].get();
      if (!p->bRemoveFromMainLogic) p->OnLateUpdate();
    }
  // Taken out first: a character's destruction may remove another one.
  std::vector<std::unique_ptr<Player>> gone = std::move(mRetired);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly. The old characters
  // die when gone leaves scope, and anything added to mRetired meanwhile waits for the next call.
  // This happens even without a scene.
  mRetired.clear();
}
