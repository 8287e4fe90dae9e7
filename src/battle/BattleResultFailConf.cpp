/*
 * Turns the tab-separated hint table for lost fights into rows and picks the row for a role level.
 * The first call to Instance creates the object and loads its text; a missing text leaves an empty
 * table, so the level lookup then returns null and callers must expect that.
 */
#include "battle/BattleResultFailConf.h"

#include <memory>
#include <ranges>

#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "data/ConfigMgr.h"

namespace {
std::unique_ptr<BattleResultFailConf> sInstance;

// An empty cell is 0; anything else must be a decimal integer.
bool IntCell(std::string_view s, int32_t& out) {
  out = 0;
  return s.empty() || GameUtils::TryParseInt(s, out);
}
}  // namespace

BattleResultFailConf& BattleResultFailConf::Instance() {
  if (!sInstance) {
    sInstance = std::make_unique<BattleResultFailConf>();
    if (std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("BattleResultFail"))
      sInstance->_InitConf(*text);
  }
  return *sInstance;
}

void BattleResultFailConf::DestroyInstance() { sInstance.reset(); }

bool BattleResultFailConf::_InitConf(std::string_view text) {
  lstNode.clear();
  bFailed = false;
  std::vector<std::string_view> c;
  for (auto part : std::views::split(text, '\n')) {
    std::string_view line(part.begin(), part.end());
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    c.clear();
    for (auto cell : std::views::split(line, '\t')) c.emplace_back(cell.begin(), cell.end());
    // Short lines are skipped without an error, such as the empty piece after a final newline; the
    // reads up to c[9] below depend on this check.
    if (c.size() < 10) continue;
    BattleResultNode n;
    if (!IntCell(c[0], n.rank) || !IntCell(c[1], n.fun1) || !IntCell(c[4], n.fun2) || !IntCell(c[7], n.fun3)) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "BattleResultFail: not an integer in row " + std::string(c[0]));
      lstNode.clear();
      bFailed = true;
      return false;
    }
    n.icon1 = c[2];
    n.bref1 = c[3];
    n.icon2 = c[5];
    n.bref2 = c[6];
    n.icon3 = c[8];
    n.bref3 = c[9];
    lstNode.push_back(std::move(n));
  }
  return true;
}

const BattleResultNode* BattleResultFailConf::GetNodeForLevel(int32_t nLevel) const {
  // The backward scan relies on rows sorted by rising rank: with ranks 1, 10 and 20, level 15
  // passes over 20 and returns the row of 10.
  for (auto it = lstNode.rbegin(); it != lstNode.rend(); ++it)
    if (it->rank <= nLevel) return &*it;
  return nullptr;
}
