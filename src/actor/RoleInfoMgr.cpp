/*
 * Parses the class table once at creation and answers lookups by a linear scan over its rows. If
 * the text is missing, mRoleBaseConf stays null and each lookup gives null.
 */
#include "actor/RoleInfoMgr.h"

#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include "core/GameUtils.h"
#include "data/ConfigMgr.h"

namespace {

int32_t IntOrZero(std::string_view s) {
  int32_t v = 0;
  return GameUtils::TryParseInt(s, v) ? v : 0;
}

}  // namespace

RoleInfoMgr::RoleInfoMgr() {
  if (std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("RoleBase")) mRoleBaseConf = ParseRoleBaseText(*text);
}

std::shared_ptr<const Config::RoleBase> RoleInfoMgr::ParseRoleBaseText(std::string_view text) {
  auto t = std::make_shared<Config::RoleBase>();
  bool header = true;
  for (auto part : std::views::split(text, '\n')) {
    std::string_view line(part.begin(), part.end());
    // The first line is dropped unread, whatever it holds.
    if (std::exchange(header, false)) continue;
    // Lines may end in CR LF; the CR would otherwise stick to the last column and could spoil its
    // number.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> cols;  // empty columns kept, so that positions hold
    for (auto c : std::views::split(line, '\t')) cols.emplace_back(c.begin(), c.end());
    // Also skips the empty piece after a final newline. A line with columns 3, x and 12 gives cls
    // 3 and act_id 12.
    if (cols.size() < 3) continue;
    auto* r = t->add_item();
    r->set_cls(IntOrZero(cols[0]));
    r->set_act_id(IntOrZero(cols[2]));
  }
  return t;
}

const Config::RoleBase::Item* RoleInfoMgr::FindRoleBaseInfo(int32_t nID) const {
  if (!mRoleBaseConf) return nullptr;
  for (const auto& r : mRoleBaseConf->item())
    if (r.cls() == nID) return &r;
  return nullptr;
}
