/*
 * Reads role attributes out of protobuf messages, either by field number or as fixed sets.
 * GetDimensionAttrs combines the lookups: FindDimension picks the item's block and GetAttrValue
 * reads each listed type from it.
 */
#include "core/def/DefAttr.h"

namespace Def {

// type is a RoleAttr field number. Types without a case, atkdev and dodge among them, give 0, the
// same as an attribute whose value is 0.
int32_t GetAttrValue(const RoleAttr& attr, int32_t type) {
  switch (type) {
    case RoleAttr::kHpFieldNumber: return attr.hp();
    case RoleAttr::kAtkFieldNumber: return attr.atk();
    case RoleAttr::kDefFieldNumber: return attr.def();
    case RoleAttr::kCrirFieldNumber: return attr.crir();
    case RoleAttr::kCrivFieldNumber: return attr.criv();
    case RoleAttr::kDesFieldNumber: return attr.des();
    case RoleAttr::kDamaddrFieldNumber: return attr.damaddr();
    case RoleAttr::kDamresistFieldNumber: return attr.damresist();
    default: return 0;
  }
}

// The first entry of that type wins. The pointer refers into item, so item must outlive it and
// stay unchanged meanwhile.
const ItemDimension* FindDimension(const Item& item, int32_t type) {
  if (!item.has_rnd_attr()) return nullptr;
  for (const auto& dim : item.rnd_attr().dim()) {
    if (dim.type() == type) return &dim;
  }
  return nullptr;
}

std::optional<std::vector<std::pair<int32_t, int32_t>>> GetDimensionAttrs(const Item& item,
                                                                          int32_t dimType,
                                                                          bool swap) {
  const ItemDimension* dim = FindDimension(item, dimType);
  if (!dim) return std::nullopt;
  // A missing block gives nullopt, whereas a present block with only zeros gives an empty list.
  // Pairs follow the order of kItemAttrTypes.
  if (swap ? !dim->has_attr_swap() : !dim->has_attr()) return std::nullopt;
  const RoleAttr& block = swap ? dim->attr_swap() : dim->attr();
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t type : kItemAttrTypes) {
    if (int32_t v = GetAttrValue(block, type); v != 0) out.emplace_back(type, v);
  }
  return out;
}

// Copies field by field, so a field not listed here, such as dodge, is left unset in the result.
RoleAttr CloneAttr(const RoleAttr& attr) {
  RoleAttr out;
  out.set_atk(attr.atk());
  out.set_atkdev(attr.atkdev());
  out.set_crir(attr.crir());
  out.set_criv(attr.criv());
  out.set_def(attr.def());
  out.set_des(attr.des());
  out.set_hp(attr.hp());
  out.set_damaddr(attr.damaddr());
  out.set_damresist(attr.damresist());
  return out;
}

// Callers get values by position, not field number: index 0 is hp, 3 is atkdev, 4 is dodge.
std::array<int32_t, 10> GetBaseAttrs(const RoleAttr& attr) {
  return {attr.hp(),  attr.atk(),  attr.def(), attr.atkdev(),  attr.dodge(),
          attr.crir(), attr.criv(), attr.des(), attr.damaddr(), attr.damresist()};
}

}  // namespace Def
