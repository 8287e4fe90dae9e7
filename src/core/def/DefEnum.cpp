#include "core/def/DefEnum.h"

#include "Def/Common.pb.h"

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

}  // namespace

const google::protobuf::EnumDescriptor* FindEnum(std::string_view enumName) {
  return CommonFile()->FindEnumTypeByName(std::string(enumName));
}

bool TryGetEnumValue(std::string_view enumName, std::string_view valueName, int32_t& value) {
  const auto* e = FindEnum(enumName);
  if (!e) return false;
  const auto* v = e->FindValueByName(std::string(valueName));
  if (!v) return false;
  value = v->number();
  return true;
}

bool ParseEventType(std::string_view text, int32_t& value) {
  text = Trim(text);
  if (text.empty()) return false;
  if (text.front() == '#') {
    EventType code;
    if (!EventType_Parse(std::string(text.substr(1)), &code)) return false;
    value = code;
    return true;
  }
  if (text.front() == '+') text.remove_prefix(1);
  int32_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = n;
  return true;
}

}  // namespace Def
