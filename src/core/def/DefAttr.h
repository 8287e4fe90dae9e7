#pragma once
// Conversions of role attribute blocks (Def.RoleAttr) that the item rules and the characters
// share: value by attribute type, the attributes of an item's growth dimension and the copy of
// the base values. Pure functions over records.
#include "Def/Item.pb.h"
#include "Def/RoleAttr.pb.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Def {

// Item attribute types in the order the forms list them: atk, hp, def, crir, criv, des,
// damaddr, damresist. Extra attack and dodge are never item attributes.
inline constexpr std::array<int32_t, 8> kItemAttrTypes{2, 1, 3, 6, 7, 8, 9, 10};

// The field numbered `type` for the item attribute types (1, 2, 3, 6, 7, 8, 9, 10); 0 otherwise.
int32_t GetAttrValue(const RoleAttr& attr, int32_t type);

// The item's growth dimension of that type (first match), or null.
const ItemDimension* FindDimension(const Item& item, int32_t type);

// (attribute type, value) for the item attribute types, in kItemAttrTypes order, whose value in
// the dimension's `attr` block (`attr_swap` when `swap`) is not 0. None when the item has no such
// dimension or the chosen block is absent.
std::optional<std::vector<std::pair<int32_t, int32_t>>> GetDimensionAttrs(const Item& item,
                                                                          int32_t dimType,
                                                                          bool swap);

// A new block holding hp, atk, def, atkdev, crir, criv, des, damaddr and damresist of `attr`;
// every other field 0 (dodge included). Kept as the old block of attribute-change notices.
RoleAttr CloneAttr(const RoleAttr& attr);

// The ten base values, fields 1 to 10 in number order (hp ... damresist).
std::array<int32_t, 10> GetBaseAttrs(const RoleAttr& attr);

}  // namespace Def
