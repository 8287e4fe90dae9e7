#pragma once
// Name-to-value lookups of the shared enumerations of "Def/Common.proto". Scripts and scene
// texts name values exactly as the schema does, so matching is exact and case-sensitive.
#include <google/protobuf/descriptor.h>

#include <cstdint>
#include <string_view>

namespace Def {

// The enumeration of "Def/Common.proto" with that name ("EventType"), or null.
const google::protobuf::EnumDescriptor* FindEnum(std::string_view enumName);

// The number of `valueName` in the enumeration `enumName`; false when either is unknown.
bool TryGetEnumValue(std::string_view enumName, std::string_view valueName, int32_t& value);

// An event or action code of a scene-event text: a decimal number ("23"), or "#" followed by a
// Def.EventType value name ("#EVENT_NPC_DIE"). Blanks around the text are ignored; false when
// the text is neither.
bool ParseEventType(std::string_view text, int32_t& value);

}  // namespace Def
