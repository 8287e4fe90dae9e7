/*
 * Answers title questions by combining item-table rows with what the main role wears or carries.
 * Per-row functions test ownership through findMyTitle, per-kind functions fold them over RowsOf,
 * and the functions for all kinds loop over TitleSubClass, so a change in a lower level shifts the
 * totals above it. The isMe flag chooses between owned titles and the whole table. The quest
 * getters walk the quest list again through getNextQuestCfg on each call, so their answers follow
 * the current quest records and items.
 */
#include "features/title/TitleUtils.h"

#include <algorithm>

#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/tables/CombatConfMgr.h"
#include "core/LogMgr.h"
#include "features/quest/RoleQuestMgr.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemDef.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "net/NetworkManager.h"
#include "script/MainRoleScriptInterface.h"

// The totals cover exactly these five kinds; a subclass that IsTitleSubclass accepts, such as
// 4250, adds nothing to them unless it is listed here.
const std::vector<int32_t> TitleUtils::TitleSubClass = {4201, 4202, 4203, 4204, 4205};
const std::vector<int32_t> TitleUtils::attrType = {1, 2, 3};

namespace {
constexpr int32_t kQuestStatusDone = 5;

std::vector<EquipItemAttrValue> TitleAttrs(const TitleUtils::Row& row) {
  if (!row) return {};
  EquipItemProMgr::AttrPtr attr = EquipItemProMgr::Instance().GetItemAttr(row->attr_idx(), 1);
  return PlayerItemUtils::GetAttrValueList(attr.get());
}
}  // namespace

std::vector<TitleUtils::Row> TitleUtils::RowsOf(int32_t kind) {
  return ItemProMgr::Instance().GetItemsOfTypeAndSubClass(1, kind);
}

int32_t TitleUtils::ShownTitleIdx() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->GetCounterNum(kCounterTitle, 0) : 0;
}

ItemPtr TitleUtils::findMyTitle(int32_t idx) {
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return nullptr;
  // Worn equipment is searched before the bag, so a title found in both places comes back as the
  // worn one.
  if (me->mEquipList)
    if (ItemPtr worn = me->mEquipList->FindByIndex(idx)) return worn;
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetTitleByIdx(idx) : nullptr;
}

// With isMe false the ownership test is skipped, which gives the value the title would have for
// the role's class. Missing rows, missing attributes and unowned titles all give 0.
int32_t TitleUtils::getFightValByTitleConfig(const Row& row, bool isMe) {
  if (!row) return 0;
  if (isMe && !findMyTitle(row->idx())) return 0;
  EquipItemProMgr::AttrPtr attr = EquipItemProMgr::Instance().GetItemAttr(row->attr_idx(), 1);
  if (!attr) return 0;
  const MainRole* me = PlayerManager::CurMainRole();
  return CombatConfMgr::Instance().GetCombatForItemAttr(me ? me->mRoleInfo.cls() : 0, attr.get());
}

int32_t TitleUtils::getFightValByType(int32_t kind, bool isMe) {
  int32_t best = 0;
  for (const Row& row : RowsOf(kind)) best = std::max(best, getFightValByTitleConfig(row, isMe));
  return best;
}

int32_t TitleUtils::getOneMaxFightVal(bool isMe) {
  int32_t best = 0;
  for (int32_t kind : TitleSubClass) best = std::max(best, getFightValByType(kind, isMe));
  return best;
}

// Adds the best title of each kind: bests of 300, 100, 0, 0 and 0 give 400, where
// getOneMaxFightVal gives 300.
int32_t TitleUtils::getAllFightVal(bool isMe) {
  int32_t sum = 0;
  for (int32_t kind : TitleSubClass) sum += getFightValByType(kind, isMe);
  return sum;
}

int32_t TitleUtils::getCountByTitleConfig(const Row& row, bool isMe) {
  if (!row) return 0;
  return isMe && !findMyTitle(row->idx()) ? 0 : 1;
}

int32_t TitleUtils::getCountByType(int32_t kind, bool isMe) {
  int32_t n = 0;
  for (const Row& row : RowsOf(kind)) n += getCountByTitleConfig(row, isMe);
  return n;
}

