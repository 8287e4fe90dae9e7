/*
 * Turns chat messages and system events into printable strings. A message loses its team marker
 * first, is escaped second and gets its time last; an event's text comes from the quest or locale
 * table with the first role's name filled in. The functions keep no state of their own.
 */
#include "features/social/ChatText.h"

#include <cctype>

#include "core/GameTime.h"
#include "core/TextFormat.h"
#include "data/LocalMessageConf.h"
#include "features/quest/QuestConfMgr.h"
#include "features/social/ChatMgr.h"

namespace {
constexpr int32_t kEVENT_SYS_POPUP = 601101, kEVENT_LOCALE_MSG = 900003;
constexpr const char* kZeroWidthSpace = "\xE2\x80\x8B";

// The length of a markup tag starting at `at` ("[" included), or 0.
size_t MarkupAt(std::string_view s, size_t at) {
  if (s.compare(at, 3, "[-]") == 0) return 3;
  // The closing bracket stands n + 1 after the opening one: "[FF0000]" matches with n = 6 and
  // returns 8. A tag cut off by the end of the text is no tag.
  for (size_t n : {6u, 8u}) {
    if (at + n + 1 >= s.size() || s[at + n + 1] != ']') continue;
    bool hex = true;
    for (size_t i = 1; i <= n; ++i) hex = hex && std::isxdigit(static_cast<unsigned char>(s[at + i]));
    if (hex) return n + 2;
  }
  return 0;
}

// Without a first role the pattern is returned unformatted, so a {0} in it stays as written.
std::string Named(const std::string& pattern, const Def::Event& e) {
  if (!e.has_role_tip_a()) return pattern;
  return TextFormat::FormatData(pattern, e.role_tip_a().name());
}
}  // namespace

std::string ChatText::EscapeMarkup(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    out.push_back(s[i]);
    // The bracket is already in the output, so the space lands directly behind it and later rounds
    // copy the rest of the tag unchanged.
    if (s[i] == '[' && MarkupAt(s, i) > 0) out += kZeroWidthSpace;
  }
  return out;
}

std::string ChatText::LineText(const Msg::Chat::Res& msg) {
  std::string content = msg.content();
  const std::string marker = ChatMgr::kTeamMarker;
  // The search restarts at the beginning because an erase can join two halves into a new marker.
  // Escaping must follow this loop, since an erase can also join the pieces of a colour tag.
  for (size_t at; (at = content.find(marker)) != std::string::npos;) content.erase(at, marker.size());
  return EscapeMarkup(content) + " (" + GameTime::FormatHourAndMinute(msg.stamp()) + ")";
}

std::optional<std::string> ChatText::EventText(const Def::Event& e) {
  if (e.event() == kEVENT_SYS_POPUP) {
    // A popup event without a quest row falls through to the locale message below.
    if (QuestConfMgr::DetailRow row = QuestConfMgr::Instance().GetQuestDetailConf(e.arg_a()))
      return TextFormat::FormatData(row->brief(), e.has_role_tip_a() ? e.role_tip_a().name() : std::string());
  }
  if (e.event() == kEVENT_SYS_POPUP || e.event() == kEVENT_LOCALE_MSG) {
    if (const auto* m = LocalMessageConf::Instance().GetMesById(e.arg_a())) return Named(m->msg(), e);
  }
  return std::nullopt;
}
