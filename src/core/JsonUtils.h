#pragma once
// Look-ups on JSON documents of the JSON reader (notices, gate lists, account answers): a
// parse that never throws (a failure is logged as an exception and gives none), and member
// access that gives none wherever the document does not have the shape asked for. Main
// thread; the documents belong to the caller.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class JsonUtils {
 public:
  using JsonData = nlohmann::json;

  // None for an empty text and for a text that does not parse.
  static std::optional<JsonData> ParseString(std::string_view text);
  // The member `name` when `jo` is an object that has it; else none.
  static const JsonData* GetChild(const JsonData* jo, std::string_view name);
  // The text form of that member: a string as it is, any other value as JSON text.
  static std::optional<std::string> GetValue(const JsonData* jo, std::string_view name);
  // The last entry of the document's "notices" list; none when it is missing or empty.
  static const JsonData* ParseCastWithLatestOne(const JsonData* json);
  // The last entry of a non-empty list; else none.
  static const JsonData* GetLastestCast(const JsonData* notices);
};