int32_t TitleUtils::getAllCount(bool isMe) {
  int32_t n = 0;
  for (int32_t kind : TitleSubClass) n += getCountByType(kind, isMe);
  return n;
}

int32_t TitleUtils::getAttrValueByType(const Row& row, bool isMe, int32_t type) {
  if (!row || !isMe || !findMyTitle(row->idx())) return 0;
  for (const EquipItemAttrValue& v : TitleAttrs(row))
    if (v.t == type) return v.v;
  return 0;
}

// Unlike the two-argument overload, this returns the largest value of one attribute within the
// kind, not a number of titles. With isMe false it is 0, since getAttrValueByType answers only for
// owned titles.
int32_t TitleUtils::getCountByType(int32_t kind, bool isMe, int32_t type) {
  int32_t best = 0;
  for (const Row& row : RowsOf(kind)) best = std::max(best, getAttrValueByType(row, isMe, type));
  return best;
}

int32_t TitleUtils::getAllTypeCount(bool isMe, int32_t type) {
  int32_t sum = 0;
  for (int32_t kind : TitleSubClass) sum += getCountByType(kind, isMe, type);
  return sum;
}

// The reference is to the shared map, which the next call clears and refills, so copy it to keep a
// result. Iteration follows the attribute names, not the order of attrType.
const std::map<std::string, int32_t>& TitleUtils::getAttrTotal() {
  attrTotal.clear();
  for (int32_t type : attrType) attrTotal[ItemDef::ItemAttrTypeToString(type)] = getAllTypeCount(true, type);
  return attrTotal;
}

bool TitleUtils::reqTitle(const ItemPtr& item) {
  const MainRole* me = PlayerManager::CurMainRole();
  NetworkManager* net = NetworkManager::Cur();
  if (!me || !item || !net) return false;
  // The comparison uses the title's idx, while the request carries the item's id. True means only
  // that the request was handed to the network, not that the title is already shown.
  if (me->GetCounterNum(kCounterTitle, 0) == item->src.idx()) return false;
  Msg::OperItems::Req req;
  req.set_oper(kEventSetTitle);
  req.set_id(item->src.id());
  net->SendPack("Msg.OperItems.Req", req);
  LogMgr::Log(LogMgr::LOG_UI, "TitleUtils: asked to show title " + std::to_string(item->src.idx()));
  return true;
}

// Returns the first unfinished row in the order of the list. A quest record decides alone: status
// 5 or more skips the row, 4 or less returns it. Without a record, the row is skipped when its
// reward title is already owned.
QuestConfMgr::DetailRow TitleUtils::getNextQuestCfg() {
  const RoleQuestMgr* quests = RoleQuestMgr::Cur();
  for (const QuestConfMgr::DetailRow& row : QuestConfMgr::Instance().GetTitleQuestConfByCombat()) {
    const RoleQuest* rec = quests ? quests->FindByIndex(row->idx()) : nullptr;
    if (rec) {
      if (rec->src.status() >= kQuestStatusDone) continue;
      return row;
    }
    if (findMyTitle(row->reward_a())) continue;
    return row;
  }
  return nullptr;
}

int32_t TitleUtils::getNextQuestCombat() {
  QuestConfMgr::DetailRow row = getNextQuestCfg();
  return row ? row->end_arg_b() : 0;
}

std::string TitleUtils::getNextQuestCombatIcon() {
  QuestConfMgr::DetailRow row = getNextQuestCfg();
  if (!row) return {};
  Row item = ItemProMgr::Instance().Find(row->reward_a());
  return item ? item->icon() : std::string();
}

std::string TitleUtils::getCurrentCombatTitleIcon() {
  std::string icon;
  // Each match overwrites the one before, so the last owned title with a positive combat value in
  // table order gives the icon, whether or not it is the strongest.
  for (const Row& row : RowsOf(4201))
    if (findMyTitle(row->idx()) && getFightValByTitleConfig(row, true) > 0) icon = row->icon();
  return icon;
}

bool TitleUtils::SendQuest() {
  QuestConfMgr::DetailRow row = getNextQuestCfg();
  if (!row) return false;
  ScriptInterface::MainRoleScriptInterface::SendQuest(row->idx());
  return true;
}
