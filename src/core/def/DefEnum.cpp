/*
 * Answers name lookups with two binary searches over constant tables: first for the enumeration,
 * then for the value through its name-ordered index. ParseEventType sends "#" names down that path
 * and reads other text as a decimal number. Only FindEnum goes to the protobuf descriptor.
 */
#include "core/def/DefEnum.h"

#include "Def/Common.pb.h"
#include "core/def/DefEnumTable.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace Def {

namespace {

const google::protobuf::FileDescriptor* CommonFile() {
  return Common::descriptor()->file();
}

std::string_view Trim(std::string_view s) {
  constexpr std::string_view kBlank = " \t\r\n";
  auto b = s.find_first_not_of(kBlank);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(kBlank) - b + 1);
}

const enumtable::Enum* TableOf(std::string_view enumName) {
  // The search stops at the first name not below enumName, which may be the end or a different
  // name, hence both checks.
  auto it = std::lower_bound(enumtable::kEnums.begin(), enumtable::kEnums.end(), enumName,
                             [](const enumtable::Enum& e, std::string_view n) { return e.name < n; });
  return it != enumtable::kEnums.end() && it->name == enumName ? &*it : nullptr;
}

// byName holds positions, so an entry of 5 means values[5]; values itself stays in declaration
// order.
const EnumValueName* ValueOf(const enumtable::Enum& e, std::string_view valueName) {
  auto it = std::lower_bound(e.byName.begin(), e.byName.end(), valueName,
                             [&e](uint16_t i, std::string_view n) { return e.values[i].name < n; });
  return it != e.byName.end() && e.values[*it].name == valueName ? &e.values[*it] : nullptr;
}

}  // namespace

const google::protobuf::EnumDescriptor* FindEnum(std::string_view enumName) {
  return CommonFile()->FindEnumTypeByName(std::string(enumName));
}

std::span<const EnumValueName> EnumValues(std::string_view enumName) {
  const enumtable::Enum* e = TableOf(enumName);
  return e ? e->values : std::span<const EnumValueName>();
}

bool TryGetEnumValue(std::string_view enumName, std::string_view valueName, int32_t& value) {
  const enumtable::Enum* e = TableOf(enumName);
  if (!e) return false;
  const EnumValueName* v = ValueOf(*e, valueName);
  if (!v) return false;
  value = v->number;
  return true;
}

bool ParseEventType(std::string_view text, int32_t& value) {
  text = Trim(text);
  if (text.empty()) return false;
  if (text.front() == '#') return TryGetEnumValue("EventType", text.substr(1), value);
  // from_chars accepts a minus but no plus, so "+23" must lose its sign first.
  if (text.front() == '+') text.remove_prefix(1);
  int32_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Overflow and leftover characters, as in "23x", fail here with value untouched.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = n;
  return true;
}

}  // namespace Def
