// Loading an "AIParam" text of 300 rows into the store (cells into fields, ustate cells, the
// map by id) beside splitting the same text into its cells alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ConfTextRows.h"
#include "combat/ai/AIParamMgr.h"
#include "actor/act/PlayerActConfMgr.h"  // skill reach ranges
#include "actor/skill/SkillConfMgr.h"
#include "combat/ai/PlayerStateRangeMgr.h"
#include "data/ConfigMgr.h"

namespace {

constexpr int kRows = 300;

std::string AIParamText(int rows) {
  std::string s = "id\tbrain\n#\t\n";
  for (int r = 0; r < rows; ++r) {
    s += "m" + std::to_string(r) + "\tmelee\t3,1\t6,2\t2,0.5\t0.3\t1.5\t0.1\t1,0.4\t0.8\t0.2\t0.7\t0.3\t0.15\t0.9\t0.35";
    s += "\t0.5\t0.3\t0.6\t12\t0.3\t1,2\t0.4\t0.9\t1101";
    for (int a = 0; a < 3; ++a) s += "\t2\t0.5,1.5\t0.3\t0.8\t2" + std::to_string(a) + "1";
    s += "\t0.45\t0.5,1\t0.55\t231\t0.65\t241\t0.75\t251\t9,2,3,4\t3\t7.5\t261\t11,4,2\t151\t0.2\n";
  }
  return s;
}

void Load(benchmark::State& state) {
  const std::string text = AIParamText(kRows);
  ConfigMgr::Instance().SetConfigText("AIParam", text);
  AIParamMgr& mgr = AIParamMgr::Instance();
  for (auto _ : state) {
    mgr.ForceReload();
    benchmark::DoNotOptimize(mgr.mapAIParam.size());
  }
  if (mgr.mapAIParam.size() != kRows) state.SkipWithError("not every row was read");
}
BENCHMARK(Load)->Name("target/aiparam_load/subject");

void SplitOnly(benchmark::State& state) {
  const std::string text = AIParamText(kRows);
  for (auto _ : state) {
    size_t cells = 0;
    ConfTextRows::ForEachRow(text, 42, [&](const std::vector<std::string_view>& cols) { cells += cols.size(); });
    benchmark::DoNotOptimize(cells);
  }
}
BENCHMARK(SplitOnly)->Name("target/aiparam_load/anchor");

}  // namespace

// Loading a "SkillRange" text of 300 lines (each line's reach first derived from its act,
// then replaced by its cells) beside splitting the same text into its cells alone.
namespace skillrange {

constexpr int kLines = 300;
constexpr int kGroup = 101;

std::string SkillRangeText() {
  std::string s = "idx\tname\tact\tx\tz\tw\tshoot\tbati\n#\t\t\t\t\t\t\t\n";
  for (int r = 0; r < kLines; ++r)
    s += std::to_string(5000 + r) + "\tskill\t101\t0.5,2.5\t1.2\t1.5\t0\t" + std::to_string(r % 2) + "\n";
  return s;
}

// The lines' skills and acts: every act with two boxes, a super-armour window and a switch.
void Tables() {
  auto details = std::make_shared<Config::AbilityDetail>();
  std::string acts = "<AnmType>";
  for (int r = 0; r < kLines; ++r) {
    auto* it = details->add_item();
    it->set_idx(5000 + r);
    it->set_act_id(200 + r);
    acts += "<Anm id=\"" + std::to_string(200 + r) + "\"><SubAct TimeRange=\"0,100\"/><Bati TimeRange=\"1,2\"/>" +
            "<StateSwitch TimeRange=\"12,30\" DestStateParam=\"110\"><Input MoveKey=\"any\"/></StateSwitch>" +
            "<AttackBox TimeRange=\"0,5\"><Box HitPro=\"1\" Min=\"-0.5,0,0\" Max=\"0.5,2,1.6\"/></AttackBox>" +
            "<AttackBox TimeRange=\"5,9\"><Box HitPro=\"1\" Min=\"-0.5,0,-0.3\" Max=\"0.7,2,2\"/></AttackBox></Anm>";
  }
  acts += "</AnmType>";
  SkillConfMgr::Instance().mAbilityDetail = details;
  pugi::xml_document doc;
  doc.load_string(acts.c_str());
  PlayerActConfMgr::Instance().m_mapActGroup[kGroup] = PlayerActConfMgr::_ParseAnmType(doc.child("AnmType"), kGroup);
}

void Load(benchmark::State& state) {
  Tables();
  const std::string text = SkillRangeText();
  PlayerStateRangeMgr& mgr = PlayerStateRangeMgr::Instance();
  for (auto _ : state) {
    mgr._InitData(text);
    benchmark::DoNotOptimize(mgr.lstRange.size());
  }
  if (mgr.lstRange.size() != kLines) state.SkipWithError("not every line was read");
}
BENCHMARK(Load)->Name("target/skillrange_load/subject");

void SplitOnly(benchmark::State& state) {
  const std::string text = SkillRangeText();
  for (auto _ : state) {
    size_t cells = 0;
    ConfTextRows::ForEachRow(text, 8, [&](const std::vector<std::string_view>& cols) { cells += cols.size(); });
    benchmark::DoNotOptimize(cells);
  }
}
BENCHMARK(SplitOnly)->Name("target/skillrange_load/anchor");

}  // namespace skillrange
