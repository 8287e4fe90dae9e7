/*
 * Reads JSON through nlohmann::json, with look-ups that accept null and pass it on, so calls can
 * be nested without checks; the pointers they return lead into the caller's document and live no
 * longer than it.
 */
#include "core/JsonUtils.h"

#include "core/LogMgr.h"

std::optional<JsonUtils::JsonData> JsonUtils::ParseString(std::string_view text) {
  if (text.empty()) return std::nullopt;
  try {
    return JsonData::parse(text);
  } catch (const std::exception& e) {
    LogMgr::LogException(e);
    return std::nullopt;
  }
}

const JsonUtils::JsonData* JsonUtils::GetChild(const JsonData* jo, std::string_view name) {
  if (!jo || !jo->is_object()) return nullptr;
  auto it = jo->find(name);
  return it == jo->end() ? nullptr : &*it;
}

std::optional<std::string> JsonUtils::GetValue(const JsonData* jo, std::string_view name) {
  const JsonData* v = GetChild(jo, name);
  if (!v) return std::nullopt;
  // A member holding 5 gives "5", and one holding JSON null gives the text "null", not none.
  return v->is_string() ? v->get<std::string>() : v->dump();
}

const JsonUtils::JsonData* JsonUtils::ParseCastWithLatestOne(const JsonData* json) {
  return GetLastestCast(GetChild(json, "notices"));
}

const JsonUtils::JsonData* JsonUtils::GetLastestCast(const JsonData* notices) {
  if (!notices || !notices->is_array() || notices->empty()) return nullptr;
  return &notices->back();
}
