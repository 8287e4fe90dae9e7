#pragma once
// The item rules of the main role: routing of received items into the skill list, the worn
// equipment or the bag; applying the item answers of the server with their gain lists; the
// bag queries and combine costs; the equipment upgrade and skill rules; the jewelry field
// table; attribute arithmetic over attribute rows. The main role, its skills and the tables
// of the areas above are reached through the hooks below, set by the process wiring; without
// a main role the routing does nothing and the rules answer false, 0, empty or none. The
// rules read and never change; reasons are "level", "cost", "exceed" or empty. Main thread.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cfg/AbilityChip.pb.h"
#include "Cfg/AbilityCost.pb.h"
#include "Cfg/AbilityUpgrade.pb.h"
#include "Cfg/AtlasGroup.pb.h"
#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemCombine.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "Cfg/QuestDetail.pb.h"
#include "Def/Item.pb.h"
#include "Def/Role.pb.h"
#include "Def/RoleAttr.pb.h"
#include "Msg/CombineItem.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "item/EquipItem.h"
#include "item/EquipItemProMgr.h"
#include "item/GemItem.h"
#include "item/Item.h"
#include "item/ItemDef.h"

class EquipmentList;
class ItemContainer;
class WeaponItem;
class JewelryItem;
class Player;
class SkillItem;

// What the gem rules read of a socket's rule: the socket field, the gem subclass it takes,
// the role level it needs, and a non-zero cost when it must be opened first.
struct GemEmbedRule {
  int32_t field = 0;
  int32_t type = 0;
  int32_t lvl = 0;
  int32_t cost = 0;
};

// The answer of SkillGetUpgradeStatus; its rows share their tables.
struct SkillUpgradeStatus {
  std::shared_ptr<const Config::AbilityUpgrade::Item> upconf;
  std::shared_ptr<const Config::AbilityCost::Item> upcostconf;
  int32_t nMaxSkLvl = 0;
  int32_t nReqRoleLvlForNextUpgrade = 0;
};

// A skill that opens only after a quest of its class.
struct SkillHighRankEntry {
  int32_t idx = 0;
  int32_t cls = 0;
  int32_t quest = 0;
};

// What the artifact rules read of an artifact's level row: the reward group naming its skill
// and the rune indexes of its six slots (0 for none).
struct ArtifactBaseRow {
  int32_t ability_id = 0;
  std::array<int32_t, 6> runes_idx{};
};

// The answer of GetNeedAtlasCardNum.
struct AtlasCardNum {
  int32_t totalneed = 0;  // copies that all groups of all atlases take
  int32_t used = 0;       // copies taken by the active groups
  int32_t have = 0;       // bag count
};

struct JeweryFieldDesc {
  int32_t jewery_field = 0;
  int32_t refine_subcls = 0;
  std::string field_name;
};

struct EquipItemAttrDetailInfo {
  int32_t nAttrType = 0;
  int32_t nLv0 = 0;
  int32_t nLvX = 0;
  int32_t nTotal = 0;
};

class PlayerItemUtils {
 public:
  // The main role as the item rules see it: its record and worn equipment (null without a
  // main role), and its skill list (add or replace; delete by id, redundant copies included).
  static inline std::function<const Def::Role*()> fnMainRoleInfo;
  static inline std::function<EquipmentList*()> fnMainRoleEquipList;
  static inline std::function<void(const ItemPtr&, bool)> fnSkillAddUpdate;
  static inline std::function<void(int64_t)> fnSkillDel;

