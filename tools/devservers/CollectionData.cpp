/*
 * Builds small config tables in memory and returns each as serialized protobuf bytes, chosen by
 * its table number. The constants at the top tie the tables together: the item rows define the
 * cards, runes, lantern and gems, and the draw, atlas, artifact and fusion tables refer to them by
 * the same ids. Nothing is kept between calls, so the same options and number give the same rows.
 * A changed id or subclass has to stay in step across those tables.
 */
#include "CollectionData.h"

#include "Cfg/ArtifactBase.pb.h"
#include "Cfg/AtlasBase.pb.h"
#include "Cfg/AtlasGroup.pb.h"
#include "Cfg/AtlasGroupAttr.pb.h"
#include "Cfg/GemEmbed.pb.h"
#include "Cfg/ItemAbyss.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemCard.pb.h"
#include "Cfg/ItemCardFixed.pb.h"
#include "Cfg/ItemFuse.pb.h"
#include "Cfg/ItemRandAttr.pb.h"
#include "Cfg/ItemWeaponEf.pb.h"
#include "Cfg/WeaponFuse.pb.h"

namespace devservers {

namespace {
// Items the collection names: two atlas cards of each of two atlases, an artifact with its two
// runes, a ruby and a sapphire.
constexpr int32_t kAtlasCards[] = {401001, 401002, 401003, 401004};
constexpr int32_t kLantern = 310001, kEmberRune = 320001, kTideRune = 320002;
constexpr int32_t kRuby = kCollectionRuby, kSapphire = 410001;
constexpr int32_t kSwordOfTheRoad = 101001;

// Defines the nine items the other tables refer to. The subclass passed here also decides the
// stack limit.
std::string ItemRows() {
  Config::ItemBase t;
  auto row = [&](int32_t idx, int32_t subclass, int32_t rank, const char* name) {
    auto* r = t.add_item();
    r->set_idx(idx);
    r->set_type(1);
    r->set_subclass(subclass);
    r->set_rank(rank);
    r->set_name(name);
    // Cards, subclass 46, stack to 99; the lantern, runes and gems hold one per stack.
    r->set_max_stack(subclass == 46 ? 99 : 1);
  };
  row(kAtlasCards[0], 46, 2, "Card of the Ember Imp");
  row(kAtlasCards[1], 46, 4, "Card of the Imp Chief");
  row(kAtlasCards[2], 46, 3, "Card of the Cave Bat");
  row(kAtlasCards[3], 46, 1, "Card of the Moss Toad");
  row(kLantern, 31, 3, "Lantern of the Deep");
  row(kEmberRune, 32, 2, "Rune of Embers");
  row(kTideRune, 32, 2, "Rune of Tides");
  row(kRuby, 40, 1, "Rough Ruby");
  row(kSapphire, 41, 1, "Rough Sapphire");
  return t.SerializeAsString();
}
}  // namespace

std::string CollectionTable(const Options& o, int32_t type) {
  // Without the town entry option every number gives an empty string, the same result as an
  // unknown table.
  if (!o.bTownEntry) return {};
  switch (type) {
    case 220: return ItemRows();
    case 910: {  // a weapon's recycle rate rises with its level
      Config::WeaponFuse t;
      // Only levels 1, 5 and 10 have rows; a level between them, such as 7, has none of its own.
      for (auto [lvl, rate] : {std::pair{1, 2000}, {5, 2500}, {10, 4000}}) {
        auto* r = t.add_item();
        r->set_lvl(lvl);
        r->set_rate(rate);
      }
      return t.SerializeAsString();
    }
    case 217: {  // the washes of a level-1 weapon of rank bucket 1
      Config::ItemRandAttr t;
      for (auto [id, attr, rank] : {std::tuple{1, 2, 1}, {2, 1, 1}, {3, 2, 2}}) {
        auto* r = t.add_item();
        r->set_id(id);
        r->set_idx(1);
        r->set_lvl(1);
        r->set_field(1);
        r->set_type(1);
        r->set_attr(attr);
        r->set_rank(rank);
        r->set_min(5);
        // The upper bound grows with the rank while the lower stays at 5: rank 1 spans 5 to 20,
        // rank 2 spans 5 to 40.
        r->set_max(20 * rank);
      }
      return t.SerializeAsString();
    }
    case 233: {  // the starter sword glows from level 5
      Config::ItemWeaponEf t;
      for (auto [id, lvl, name] : {std::tuple{1, 1, "Spark"}, {2, 5, "Glow"}}) {
        auto* r = t.add_item();
        r->set_id(id);
        r->set_idx(kSwordOfTheRoad);
        r->set_lvl(lvl);
        r->set_efname(name);
      }
      return t.SerializeAsString();
    }
    case 111: {  // the weapon's first two sockets and the helmet's first
      Config::GemEmbed t;
      // The second value is a gem's subclass from the item rows, 40 for the ruby and 41 for the
      // sapphire. Socket 1012 therefore names the sapphire's kind, with level 10 and cost 50.
      for (auto [field, gem, lvl, cost] : {std::tuple{1011, 40, 1, 0}, {1012, 41, 10, 50}, {1111, 40, 5, 0}}) {
        auto* r = t.add_item();
        r->set_field(field);
        r->set_type(gem);
        r->set_lvl(lvl);
        r->set_cost(cost);
      }
      return t.SerializeAsString();
    }
    case 235: {  // two boxes in tiers 1 and 30, opened with abyss tickets
      Config::ItemAbyss t;
      int32_t idx = 0;
      for (int32_t level : {1, 30})
        for (int32_t box : {1, 2}) {
          auto* r = t.add_item();
          // The index runs on across both tiers, so tier 1 has rows 1 and 2 and tier 30 has rows 3
          // and 4. It is raised before the reward group is derived from it, which gives groups 101
          // to 104.
          r->set_idx(++idx);
          r->set_level(level);
          r->set_box_id(box);
          r->set_reward_group(100 + idx);
          r->set_stuff_id(502010);
          // Ticket count and cooldown both scale with the box number: box 1 has 1 and 600, box 2
          // has 2 and 1200.
          r->set_stuff_num(box);
          r->set_box_cd(600 * box);
        }
      return t.SerializeAsString();
    }
    case 905: {  // the lantern's two levels: one rune, then both
      Config::ArtifactBase t;
      for (int32_t lvl : {1, 2}) {
        auto* r = t.add_item();
        r->set_idx(kLantern);
        r->set_lvl(lvl);
        r->set_ability_id(7001);
        r->set_runes_idx_1(kEmberRune);
        r->set_runes_num_1(1);
        // The level 1 row leaves the second rune's fields unset.
        if (lvl == 2) {
          r->set_runes_idx_2(kTideRune);
          r->set_runes_num_2(1);
        }
      }
      return t.SerializeAsString();
    }
    case 218: {  // the lantern fuses from the two runes
      Config::ItemFuse t;
      auto* r = t.add_item();
      r->set_idx(kLantern);
      r->set_level(1);
      r->set_cost_idx(501001);
      r->set_cost_num(500);
      r->set_rate_a(10000);
      // These are the same two runes that the lantern's level 2 row names, so a change of runes
      // belongs in both tables.
      r->set_idx_a(kEmberRune);
      r->set_num_a1(1);
      r->set_num_a2(1);
      r->set_rate_b(10000);
      r->set_idx_b(kTideRune);
      r->set_num_b1(1);
      r->set_num_b2(1);
      return t.SerializeAsString();
    }
    case 200: case 201: case 202: case 203: {  // card draws, which only the scripts ask for
      Config::ItemCard t;
      auto* r = t.add_item();
      r->set_id(type * 10 + 1);
      r->set_brief("draw");
      // Each of the four tables draws one fixed card: 200 gives the first and 203 the fourth,
      // under ids 2001 to 2031. The card array has exactly four entries, so another case label
      // here needs another card.
      r->set_idx(kAtlasCards[type - 200]);
      r->set_num(1);
      r->set_weight(100);
      r->set_type(1);
      return t.SerializeAsString();
    }
    case 204: {
      Config::ItemCardFixed t;
      auto* r = t.add_item();
      r->set_id(2041);
      r->set_brief("first draw");
      r->set_evt(300101);
      // Names the same card as table 200, but tied to an event and without a weight.
      r->set_idx(kAtlasCards[0]);
      r->set_num(1);
      r->set_type(1);
      return t.SerializeAsString();
    }
    case 906: {
      Config::AtlasBase t;
      for (auto [idx, name] : {std::pair{1, "Cave Dwellers"}, {2, "Marsh Folk"}}) {
        auto* r = t.add_item();
        r->set_idx(idx);
        r->set_name(name);
        // The scene group takes the atlas's own number.
        r->set_scene_group(idx);
        r->set_num(2);
      }
      return t.SerializeAsString();
    }
    case 907: {  // atlas 1 shares the chief's card between its groups
      Config::AtlasGroup t;
      // Group numbers start again at 1 in each atlas, so a group is identified by atlas and number
      // together.
      auto group = [&](int32_t atlas, int32_t idx, const char* name, int32_t a, int32_t b) {
        auto* r = t.add_item();
        r->set_idx(idx);
        r->set_name(name);
        r->set_atlas_idx(atlas);
        r->set_card_a(a);
        r->set_num_a(1);
        r->set_card_b(b);
        // This count is 2 in every row, even for the group whose second card is 0; the card id
        // tells whether there is a second card.
        r->set_num_b(2);
      };
      group(1, 1, "Imp Pack", kAtlasCards[0], kAtlasCards[1]);
      // The chief's card is second in group 1 with count 2 and first here with count 1, three in
      // total across the atlas.
      group(1, 2, "Chief's Court", kAtlasCards[1], kAtlasCards[2]);
      group(2, 1, "Pond Chorus", kAtlasCards[3], 0);
      return t.SerializeAsString();
    }
    case 908: {
      Config::AtlasGroupAttr t;
      // One bonus row for each group of table 907, matched by the same atlas and group numbers; a
      // new group there needs a row here to have a bonus.
      auto bonus = [&](int32_t atlas, int32_t idx, int32_t attr, int32_t val, int32_t ratio) {
        auto* r = t.add_item();
        r->set_idx(idx);
        r->set_atlas_idx(atlas);
        r->set_name("bonus");
        r->set_attr_a(attr);
        r->set_val_a(val);
        r->set_ratio_a(ratio);
      };
      // The three rows cover a value alone, a value with a ratio, and a ratio alone.
      bonus(1, 1, 2, 10, 0);
      bonus(1, 2, 1, 50, 150);
      bonus(2, 1, 3, 0, 200);
      return t.SerializeAsString();
    }
    default: return {};
  }
}

}  // namespace devservers
