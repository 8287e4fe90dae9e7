#pragma once
// Name-to-value lookups of the shared enumerations of "Def/Common.proto". Scripts and scene
// texts name values exactly as the schema does, so matching is exact and case-sensitive.
#include <google/protobuf/descriptor.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace Def {

// The enumeration of "Def/Common.proto" with that name ("EventType"), or null. Builds the
// file's descriptor; EnumValues serves the values without it.
const google::protobuf::EnumDescriptor* FindEnum(std::string_view enumName);

struct EnumValueName {
  std::string_view name;
  int32_t number;
};

// The values of that enumeration of "Def/Common.proto" in declaration order; empty when there
// is no such enumeration.
std::span<const EnumValueName> EnumValues(std::string_view enumName);

// The number of `valueName` in the enumeration `enumName`; false when either is unknown.
bool TryGetEnumValue(std::string_view enumName, std::string_view valueName, int32_t& value);

// An event or action code of a scene-event text: a decimal number ("23"), or "#" followed by a
// Def.EventType value name ("#EVENT_NPC_DIE"). Blanks around the text are ignored; false when
// the text is neither.
bool ParseEventType(std::string_view text, int32_t& value);

}  // namespace Def