  using SkillPtr = std::shared_ptr<SkillItem>;
  using UpgradeRow = std::shared_ptr<const Config::AbilityUpgrade::Item>;
  using CostRow = std::shared_ptr<const Config::AbilityCost::Item>;
  using ChipRow = std::shared_ptr<const Config::AbilityChip::Item>;
  using UpgradeConfRow = std::shared_ptr<const Config::ItemUpgrade::Item>;
  using QuestRow = std::shared_ptr<const Config::QuestDetail::Item>;
  using AtlasGroupRow = std::shared_ptr<const Config::AtlasGroup::Item>;
  // What the rules read of the areas above. Rows share their tables; pointers are read within
  // the call.
  struct Hooks {
    std::function<const std::vector<SkillPtr>*()> fnMainRoleSkills;  // null without a main role
    std::function<int64_t()> fnMainRoleId;
    std::function<int64_t(const Player*)> fnPlayerId;
    std::function<EquipmentList*(Player*)> fnPlayerEquipList;
    std::function<bool()> fnHubExists;  // the town's hub form is up
    std::function<bool(int32_t)> fnIsFunctionOpen;
    std::function<int32_t(int32_t)> fnGetFunctionLimitLevel;
    std::function<int32_t(int32_t, const Config::ItemAttr::Item*)> fnGetCombatForItemAttr;
    std::function<int32_t(int32_t)> fnQuestStatus;  // the role's quest of that index; -1 without one
    std::function<std::shared_ptr<const Config::AbilityUpgrade>()> fnAbilityUpgTable;
    std::function<UpgradeRow(int32_t)> fnGetAbilityUpgrade;
    std::function<CostRow(int32_t, int32_t)> fnGetAbilityUpgradeCost;
    std::function<ChipRow(int32_t)> fnGetUpStarConf;
    std::function<std::vector<SkillHighRankEntry>()> fnHighRankList;
    // The main role's counter of a type; none when the role lacks it.
    std::function<std::optional<int32_t>(int32_t)> fnMainRoleCounter;
    std::function<QuestRow(int32_t)> fnGetArtifactQuestConfByOrder;                      // from 0
    std::function<QuestRow(int32_t)> fnGetQuestDetailConf;
    std::function<std::optional<int32_t>(int32_t)> fnRoleQuestArg;  // none without that quest
    std::function<bool(int32_t)> fnScenePassed;
  };
  static inline Hooks hooks;

  static const Def::Role* MainRoleInfo() { return fnMainRoleInfo ? fnMainRoleInfo() : nullptr; }
  static EquipmentList* MainRoleEquipList() { return fnMainRoleEquipList ? fnMainRoleEquipList() : nullptr; }

  static void MainRoleUpdateItem(const ItemPtr& it, bool bNotify) { MainRoleUpdateItem(it, bNotify, 0); }
  static void MainRoleUpdateItem(const ItemPtr& it, bool bNotify, int32_t oper);
  static void MainRoleDelItem(int64_t id, bool bNotify, int32_t oper);

  // Links the body equipment's star sub-item worn in its field + 100 (the main role's list
  // when pl is the main role, else pl's own).
  static void AutoSetEquipSubItem(EquipItem* eqit, Player* pl);
  static bool IsFieldEquipAddStar(int32_t field) { return field >= 111 && field <= 115; }

  // Bag queries. The bag count of an index is the stack of its first bag entry.
  // The flag is not consulted: a worn equipment item of the index always counts one.
  static int32_t GetItemNum(int32_t idx, bool bIncludeEquip);
  static bool CheckHaveItem(int32_t idx, int32_t num);
  // Inputs a to d, then the gold; the first short index (501001 for the gold) is reported.
  static bool CheckCombineRule(const Config::ItemCombine::Item* rule, int32_t& idx_not_enough);
  // 1 when the rule can be paid, else the missing index (0 for no rule).
  static int32_t CheckRunesCombine(const Config::ItemCombine::Item* rule);
  static std::vector<ItemPtr> GetItemListOfSubclass(int32_t subclass);
  static std::vector<ItemPtr> GetItemListOfSubclassGift(int32_t subclass);
  static std::vector<ItemPtr> GetStuffListOfSubclass(int32_t subclass);
  static ItemPtr GetItemPart(int32_t subClass, int32_t idx);
  static void ItemIdxNumPairListAppend(std::vector<ItemIdxNumPair>& lstIt, int32_t idx, int32_t num);
  static bool CheckItemGetMethodIgnorePVE(int32_t idx);
  static int32_t getPercent(int32_t a, int32_t b);
  static bool getStatusGuideThreeStarReward();

