#pragma once
// The item rules of the main role: routing of received items into the skill list, the worn
// equipment or the bag; applying the item answers of the server with their gain lists; the
// jewelry field table; attribute arithmetic over attribute rows. The main role is reached
// through the hooks below, set by the process wiring; without a main role the routing does
// nothing and the rules answer none, 0 or empty. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cfg/ItemAttr.pb.h"
#include "Def/Item.pb.h"
#include "Def/Role.pb.h"
#include "Def/RoleAttr.pb.h"
#include "Msg/CombineItem.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "item/EquipItem.h"
#include "item/EquipItemProMgr.h"
#include "item/Item.h"
#include "item/ItemDef.h"

class EquipmentList;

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
  // The battle power of an attribute row for a role class (0 without a row).
  static inline std::function<int32_t(int32_t, const Config::ItemAttr::Item*)> fnGetCombatForItemAttr;

  static const Def::Role* MainRoleInfo() { return fnMainRoleInfo ? fnMainRoleInfo() : nullptr; }
  static EquipmentList* MainRoleEquipList() { return fnMainRoleEquipList ? fnMainRoleEquipList() : nullptr; }

  static void MainRoleUpdateItem(const ItemPtr& it, bool bNotify) { MainRoleUpdateItem(it, bNotify, 0); }
  static void MainRoleUpdateItem(const ItemPtr& it, bool bNotify, int32_t oper);
  static void MainRoleDelItem(int64_t id, bool bNotify, int32_t oper);

  // The item answers, applied after their handler checked the code: gains counted before
  // the records are applied, then the notices.
  static void ApplyOperItems(const Msg::OperItems::Res& res);
  static void ApplyGetItems(const Msg::GetItems::Res& res);
  static void ApplyCombineItem(const Msg::CombineItem::Res& res);
  // The check-in answer has the combine layout; nothing is announced.
  static void ApplyCheckIn(const Msg::CombineItem::Res& res);

  // Equipment recommendation: a bag piece beats the worn one of its subclass (by rank, then
  // battle power); any bag piece does.
  static bool CheckEquipRecommanded(const EquipItem* eqit);
  static bool CheckAnyEquipRecommanded();
  static int32_t EquipItemGetCombat(const EquipItem* it);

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
