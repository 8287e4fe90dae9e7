// The shared enumerations as scripts and scene texts see them: their order, their sizes, exact
// names (misspellings included) and the "#NAME" form of event codes.
#include "Def/Common.pb.h"
#include "core/def/DefEnum.h"

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using google::protobuf::EnumDescriptor;

// Reaches the schema file through the Common message, which has no fields of its own but is
// declared in the same file as the enumerations.
const google::protobuf::FileDescriptor* Common() { return Def::Common::descriptor()->file(); }

TEST(DefEnum, SixtyEnumerationsInOrderThenAnEmptyCommon) {
  const std::vector<std::string> order = {
      "ResCode", "AppStatus", "AppType", "ArenaStatus", "AutolevelType", "BlackType", "BuddyStatus",
      "ChatChannelType", "ConfigType", "CounterType", "CrusadeLevelType", "EventType", "EventStatus",
      "GuildApplyLimit", "GuildStatus", "GuildTitle", "GMOperType", "PermissionType", "HpRecoverType",
      "ItemClass", "ItemRank", "ItemSubClass", "ItemField", "ItemType", "ItemLogType",
      "ItemBattleTriggerType", "ItemBattleTriggerOP", "ItemUpgradeType", "ItemAttrType", "LevelStar",
      "MailType", "MailStatus", "MallType", "QuestType", "QuestCheckFinishType", "QuestEndType",
      "QuestStatus", "RankType", "RoleClass", "RoleType", "RoleStatus", "RoleAttrSoloType",
      "RoleAttrType", "RoleDataType", "SceneType", "SceneCD", "SceneTickct", "SceneStatus",
      "SceneEndStatus", "SceneStarType", "StatType", "TargetType", "TeamStatus", "UserStatus",
      "UserDataStatus", "MatchMode", "MallLimitType", "GachaType", "PVPGuild", "MonumentType"};
  // Names are compared as one list, so a type that is added, removed or moved fails the test.
  std::vector<std::string> got;
  for (int i = 0; i < Common()->enum_type_count(); ++i) got.push_back(Common()->enum_type(i)->name());
  EXPECT_EQ(got, order);
  EXPECT_EQ(Def::Common::descriptor()->field_count(), 0);
}

TEST(DefEnum, EveryEnumerationStartsAtZeroWithoutDuplicatesOrNegatives) {
  // Value names are collected over the whole file, because enumerations declared side by side
  // share one scope for them. Numbers need to be unique within one enumeration, so that set is
  // made anew in the loop.
  std::set<std::string> names;
  for (int i = 0; i < Common()->enum_type_count(); ++i) {
    const EnumDescriptor* e = Common()->enum_type(i);
    SCOPED_TRACE(e->name());
    // Stops here on an empty enumeration, since value(0) on the next line needs one value.
    ASSERT_GT(e->value_count(), 0);
    EXPECT_EQ(e->value(0)->number(), 0);
    std::set<int> numbers;
    for (int v = 0; v < e->value_count(); ++v) {
      EXPECT_GE(e->value(v)->number(), 0);
      // insert reports false in second when the entry was there already, which is how a duplicate
      // shows up.
      EXPECT_TRUE(numbers.insert(e->value(v)->number()).second) << e->value(v)->name();
      EXPECT_TRUE(names.insert(e->value(v)->name()).second) << e->value(v)->name();
    }
  }
}

TEST(DefEnum, LargeEnumerationsHaveTheirSize) {
  // Exact counts, so adding or removing a value in one of these types calls for a change here too.
  const std::pair<const char*, int> sizes[] = {
      {"ResCode", 318}, {"EventType", 334}, {"CounterType", 579}, {"ItemSubClass", 94},
      {"SceneType", 45}, {"MailType", 34}, {"ItemType", 23}};
  for (const auto& [name, size] : sizes) {
    SCOPED_TRACE(name);
    const EnumDescriptor* e = Def::FindEnum(name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->value_count(), size);
  }
}