  // Equipment upgrades of the main role.
  static bool EquipCanStrengthen(const EquipItem* itm);
  // it_up: the row asked (it shares its table).
  static bool EquipCanStrengthen(const EquipItem* itm, std::string& reason, std::vector<int32_t>& lstCostId,
                                 UpgradeConfRow& it_up);
  static int32_t EquipItemGetFirstUpgradeLevel(const EquipItem*) { return 0; }
  static bool EquipCanPromote(const EquipItem* itm, bool bIngoreCost);
  static bool EquipCanPromote(const EquipItem* itm, bool bIngoreCost, std::string& reason,
                              std::vector<int32_t>& lstCostId, UpgradeConfRow& it_up);
  // Field + lvl / 2 + 5 for a promotion row, else 0.
  static int32_t EquipItemGetUprankLevel(const EquipItem* eqit, const Config::ItemUpgrade::Item* uprankconf);
  static bool EquipCanUpQuality(const EquipItem* itm);
  static bool EquipCanUpStar(const EquipItem* itm);
  // The strengthen steps the bag pays at once, from the item's level; the top row never counts.
  static int32_t GetCanStrengthTimes(const EquipItem* itm, std::string& reason);
  static void GetCommonStrengthLevels(const std::vector<const Config::ItemUpgrade::Item*>& lstItem,
                                      const EquipItem* itm, int32_t& countA, int32_t& countB, int32_t& countC);
  // False shows text 1327 as an error notice.
  static bool CanAwakenStrength(const Item* itm);
  static bool CheckEquipRecommanded(const EquipItem* eqit);
  static bool CheckAnyEquipRecommanded();
  static int32_t EquipItemGetCombat(const EquipItem* it);
  static int32_t EquipItemRankAddAttrR(int32_t rank);

  // Skills of the main role.
  static SkillUpgradeStatus SkillGetUpgradeStatus(int32_t skidx, int32_t sklvl);
  static bool SkillCanLvlUp(const SkillItem* skit);
  static bool SkillCanLvlUp(const SkillItem* skit, std::string& sReason);
  static bool SkillCanUpStar(const SkillItem* skit);
  static bool SkillCanUpStar(const SkillItem* skit, std::string& sReason);
  static bool SkillCanActivate(int32_t idx);
  static int32_t GetSkillIndexBySkMtrl(int32_t idx);
  static std::vector<int32_t> GetSkillIdxReadyToActivate();
  static std::vector<SkillPtr> GetSkillsReadyToUpstar();
  static std::vector<SkillPtr> GetSkillsReadyToLvlUp();
  static int32_t GetSkillMtrlMaxNumForCombineOrUpStar(int32_t nSkMtrl);
  // The first unslotted skill that fits the first free slot of chain 1, then of chain 2.
  static SkillPtr HasComboSkillToEquip();
  static int32_t GetFirstInactiveHighRankSkill();

  // Gem sockets. Socket s (1 to 5) of field f is field 1000 + f * 10 + s, opened by counter
  // 8000 + f * 10 + s.
  static int32_t GetGemEqipFiled(int32_t equipField, int32_t gemSlotIdx);
  static int32_t GetGemUnlockField(int32_t equipField, int32_t gemSlotIdx);
  static GemItem::eGemStatus GetGemItemStatus(const GemItem* git, int32_t equipField, int32_t gemSlotIdx);
  // equipIdx is a position in ItemDef::arGemEquipFields; outside it the gem is untouched.
  static void UpdateGemItemStatus(GemItem* git, int32_t equipIdx);
  static bool CheckEquipedGemIsCanLevelUp(const Item* it);
  static bool CheckGemItemCanCombine(const Item* it);
  static bool CheckEquipGemCanMount(int32_t equipField, int32_t pos);
  static bool CheckEquipGemCanMount(const GemItem* itm, int32_t equipField, int32_t pos);
  static bool CheckEquipGemSlotCanOpen(int32_t equipField, int32_t gemSlotIdx);
  static bool EquipGemCanOper(int32_t equipField);
  static std::vector<ItemPtr> GetGemItemInPackage(int32_t gem_type);
  static bool CanMount(const EquipItem* parent_equip, const GemEmbedRule* mount_rule);
  // The gem holder's socket row of that field, as the rules read it; none without one.
  static std::optional<GemEmbedRule> GemEmbedRuleOf(int32_t socketField);
  static bool EquipCanMount(int32_t equip_status, std::string& reason);

