#pragma once
// The enumerations of "Def/Common.proto" as constant tables that tools/defenums writes at build
// time: looking a name up builds no descriptor (the file's descriptor is large).
#include <cstdint>
#include <span>
#include <string_view>

#include "core/def/DefEnum.h"

namespace Def::enumtable {

struct Enum {
  std::string_view name;
  std::span<const EnumValueName> values;  // in declaration order
  std::span<const uint16_t> byName;       // indices into values, in name order
};

// In name order.
extern const std::span<const Enum> kEnums;

}  // namespace Def::enumtable