// The tables written at build time hold what the schema declares, value for value and in order.
TEST(DefEnum, ValueTablesMatchTheSchema) {
  for (int i = 0; i < Common()->enum_type_count(); ++i) {
    const EnumDescriptor* e = Common()->enum_type(i);
    SCOPED_TRACE(e->name());
    auto values = Def::EnumValues(e->name());
    // An ASSERT, because the loop below indexes values by the schema's count.
    ASSERT_EQ(static_cast<int>(values.size()), e->value_count());
    for (int v = 0; v < e->value_count(); ++v) {
      EXPECT_EQ(values[v].name, e->value(v)->name());
      EXPECT_EQ(values[v].number, e->value(v)->number());
      // No declared number is negative, so a lookup that reports success without writing n cannot
      // pass by chance.
      int32_t n = -1;
      EXPECT_TRUE(Def::TryGetEnumValue(e->name(), e->value(v)->name(), n));
      EXPECT_EQ(n, e->value(v)->number());
    }
  }
  // A message name, an unknown name and an empty name all give an empty list instead of an error.
  EXPECT_TRUE(Def::EnumValues("Common").empty());
  EXPECT_TRUE(Def::EnumValues("NoSuchType").empty());
  EXPECT_TRUE(Def::EnumValues("").empty());
}

// Returns the position in the declaration, not the number, or -1 for an unknown name.
int IndexOf(const EnumDescriptor* e, const std::string& value) {
  const auto* v = e->FindValueByName(value);
  return v ? v->index() : -1;
}

// Declarations that do not follow the numbers stay as declared: scripts walk them in this order.
TEST(DefEnum, UnsortedDeclarationsKeepTheirOrder) {
  struct Case {
    const char* e;
    const char* before;
    const char* after;
    bool adjacent;
  };
  // With adjacent set, the second value has to follow the first directly; otherwise it may come
  // anywhere later.
  const Case cases[] = {
      {"ResCode", "RC_ITEM_RANK_LESS", "RC_ITEM_ARM_NOT_ARMED", true},
      {"ResCode", "RC_ITEM_COST_LESS", "RC_ITEM_NOT_SAME_SUBCLASS", true},
      {"EventType", "EVENT_ITEM_WEAPON_UPGRADE_D", "EVENT_ITEM_WEAPON_TRANSFER", true},
      {"ItemSubClass", "ITEM_EQUIP_GEM_G", "ITEM_EQUIP_ATLAS", true},
      {"CounterType", "COUNTER_ABYSS_BOX_CUR", "COUNTER_ITEM_FLOWER", false},
      {"CounterType", "CONST_CONTAINER_RUSH_ROLE_ACTIVE_TIME", "CONST_CONTAINER_RUSH_ROLE_SIZE", true},
      {"ItemType", "ITEM_CHARGE_GIFT_FIRST", "ITEM_YUANSHENYINZHANG", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " / " + c.after);
    const EnumDescriptor* e = Def::FindEnum(c.e);
    ASSERT_NE(e, nullptr);
    int a = IndexOf(e, c.before), b = IndexOf(e, c.after);
    // Both names have to be found before their places are compared: a missing first name (-1) and
    // a second one at index 0 would pass as neighbours.
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    if (c.adjacent) {
      EXPECT_EQ(b, a + 1);
    } else {
      EXPECT_LT(a, b);
    }
  }
  const EnumDescriptor* cfg = Def::FindEnum("ConfigType");
  // DAT_VARIABLE has to stay the last one declared.
  EXPECT_EQ(cfg->value(cfg->value_count() - 1)->name(), "DAT_VARIABLE");
  EXPECT_EQ(cfg->value(cfg->value_count() - 1)->number(), 1000);
}