  // Jewelry of the main role. Listing recomputes the state and hint of the listed items.
  using JewelryPtr = std::shared_ptr<JewelryItem>;
  static std::vector<JewelryPtr> GetJewelryList();
  static std::vector<JewelryPtr> GetJewelryStuffList(int32_t subClass);
  static std::vector<JewelryPtr> GetJewelryStuffListFightSoul(int32_t subClass);
  static std::vector<JewelryPtr> GetJewelryByRank(const std::vector<int32_t>& ranks);
  static bool HaveJewerlyCanEquipOrWash();
  static bool HaveJewerlyPartCanCombine();
  // Smallest inc_exp first, at most 11; empty unless item is of rank 5.
  static std::vector<JewelryPtr> GetCanStrongJewelryList(const Item* item);
  static bool JewelryCompare(const JewelryItem& a, const JewelryItem& b);
  static ItemAttrRow GetJewelryAttrLv1(const Item* jit);
  static JewelryPtr GetRefreshJewelryItem(const Item* it);
  static int32_t GetJewelryNum(int32_t idx);
  static bool HasDupJewelryInItems(const Config::ItemBase::Item* ipro, const std::vector<const Config::ItemBase::Item*>& lst);
  static JewelryPtr CreateJewelryItem(int32_t idx, int32_t level);
  static ItemPtr GetJewelryBy64Id(const Item* old);

  // The weapon, its add-ons (fields 35 to 37) and pets (subclass 83, worn in field 8001).
  static constexpr int32_t WEAPON_RECOMMAND_NONE = 0;
  static constexpr int32_t WEAPON_RECOMMAND_EQUIP = 1;    // wear it
  static constexpr int32_t WEAPON_RECOMMAND_INHERIT = 2;  // pass the worn weapon's development on to it
  static int32_t GetWeaponRecommand(const WeaponItem* wit);
  static int32_t GetAWeaponRecommand(std::shared_ptr<WeaponItem>& wit_out);
  static int32_t GetWeaponAddOnRecommand(const WeaponAddOnItem* wadit);
  // Duplicates are the other bag entries of the weapon's index; the weapon never counts itself.
  static bool WeaponCanRefine(const WeaponItem* wpn);
  static bool WeaponCanAwaken(const WeaponItem* wpn);
  static bool ItemDefenceCanAwaken(const Item* wpn);
  static bool ItemFightSoulCanAwaken(const Item* wpn);
  static int32_t WeaponItemGetCombat(const WeaponItem* it);
  static int32_t EquipPetItemGetCombat(const Config::ItemAttr::Item* attr);
  static bool GetPetRecommand();
  static bool IsComposedPet();
  static bool IsStarUpPet();

  // Artifacts (subclass 31, position i worn in field 2000 + 10 * i, its rune slots + 1 to + 6)
  // and their runes (subclass 32).
  static std::vector<ItemPtr> GetActiveArtifact();
  static std::vector<ItemPtr> GetUnActiveButUnlockArtifact() { return GetActiveArtifact(); }
  static bool ArtifactCanPromote(const Def::Item& itm);
  static bool CheckAllArtifactCanPromote();
  static bool CanEquipArtifactSkill();
  static std::optional<std::vector<SkillPtr>> GetActiveArtifactSkill();
  static std::vector<int32_t> GetAllArtifactSkillIdx();
  static bool CanUnlockArtifact();
  static int32_t GetErrorOfArtifact();  // -1 when the quests agree with what is held
  static bool checkArtifactQuest(const Config::QuestDetail::Item* item, const Config::ItemBase::Item* mItmBase);
  static bool CanAllArtifactLevelUp();
  static bool CanArtifactLevelUp(const Item* mItem);
  // The worn item in the artifact's field + index is the rune idx.
  static bool HaveRunesInPackage(const Item* mItem, int32_t idx, int32_t index);
  static bool HaveAndCanEquipRunesFromAllArtifact();
  static bool HaveAndCanEquipRunesFromOneArtifact(const Item* mItem);
  static bool HaveAndCanCombineRunesFromAllArtifact();
  static bool HaveAndCanCombineRunesFromOneArtifact(const Item* mItem);
  static bool HaveAndCanEquipRunesFromFirstArtifact();
  static bool HaveAndCanEquipFirstRunesFromOneArtifact(const Item* mItem);   // runes_idx_2 in slot + 2
  static bool HaveAndCanEquipSecondRunesFromFirstArtifact();
  static bool HaveAndCanEquipSecondRunesFromOneArtifact(const Item* mItem);  // runes_idx_3 in slot + 3
  static std::optional<std::vector<EquipItemAttrValue>> GetEquipedRunesAttr(const Item* mItem);

