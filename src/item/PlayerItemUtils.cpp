#include "item/PlayerItemUtils.h"

#include "core/GameUtils.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "item/EquipmentList.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/SkillItem.h"

namespace {
bool InSlot(const Def::Item& r) { return r.field() > 0; }
}  // namespace

// ---- routing ----

void PlayerItemUtils::MainRoleUpdateItem(const ItemPtr& it, bool bNotify, int32_t oper) {
  if (!it || !MainRoleInfo()) return;
  if (dynamic_cast<SkillItem*>(it.get()) && !dynamic_cast<PetItem*>(it.get()) && !dynamic_cast<RideItem*>(it.get())) {
    if (fnSkillAddUpdate) fnSkillAddUpdate(it, bNotify);
    return;
  }
  ItemPackage* bag = ItemPackage::Cur();
  EquipmentList* worn = MainRoleEquipList();
  if (it->src.field() != 0) {
    if (bag)
      if (ItemPtr old = bag->FindByID(it->src.id())) bag->DelItem(old, bNotify);
    if (worn) worn->AddUpdateItem(it, bNotify);
  } else {
    if (worn)
      if (ItemPtr old = worn->FindByID(it->src.id())) worn->DelItem(old, bNotify);
    if (bag) bag->AddUpdateItem(it, bNotify, oper);
  }
}

void PlayerItemUtils::MainRoleDelItem(int64_t id, bool bNotify, int32_t) {
  ItemPackage* bag = ItemPackage::Cur();
  if (bag)
    if (ItemPtr held = bag->FindByID(id)) {
      bag->DelItem(held, bNotify);
      return;
    }
  if (!MainRoleInfo()) return;
  if (fnSkillDel) fnSkillDel(id);
  if (EquipmentList* worn = MainRoleEquipList())
    if (ItemPtr held = worn->FindByID(id)) worn->DelItem(held, bNotify);
}

// ---- equipment recommendation ----

bool PlayerItemUtils::CheckEquipRecommanded(const EquipItem* eqit) {
  if (!eqit || !eqit->pro || !MainRoleInfo()) return false;
  const EquipmentList* worn = MainRoleEquipList();
  const Item* cur = nullptr;
  if (worn)
    for (const ItemPtr& it : worn->lstItem)
      if (it && it->pro && it->pro->subclass() == eqit->pro->subclass() && it->src.stack() > 0) {
        cur = it.get();
        break;
      }
  const auto* curEq = dynamic_cast<const EquipItem*>(cur);
  if (!curEq) return true;
  if (eqit->pro->rank() != curEq->pro->rank()) return eqit->pro->rank() > curEq->pro->rank();
  return EquipItemGetCombat(eqit) > EquipItemGetCombat(curEq);
}

bool PlayerItemUtils::CheckAnyEquipRecommanded() {
  const ItemPackage* bag = ItemPackage::Cur();
  if (!MainRoleInfo() || !bag) return false;
  for (const ItemPtr& it : bag->lstItem) {
    if (!it || !it->pro || it->pro->subclass() == 0) continue;
    if (const auto* eq = dynamic_cast<const EquipItem*>(it.get()); eq && CheckEquipRecommanded(eq)) return true;
  }
  return false;
}

int32_t PlayerItemUtils::EquipItemGetCombat(const EquipItem* it) {
  if (!it || !fnGetCombatForItemAttr) return 0;
  const Def::Role* me = MainRoleInfo();
  return fnGetCombatForItemAttr(me ? me->cls() : 0, it->attr.get());
}

// ---- the item answers ----

void PlayerItemUtils::ApplyOperItems(const Msg::OperItems::Res& res) {
  ItemPackage* bag = ItemPackage::Cur();
  EquipmentList* worn = MainRoleEquipList();
  std::vector<ItemIdxNumPair> delta;
  for (const Def::Item& r : res.item()) {
    if (InSlot(r) || (worn && worn->FindByID(r.id()))) continue;
    const int64_t d = int64_t(r.stack()) - (bag ? bag->GetItemNum(r.idx()) : 0);
    if (d >= 0) delta.emplace_back(r.idx(), int32_t(d));
  }
  for (const Def::Item& r : res.item()) {
    if (r.stack() < 1) MainRoleDelItem(r.id(), true, res.oper());
    else MainRoleUpdateItem(Item::ParsePB(r), true);
  }
  if (!delta.empty()) ItemOPNotifier::Instance().NotifyGainList(delta, res.oper());
  ItemOPNotifier::Instance().NotifyItemOper(res, delta);
}