TEST(DefEnum, NamesAreExactMisspellingsIncluded) {
  struct Case {
    const char* e;
    const char* name;
    int value;
  };
  // Names are looked up as text, so correcting a spelling in the schema would break the scripts
  // and scene texts that use it. The numbers are pinned along with them.
  const Case cases[] = {
      {"ResCode", "RC_OK", 0},
      {"ResCode", "RC_COUNTER_BUY_INVALIABLE", 10210001},
      {"ResCode", "RC_COUNTER_FLOP_INVAILABLE", 10210101},
      {"ResCode", "RC_COUNTER_FLOP_INVAILABLE_CHOISE", 10210104},
      {"ResCode", "RC_MONTHLY_INVAILABLE", 10230001},
      {"ResCode", "RC_CHAT_OVEN_LENGTH", 10240004},
      {"ResCode", "RC_ABILITY_UPGRADE_INVALID_ABILTIY", 10603001},
      {"ResCode", "RC_BABEL_SWEEPPING", 10605001},
      {"ResCode", "RC_ATLAS_NO_FOUND", 10606000},
      {"ResCode", "RC_TASK_PARTY_INVAILABLE", 10710101},
      {"ResCode", "RC_QUEST_NO_YUANBAO_IS_NOT_ANYTHING", 10701003},
      {"ResCode", "RC_SYS_CONFIG_NOT_FOUND", 10901001},
      {"EventType", "EVNET_GUILD_REWARD_ASSIGN", 102547},
      {"EventType", "EVENT_ITEM_QUEST_IMMIDIATE", 201671},
      {"EventType", "EVENT_ROLE_RES_RETRIVE", 100306},
      {"EventType", "EVENT_GM_NOTICE_LIST", 900304},
      {"CounterType", "COUNTER_GUDIE_QUIPSTR", 1138},
      {"CounterType", "COUNTER_RECORD_LOARD_TOWER_BOSS_HP", 1302},
      {"CounterType", "COUNTER_SHARE_DIALY_COMPACT", 17500},
      {"CounterType", "COUNTER_SHARE_DIALY_MISSION", 10000500},
      {"CounterType", "VARIABLE_PVP_GUILD_WINER", 805030},
      {"CounterType", "COUNTER_SERVER_END_EX", 250000000},
      {"ConfigType", "CFG_RES_CODE", 999},
      {"ItemField", "ITEM_FILED_ART_ABILITY1", 7401},
      {"ItemField", "ITEM_FIELD_ABILITY_C1_3", 6314},
      {"ItemType", "ITEM_TICKET", 203028},
      {"ItemType", "ITEM_TEMPITEMTREEF", 203463},
      {"MailType", "MAIL_INVISABLE", 20000},
      {"MallType", "MALL_FIX_RES_RETRIVE", 17},
      {"SceneTickct", "SCENE_TICKET_FAIL", 3},
      {"RankType", "RANK_TOP", 16384},
      {"RoleDataType", "ROLE_DATA_SAVE_ALL", 536870911},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t v = -1;
    ASSERT_TRUE(Def::TryGetEnumValue(c.e, c.name, v));
    EXPECT_EQ(v, c.value);
  }
  int32_t v = 0;
  // The corrected spelling must not be found, as the declared name is RC_CHAT_OVEN_LENGTH. Letter
  // case counts as well.
  EXPECT_FALSE(Def::TryGetEnumValue("ResCode", "RC_CHAT_OVER_LENGTH", v));
  EXPECT_FALSE(Def::TryGetEnumValue("ResCode", "rc_ok", v));
  EXPECT_FALSE(Def::TryGetEnumValue("ResCode", "EVENT_NPC_DIE", v)) << "values belong to one enumeration";
  EXPECT_FALSE(Def::TryGetEnumValue("NoSuchType", "RC_OK", v));
  // Common is a message, so a search for enumerations does not return it.
  EXPECT_EQ(Def::FindEnum("Common"), nullptr);
}

TEST(DefEnum, SceneTextEventCodes) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // A text is either "#" with an exact EventType name or a decimal int32. White space around it is
  // ignored, but not between "#" and the name. The number has to use up the text, which rules out
  // "23x" and "2 3", and 99999999999 does not fit in int32. A number need not be a declared event:
  // -5 is accepted.
  const Case cases[] = {
      {"#EVENT_NPC_DIE", true, 23},
      {"23", true, 23},
      {" #EVENT_NPC_DIE\t", true, 23},
      {"#EVNET_GUILD_REWARD_ASSIGN", true, 102547},
      {"#EVENT_NONE", true, 0},
      {"+7", true, 7},
      {"-5", true, -5},
      {"#event_npc_die", false, 0},
      {"#EVENT_NPC_DIEX", false, 0},
      {"# EVENT_NPC_DIE", false, 0},
      {"#RC_OK", false, 0},
      {"#", false, 0},
      {"", false, 0},
      {"abc", false, 0},
      {"23x", false, 0},
      {"2 3", false, 0},
      {"99999999999", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // 12345 is the expected result of no row, so a failed parse that wrote 0 or part of a number
    // would be noticed.
    int32_t v = 12345;
    EXPECT_EQ(Def::ParseEventType(c.text, v), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : 12345) << "a failed parse leaves the value alone";
  }
}

}  // namespace
