#pragma once
// The guild's town mode (guild hall, guild dungeon, guild war lobby), a town.
#include <cstdint>

#include "lobby/Lobby.h"

class GuildLobby : public Lobby {
 public:
  using Lobby::Lobby;
  std::string DebugOut() override { return "GuildLobby"; }
  static constexpr int32_t kGuildScene = 991002, kGuildDungeonScene = 991003;
  // The guild hall's and the guild-dungeon lobby's interface also carries the guild-dungeon
  // rank panel ("UIGuildDungeonRank", in its own bundle), placed under the hub's forms.
  void OnSceneComplete() override;
  // The guild hall's red-dot markers come with its scene model, which no scene has yet.
  void RefreshGuildNotif() {}
};