void PlayerItemUtils::ApplyGetItems(const Msg::GetItems::Res& res) {
  ItemPackage* bag = ItemPackage::Cur();
  EquipmentList* worn = MainRoleEquipList();
  const bool noRole = MainRoleInfo() == nullptr;
  std::vector<ItemIdxNumPair> delta;
  for (const Def::Item& r : res.item()) {
    auto row = ItemProMgr::Instance().Find(r.idx());
    if (!row) continue;
    if (row->max_stack() != 1) {
      const int64_t d = int64_t(r.stack()) - (bag ? bag->GetItemNum(r.idx()) : 0);
      if (d >= 0) delta.emplace_back(r.idx(), int32_t(d));
    } else if (!InSlot(r)) {
      const bool held = (worn && worn->FindByID(r.id())) || (bag && bag->FindByID(r.id()));
      if (noRole || !held) delta.emplace_back(r.idx(), 1);
    }
  }
  for (const Def::Item& r : res.item()) MainRoleUpdateItem(Item::ParsePB(r), true, res.oper());
  if (!delta.empty()) ItemOPNotifier::Instance().NotifyGainList(delta, res.oper());
}

void PlayerItemUtils::ApplyCombineItem(const Msg::CombineItem::Res& res) {
  if (!MainRoleInfo()) return;
  for (const Def::Item& r : res.item()) MainRoleUpdateItem(Item::ParsePB(r), true);
  ItemOPNotifier::Instance().NotifyItemCombine(res);
}

void PlayerItemUtils::ApplyCheckIn(const Msg::CombineItem::Res& res) {
  for (const Def::Item& r : res.item()) MainRoleUpdateItem(Item::ParsePB(r), true);
}

// ---- jewelry fields ----

const std::vector<JeweryFieldDesc>& PlayerItemUtils::arJewFieldToRefineSubCls() {
  static const std::vector<JeweryFieldDesc> table = [] {
    std::vector<JeweryFieldDesc> t;
    for (int i = 0; i < 6; ++i) t.push_back({21 + i, 231 + i, GameLang::GetText(522 + i)});
    return t;
  }();
  return table;
}

int32_t PlayerItemUtils::JeweyFieldToRefineSubClass(int32_t f) {
  for (const auto& e : arJewFieldToRefineSubCls())
    if (e.jewery_field == f) return e.refine_subcls;
  return 0;
}

int32_t PlayerItemUtils::RefineSubClassToJeweryField(int32_t scls) {
  for (const auto& e : arJewFieldToRefineSubCls())
    if (e.refine_subcls == scls) return e.jewery_field;
  return 0;
}

std::string PlayerItemUtils::JeweyFieldName(int32_t f) {
  for (const auto& e : arJewFieldToRefineSubCls())
    if (e.jewery_field == f) return e.field_name;
  return {};
}

// ---- attribute arithmetic ----

using AttrRow = PlayerItemUtils::AttrRow;

std::shared_ptr<AttrRow> PlayerItemUtils::ItemAttrClone(const AttrRow* src) {
  auto r = std::make_shared<AttrRow>();
  if (!src) return r;
  r->set_idx(src->idx());
  r->set_lvl(src->lvl());
  r->set_hp(src->hp());
  r->set_atk(src->atk());
  r->set_atkdev(src->atkdev());
  r->set_def(src->def());
  r->set_crir(src->crir());
  r->set_criv(src->criv());
  r->set_des(src->des());
  r->set_damaddr(src->damaddr());
  r->set_damresist(src->damresist());
  return r;
}

namespace {
// The attribute of a code of ItemAttrGetValue set to v.
void SetValue(AttrRow* a, int32_t t, int32_t v) {
  switch (t) {
    case 1: a->set_hp(v); break;
    case 2: a->set_atk(v); break;
    case 3: a->set_def(v); break;
    case 4: a->set_atkdev(v); break;
    case 5: a->set_dodge(v); break;
    case 6: a->set_crir(v); break;
    case 7: a->set_criv(v); break;
    case 8: a->set_des(v); break;
    case 9: a->set_damaddr(v); break;
    case 10: a->set_damresist(v); break;
    default: break;
  }
}

// Table values: the sum or difference is taken whole in 64 bits, then clamped once.
std::shared_ptr<AttrRow> Sum(const AttrRow* a, const AttrRow* b, int sign) {
  auto r = PlayerItemUtils::ItemAttrClone(a);
  if (!b) return r;
  for (int code : {1, 2, 3, 4, 6, 7, 8, 9, 10})
    SetValue(r.get(), code,
             GameUtils::AddClamped(PlayerItemUtils::ItemAttrGetValue(r.get(), code),
                                   int64_t{sign} * PlayerItemUtils::ItemAttrGetValue(b, code)));
  return r;
}
}  // namespace

std::shared_ptr<AttrRow> PlayerItemUtils::ItemAttrAdd(const AttrRow* attr1, const AttrRow* attr2) { return Sum(attr1, attr2, 1); }
std::shared_ptr<AttrRow> PlayerItemUtils::ItemAttrSub(const AttrRow* attr1, const AttrRow* attr2) { return Sum(attr1, attr2, -1); }

int32_t PlayerItemUtils::ItemAttrGetValue(const AttrRow* a, int32_t t) {
  if (!a) return 0;
  switch (t) {
    case 1: return a->hp();
    case 2: return a->atk();
    case 3: return a->def();
    case 4: return a->atkdev();
    case 5: return a->dodge();
    case 6: return a->crir();
    case 7: return a->criv();
    case 8: return a->des();
    case 9: return a->damaddr();
    case 10: return a->damresist();
    default: return 0;
  }
}

