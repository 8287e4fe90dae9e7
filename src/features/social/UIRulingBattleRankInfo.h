#pragma once
// One row of a ranking list: the place (a medal sprite for places 1 to 3, a label beyond),
// the name, the value and a bar. The guild-dungeon rank panel fills its rows through
// ShowGuildDungeonInfo, where the own row (the role's name among members, the role's guild
// among guilds) takes the own colour. Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

class UIRulingBattleRankInfo : public engine::Component {
 public:
  static constexpr engine::Color kOwnColor{0, 1, 1, 1};
  static constexpr engine::Color kOtherNameColor{123 / 255.0f, 158 / 255.0f, 228 / 255.0f, 1};

  engine::Handle<widgets::Sprite> picRank3;
  engine::Handle<widgets::Label> txtRank, txtName, txtPoint, txtDamage;
  engine::Handle<widgets::Sprite> picDamage;

  // A guild-dungeon row: kind 1 a guild member, kind 0 a guild of the server.
  void ShowGuildDungeonInfo(int32_t index, const std::string& name, int32_t value, int32_t type);
  void _ShowRankNum(int32_t rank);

  static void RegisterFields(engine::ComponentTypeBuilder<UIRulingBattleRankInfo>& b) {
    b.Field("picRank3", &UIRulingBattleRankInfo::picRank3)
        .Field("txtRank", &UIRulingBattleRankInfo::txtRank)
        .Field("txtName", &UIRulingBattleRankInfo::txtName)
        .Field("txtPoint", &UIRulingBattleRankInfo::txtPoint)
        .Field("txtDamage", &UIRulingBattleRankInfo::txtDamage)
        .Field("picDamage", &UIRulingBattleRankInfo::picDamage);
  }
};
