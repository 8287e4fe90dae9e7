/*
 * Turns the rows of a TAB-separated text into shared AIParam sets and looks them up by id. The
 * first Instance call builds the store and loads the text; LoadText then empties the map, and
 * ReadRow builds one set per row from fixed column positions. Moving a column in the text
 * therefore means changing the indices in ReadRow.
 */
#include "combat/ai/AIParamMgr.h"

#include <ranges>
#include <vector>

#include "core/ConfTextRows.h"
#include "core/GameUtils.h"
#include "data/ConfigMgr.h"

namespace {

// Shorter rows still pass the reader's length test.
constexpr size_t kMinCells = 42;

// "id,dur,str,stack", "id,dur,str" or "id,dur"; any other count of parts gives no ustate.
AIParam::UstateParam ReadUstate(std::string_view s) {
  // An empty cell leaves no parts and gives the default, id 0. "7,2.5" gives id 7 for 2.5 with
  // strength and stack at their default of 1.
  std::vector<std::string_view> parts;
  if (!s.empty())
    for (auto p : std::views::split(s, ',')) parts.emplace_back(p.begin(), p.end());
  AIParam::UstateParam u;
  if (parts.size() < 2 || parts.size() > 4) return u;
  u.id = ConfTextRows::IntOrZero(parts[0]);
  u.dur = ConfTextRows::FloatOrZero(parts[1]);
  if (parts.size() >= 3) u.str = ConfTextRows::FloatOrZero(parts[2]);
  if (parts.size() == 4) u.stack = ConfTextRows::IntOrZero(parts[3]);
  return u;
}

// One row; cells beyond the line's end read as empty.
std::shared_ptr<AIParam> ReadRow(const std::vector<std::string_view>& cols) {
  auto cell = [&](size_t i) { return i < cols.size() ? cols[i] : std::string_view{}; };
  auto f = [&](size_t i) { return ConfTextRows::FloatOrZero(cell(i)); };
  auto n = [&](size_t i) { return ConfTextRows::IntOrZero(cell(i)); };
  auto v = [&](size_t i) { return GameUtils::String2Vector2(cell(i)); };
  // One attack choice fills five neighbouring cells: cooldown, distance band, depth, probability
  // and act. The blocks therefore start at 25, 30 and 35.
  auto attack = [&](size_t i, AIParam::AttackParam& a) {
    a.fCD = f(i);
    a.AttackDist = ValueRange::Parse(cell(i + 1), 1);
    a.AttackDistZ = f(i + 2);
    a.fProb = f(i + 3);
    a.nActParam = n(i + 4);
  };

  if (cell(0).empty()) return nullptr;
  auto p = std::make_shared<AIParam>();
  p->id = std::string(cell(0));
  p->brain = std::string(cell(1));
  p->mIdleParam.AlarmRange = v(2);
  // The columns do not follow the struct order: this alarm value sits between two idle ones.
  p->mAlarmParam.LostAlarmRange = v(3);
  p->mIdleParam.RoamRange = v(4);
  p->mIdleParam.WaitProb = f(5);
  p->mIdleParam.WaitTime = f(6);
  p->mAlarmParam.RandomMoveProb = f(7);
  p->mAlarmParam.RandomMoveRange = v(8);
  p->mAlarmParam.RandomMoveTime = f(9);
  p->mAlarmParam.WaitProb = f(10);
  p->mAlarmParam.WaitTime = f(11);
  p->mAlarmParam.MoveToPlayerProb = f(12);
  p->mAlarmParam.MoveToPlayerBackProb = f(13);
  p->mApproachParam.CheckTime = f(14);
  p->mApproachParam.MoveStopProb = f(15);
  // Cell 16 is the chance of attacking without a pause; what is left after it and the pause aborts.
  p->mPreAttackParam.WaitProb = f(17);
  // WaitProb must be read first. With 0.5 in cell 16 and 0.3 in cell 17, 0.2 is left for aborting;
  // two empty cells give 1.
  p->mPreAttackParam.AbortProb = 1 - f(16) - p->mPreAttackParam.WaitProb;
  p->mPreAttackParam.WaitTime = f(18);
  // Read by hand because the HP ratio in cell 20 splits the five attack values, so the attack
  // helper does not fit.
  AIParam::PreSpecAttackParam& sp = p->mPreSpecAttackParam;
  sp.AttParam.fCD = f(19);
  sp.fHPRatio = f(20);
  sp.AttParam.AttackDist = ValueRange::Parse(cell(21), 1);
  sp.AttParam.AttackDistZ = f(22);
  sp.AttParam.fProb = f(23);
  sp.AttParam.nActParam = n(24);
  attack(25, p->arAttParam[0]);
  attack(30, p->arAttParam[1]);
  attack(35, p->arAttParam[2]);
  AIParam::HitProcParam& h = p->mHitProcParam;
  h.WaitProb = f(40);
  h.WaitTime = ValueRange::Parse(cell(41), 0);
  // From here on a row that passed the length test may have run out of cells, and the values
  // become 0.
  h.InstantAttackProb = f(42);
  h.InstantAttackParam = n(43);
  h.StandAttackProb = f(44);
  h.StandAttackParam = n(45);
  h.HitFlyInstantAttackProb = f(46);
  h.HitFlyInstantAttackParam = n(47);
  h.HitFlyInstantUstate = ReadUstate(cell(48));
  h.HitCountCounter = n(49);
  h.HitCountCounterCD = f(50);
  h.HitCountCounterParam = n(51);
  h.HitCountCounterUstate = ReadUstate(cell(52));
  p->nBornState = n(53);
  p->fUpdateInterval = f(54);
  return p;
}

}  // namespace

AIParamMgr& AIParamMgr::Instance() {
  // _inst stays null while the constructor loads, so nothing reached from the load may call
  // Instance.
  if (!_inst) _inst.reset(new AIParamMgr());
  return *_inst;
}

void AIParamMgr::DestroyInstance() { _inst.reset(); }

std::shared_ptr<AIParam> AIParamMgr::Find(const std::string& id) const {
  auto it = mapAIParam.find(id);
  return it == mapAIParam.end() ? nullptr : it->second;
}

void AIParamMgr::_LoadFile() {
  if (TextAssetPtr ta = ConfigMgr::Instance().GetConfigText("AIParam")) LoadText(ta->text);
}

void AIParamMgr::LoadText(std::string_view text) {
  mapAIParam.clear();
  // Two header lines: drop the first here, the row reader skips the second.
  const size_t nl = text.find('\n');
  text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
  ConfTextRows::ForEachRow(text, kMinCells, [&](const std::vector<std::string_view>& cols) {
    // try_emplace leaves an existing entry alone, so a later row with the same id is dropped.
    if (auto p = ReadRow(cols)) mapAIParam.try_emplace(p->id, std::move(p));
  });
}
