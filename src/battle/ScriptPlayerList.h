#pragma once
// The characters of a battle as Lua filters them (ScriptInterface.PlayerList): a list
// without duplicates, kept by weak handle so a character that goes reads as absent. A
// filter replaces the list this object holds with a new one; other holders keep the old.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"

class PlayerMain;

namespace ScriptInterface {

class PlayerList {
 public:
  using Players = std::vector<engine::Handle<PlayerMain>>;

  PlayerList() : lstPlayers(std::make_shared<Players>()) {}
  explicit PlayerList(const std::vector<PlayerMain*>& players);

  void Add(PlayerMain* p);
  void Remove(PlayerMain* p);
  void RemoveAt(int32_t index);
  void Clear() { lstPlayers = std::make_shared<Players>(); }
  int32_t Count() const { return static_cast<int32_t>(lstPlayers->size()); }
  PlayerMain* At(int32_t index) const;
  PlayerMain* GetByID(int64_t id) const;
  void FilterByNPCGroup(int32_t group);
  void FilterByX(float min, float max);
  void FilterByZ(float min, float max);

  // Describes the class to Lua (once per process).
  static void Describe();

  std::shared_ptr<Players> lstPlayers;
};

}  // namespace ScriptInterface
