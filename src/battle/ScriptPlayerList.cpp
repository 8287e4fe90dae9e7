/*
 * Keeps a list of character handles that scripts fill, look up and narrow step by step. Add,
 * Remove and RemoveAt change the vector in place, so whoever shares lstPlayers sees the edit,
 * while the filters go through FilterPlayers and leave the old vector alone. An entry whose
 * character is gone still counts and keeps its index, and At answers null for it, until a filter
 * sweeps it out.
 */
#include "battle/ScriptPlayerList.h"

#include <algorithm>
#include <stdexcept>

#include "actor/PlayerMain.h"
#include "actor/npc/NPC.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaClass.h"

namespace ScriptInterface {

namespace {

// Drops entries whose character is gone along with those keep rejects, so Count can shrink even
// when every living character passes.
template <class Keep>
void FilterPlayers(std::shared_ptr<PlayerList::Players>& list, Keep keep) {
  auto out = std::make_shared<PlayerList::Players>();
  for (const auto& h : *list)
    if (PlayerMain* p = h.Get(); p && keep(*p)) out->push_back(h);
  list = std::move(out);
}

float PlayerAxis(const PlayerMain& p, bool x) {
  engine::Vector3 pos = p.gameObject()->transform()->position();
  return x ? pos.x : pos.z;
}

}  // namespace

PlayerList::PlayerList(const std::vector<PlayerMain*>& players) : PlayerList() {
  for (PlayerMain* p : players) Add(p);
}

void PlayerList::Add(PlayerMain* p) {
  if (!p) return;
  if (std::find(lstPlayers->begin(), lstPlayers->end(), p) != lstPlayers->end()) return;
  lstPlayers->push_back(p);
}

void PlayerList::Remove(PlayerMain* p) {
  if (!p) return;
  auto it = std::find(lstPlayers->begin(), lstPlayers->end(), p);
  if (it != lstPlayers->end()) lstPlayers->erase(it);
}

// Unlike At, which answers null, a bad index throws: with 3 entries both 3 and -1 do.
void PlayerList::RemoveAt(int32_t index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("index outside the list");
  lstPlayers->erase(lstPlayers->begin() + index);
}

PlayerMain* PlayerList::At(int32_t index) const {
  return index < 0 || index >= Count() ? nullptr : (*lstPlayers)[size_t(index)].Get();
}

PlayerMain* PlayerList::GetByID(int64_t id) const {
  for (const auto& h : *lstPlayers)
    if (PlayerMain* p = h.Get(); p && p->GetID() == id) return p;
  return nullptr;
}

// Only NPCs with a scene record can pass; a character with any other owner is dropped whatever the
// group.
void PlayerList::FilterByNPCGroup(int32_t group) {
  FilterPlayers(lstPlayers, [group](const PlayerMain& p) {
    const auto* npc = dynamic_cast<const NPC*>(p.mOwner);
    return npc && npc->mSceneNPCConf && npc->mSceneNPCConf->group_id() == group;
  });
}

// Both bounds are inclusive, so 2 to 5 keeps x = 5; a min above max empties the list.
void PlayerList::FilterByX(float min, float max) {
  FilterPlayers(lstPlayers, [=](const PlayerMain& p) { return PlayerAxis(p, true) >= min && PlayerAxis(p, true) <= max; });
}

void PlayerList::FilterByZ(float min, float max) {
  FilterPlayers(lstPlayers, [=](const PlayerMain& p) { return PlayerAxis(p, false) >= min && PlayerAxis(p, false) <= max; });
}

void PlayerList::Describe() {
  static const bool described = [] {
    lua::Class<PlayerList>("ScriptInterface.PlayerList")
        .Method("Add", &PlayerList::Add)
        .Method("Remove", &PlayerList::Remove)
        .Method("RemoveAt", &PlayerList::RemoveAt)
        .Method("Clear", &PlayerList::Clear)
        .ReadOnly("Count", [](PlayerList& l) { return l.Count(); })
        .Method("At", &PlayerList::At)
        .Method("GetByID", &PlayerList::GetByID)
        .Method("FilterByNPCGroup", &PlayerList::FilterByNPCGroup)
        .Method("FilterByX", &PlayerList::FilterByX)
        .Method("FilterByZ", &PlayerList::FilterByZ);
    return true;
  }();
  (void)described;
}

}  // namespace ScriptInterface
