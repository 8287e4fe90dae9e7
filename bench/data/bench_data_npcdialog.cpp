// Loading large "Dialog", "DialogBattle" and "DialogLobbyNpc" texts (2000 dialogs of three
// nodes, 2000 battle groups of three lines, 1000 greetings) into the dialog tables, beside
// splitting the same texts into their cells alone.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/ConfTextRows.h"
#include "data/ConfigMgr.h"
#include "data/NPCDialogConf.h"

namespace {

// Generates three dialog texts in memory and times loading them into a fresh NPCDialogConf, beside
// a pass that only splits the same texts into cells. The counts here shape the texts and are also
// what the load is checked against. With three rows for each dialog and battle group and one for
// each greeting, a pass reads 13,000 data rows.
constexpr int kDialogs = 2000, kGroups = 2000, kGreetings = 1000, kNodes = 3;

struct Texts {
  std::string dlg = "id\tnpc\ttext\tscript\n";
  std::string battle = "idx\t-\tnpc\tbg\tprob\ttext\ttime\taudio\tv\tp\tch\n";
  std::string lobby = "idx\t-\tnpc\ttext\ttime\taudio\tv\tp\tbtn\n";
  Texts() {
    // The three rows of a dialog share one id, so 6,000 rows must fold into 2,000 map entries.
    // Node 1 gets speaker 701, nodes 0 and 2 get 0, and only node 2 carries a script.
    for (int d = 0; d < kDialogs; ++d)
      for (int n = 0; n < kNodes; ++n)
        dlg += std::to_string(10000 + d) + "\t" + std::to_string(n % 2 ? 700 + n : 0) +
               "\tA line that a speaker says|and its second page\t" + (n == 2 ? "Story.Next(1)" : "") + "\n";
    for (int g = 0; g < kGroups; ++g)
      for (int n = 0; n < kNodes; ++n)
        battle += std::to_string(30000 + g) + "\t-\t" + std::to_string(600 + g % 50) +
                  "\t1\t0.3\tStand fast!\t1.5\tcry\t0.8\t1\t0\n";
    for (int l = 0; l < kGreetings; ++l)
      lobby += std::to_string(909000 + l) + "\t-\t0\tWelcome|Come in\t2\tvoice\t1\t1\tshop\n";
  }
};

void Load(benchmark::State& state) {
  const Texts t;
  ConfigMgr& texts = ConfigMgr::Instance();
  texts.SetConfigText("Dialog", t.dlg);
  texts.SetConfigText("DialogBattle", t.battle);
  texts.SetConfigText("DialogLobbyNpc", t.lobby);
  for (auto _ : state) {
    // A new object per pass makes the tables fill from empty; destroying it is part of the
    // measured time.
    NPCDialogConf conf;
    conf.Load(texts);
    benchmark::DoNotOptimize(conf.mapDlgs.size());
    if (conf.mapDlgs.size() != kDialogs || conf.mapBattleDlgs.size() != kGroups ||
        conf.mapLobbyDlgs.size() != kGreetings) {
      state.SkipWithError("not every dialog was read");
      break;
    }
  }
}
BENCHMARK(Load)->Name("target/npcdialog_load/subject");

void SplitOnly(benchmark::State& state) {
  const Texts t;
  for (auto _ : state) {
    // Summing the cells gives the split a result that is used, so the work cannot be optimised
    // away.
    size_t cells = 0;
    for (std::string_view text : {std::string_view(t.dlg), std::string_view(t.battle), std::string_view(t.lobby)})
      ConfTextRows::ForEachRow(text, 4, [&](const std::vector<std::string_view>& cols) { cells += cols.size(); });
    benchmark::DoNotOptimize(cells);
  }
}
BENCHMARK(SplitOnly)->Name("target/npcdialog_load/anchor");

}  // namespace