int32_t PlayerItemUtils::ItemAttrGetValue(const Def::RoleAttr* a, int32_t t) {
  if (!a) return 0;
  switch (t) {
    case 1: return int32_t(a->hp());
    case 2: return a->atk();
    case 3: return a->def();
    case 6: return a->crir();
    case 7: return a->criv();
    case 8: return a->des();
    case 9: return a->damaddr();
    case 10: return a->damresist();
    default: return 0;
  }
}

void PlayerItemUtils::ItemAttrAddValue(AttrRow* a, int32_t t, int32_t v) {
  if (a) SetValue(a, t, GameUtils::AddClamped(ItemAttrGetValue(a, t), v));
}

std::vector<EquipItemAttrValue> PlayerItemUtils::GetAttrValueList(const AttrRow* attr) {
  std::vector<EquipItemAttrValue> out;
  if (!attr) return out;
  for (int32_t t : arItemAttrType)
    if (int32_t v = ItemAttrGetValue(attr, t)) out.emplace_back(t, v);
  return out;
}

std::vector<EquipItemAttrValue> PlayerItemUtils::GetStarAndAttrValueList(const AttrRow* attr, const AttrRow* starAttr) {
  std::vector<EquipItemAttrValue> out;
  if (!attr) return out;
  for (int32_t t : arItemAttrType)
    if (int32_t v = ItemAttrGetValue(attr, t)) out.emplace_back(t, GameUtils::AddClamped(v, ItemAttrGetValue(starAttr, t)));
  return out;
}

EquipItemAttrValue PlayerItemUtils::GetAAttrValue(const AttrRow* attr) {
  auto l = GetAttrValueList(attr);
  return l.empty() ? EquipItemAttrValue(0, 0) : l.front();
}

std::vector<EquipItemAttrCompare> PlayerItemUtils::GetAttrListWCompare(const AttrRow* attr_ref, const AttrRow* attr_cur) {
  std::vector<EquipItemAttrCompare> out;
  if (!attr_ref || !attr_cur) return out;
  for (int32_t t : arItemAttrType) {
    const int32_t c = ItemAttrGetValue(attr_cur, t), r = ItemAttrGetValue(attr_ref, t);
    if (c > 0 || c != r) out.emplace_back(t, c, GameUtils::AddClamped(c, -int64_t{r}));
  }
  return out;
}

EquipItemAttrCompare PlayerItemUtils::GetAAttrWCompare(const AttrRow* attr_ref, const AttrRow* attr_cur) {
  auto l = GetAttrListWCompare(attr_ref, attr_cur);
  return l.empty() ? EquipItemAttrCompare(0, 0, 0) : l.front();
}

std::vector<EquipItemAttrDetailInfo> PlayerItemUtils::EquipCalcAttrDetail(const EquipItem* it) {
  std::vector<EquipItemAttrDetailInfo> out;
  if (!it || !it->pro) return out;
  const auto* g = EquipItemProMgr::Instance().GetEqAttrGroup(it->pro->attr_idx());
  if (!g) return out;
  auto lv1 = g->GetAttrForLvl(1);
  auto lvX = g->GetAttr_StrengthenOnly(it->src.lvl());
  for (int32_t t : arItemAttrType) {
    const int32_t total = ItemAttrGetValue(it->attr.get(), t);
    if (total <= 0) continue;
    out.push_back({t, ItemAttrGetValue(lv1.get(), t), ItemAttrGetValue(lvX.get(), t), total});
  }
  return out;
}

const Def::ItemDimension* PlayerItemUtils::GetItemDimension(const Item* item, int32_t nType) {
  if (!item || !item->src.has_rnd_attr()) return nullptr;
  for (const auto& d : item->src.rnd_attr().dim())
    if (d.type() == nType) return &d;
  return nullptr;
}

std::optional<std::vector<Def::ItemAttr>> PlayerItemUtils::GetItemAttrByRandAttr(const Item* it) {
  if (!it) return std::nullopt;
  return std::vector<Def::ItemAttr>(it->src.rnd_attr().item().begin(), it->src.rnd_attr().item().end());
}

std::optional<std::vector<EquipItemAttrValue>> PlayerItemUtils::GetItemAttrsFromItemDimension(const Item* item,
                                                                                             int32_t nType, bool bSwap) {
  const Def::ItemDimension* d = GetItemDimension(item, nType);
  if (!d) return std::nullopt;
  if (bSwap ? !d->has_attr_swap() : !d->has_attr()) return std::nullopt;
  const Def::RoleAttr& ra = bSwap ? d->attr_swap() : d->attr();
  std::vector<EquipItemAttrValue> out;
  for (int32_t t : arItemAttrType)
    if (int32_t v = ItemAttrGetValue(&ra, t)) out.emplace_back(t, v);
  return out;
}

float PlayerItemUtils::CalcDamResist(int32_t dr) {
  const float x = float(CounterConf::Instance().GetCounterValue(520110, 100)) * 0.0001f * float(dr);
  return x / (x + 100.0f);
}