  // Card atlases, from the role's counters: 10011000 + atlas its scene (unlocked above 0),
  // 9300 + atlas its active groups, 10010001 + 2 * atlas the bits of groups 1 to 32 and
  // 10010000 + 2 * atlas those of groups 33 to 64.
  static std::vector<int32_t> GetUnlockAtlas();
  static bool GetAtlasUnlockStatus(int32_t atlasIdx);
  static std::string GetAtlasNameByIdx(int32_t idx);
  static int32_t GetAtlasRefreshCost();
  static int32_t GetAtlasFreeRefreshNum();
  static int32_t GetAtlasCurRefreshNum();
  static int32_t GetAtlasGroupActiveNum(int32_t atlasIdx);
  static int32_t GetCurAtlasSceneID(int32_t atlasIdx);
  static bool CheckAtlasGroupItemCanActive(int32_t atlasIdx, int32_t groupItemIdx);
  static bool GetAtlasGroupUnlockStatus(int32_t atlasIdx, int32_t atlasGroupIdx);
  // Both containers are emptied first.
  static void GetRelatedCardListByAtlasIdx(int32_t atlasIdx, ItemContainer& cnTotal, ItemContainer& cnAlready);
  static std::shared_ptr<ItemContainer> GetNeededCardListByAtlasIdx(int32_t atlasIdx);
  static AtlasCardNum GetNeedAtlasCardNum(int32_t idx);

  // The item answers, applied after their handler checked the code: gains counted before
  // the records are applied, then the notices.
  static void ApplyOperItems(const Msg::OperItems::Res& res);
  static void ApplyGetItems(const Msg::GetItems::Res& res);
  static void ApplyCombineItem(const Msg::CombineItem::Res& res);
  // The check-in answer has the combine layout; nothing is announced.
  static void ApplyCheckIn(const Msg::CombineItem::Res& res);

  // Jewelry fields.
  static const std::vector<JeweryFieldDesc>& arJewFieldToRefineSubCls();
  static int32_t JeweyFieldToRefineSubClass(int32_t f);
  static int32_t RefineSubClassToJeweryField(int32_t scls);
  static std::string JeweyFieldName(int32_t f);

  // Attribute arithmetic. Table values are summed in 64 bits and clamped to the 32-bit range.
  using AttrRow = Config::ItemAttr::Item;
  static inline const std::vector<int32_t> arItemAttrType = {2, 1, 3, 6, 7, 8, 9, 10};
  static std::shared_ptr<AttrRow> ItemAttrClone(const AttrRow* src);
  static std::shared_ptr<AttrRow> ItemAttrAdd(const AttrRow* attr1, const AttrRow* attr2);
  static std::shared_ptr<AttrRow> ItemAttrSub(const AttrRow* attr1, const AttrRow* attr2);
  static int32_t ItemAttrGetValue(const AttrRow* attr, int32_t nAttrType);
  static int32_t ItemAttrGetValue(const Def::RoleAttr* attr, int32_t nAttrType);
  static void ItemAttrAddValue(AttrRow* attr, int32_t nAttrType, int32_t nAttrV);
  static std::vector<EquipItemAttrValue> GetAttrValueList(const AttrRow* attr);
  static std::vector<EquipItemAttrValue> GetStarAndAttrValueList(const AttrRow* attr, const AttrRow* starAttr);
  static EquipItemAttrValue GetAAttrValue(const AttrRow* attr);
  static std::vector<EquipItemAttrCompare> GetAttrListWCompare(const AttrRow* attr_ref, const AttrRow* attr_cur);
  static EquipItemAttrCompare GetAAttrWCompare(const AttrRow* attr_ref, const AttrRow* attr_cur);
  static std::vector<EquipItemAttrDetailInfo> EquipCalcAttrDetail(const EquipItem* it);
  static const Def::ItemDimension* GetItemDimension(const Item* item, int32_t nType);
  static std::optional<std::vector<Def::ItemAttr>> GetItemAttrByRandAttr(const Item* it);
  static std::optional<std::vector<EquipItemAttrValue>> GetItemAttrsFromItemDimension(const Item* item, int32_t nType,
                                                                                      bool bSwap);
  static float CalcDamResist(int32_t dr);
};
