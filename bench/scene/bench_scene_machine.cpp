// A machine step with 1000 waiting threads, each re-checking a condition of five operators on
// a thread and a machine variable, beside a plain loop doing the same arithmetic on the
// same values; and one expression tree evaluated alone beside the same sum written in C++.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "scene/ActionMachine.h"
#include "scene/ExpressionNode.h"
#include "scene/GameFunctionMap.h"

namespace {

using namespace ActionNode;

// The fork node's repeat end, the check on started threads and the anchor's array all use this
// count, so both sides evaluate the same number of conditions.
constexpr int kThreads = 1000;

// (@i * 2 + n) > limit, with limit never reached.
Json Condition() {
  auto cons = [](Json v) { return Json{{"tp", "cons"}, {"cons", v}}; };
  auto var = [](const char* n) { return Json{{"tp", "var"}, {"var", n}}; };
  auto op = [](const char* o, std::vector<Json> ps) { return Json{{"tp", "op"}, {"op", o}, {"params", ps}}; };
  // The escaped bytes are the UTF-8 form of the multiplication sign. With @i = 7 and n = 3 the
  // left side is 7 * 2 + 3 = 17.
  return op(">", {op("+", {op("\xC3\x97", {var("@i"), cons(2)}), var("n")}), var("limit")});
}

// Builds the graph start (1), fork (2), wait (3). A node lists the ids of its outgoing links and
// each link names both its ends, so the ids 65537 and 65538 must agree in both places.
Json MachineDoc() {
  Json fork = {{"id", 2}, {"pos", "0,0,0,0"}, {"type", 4}, {"repeatstart", {{"tp", "cons"}, {"cons", 1}}},
               {"repeatend", {{"tp", "cons"}, {"cons", kThreads}}}, {"links", {65538}}, {"actions", Json::array()}};
  Json start = {{"id", 1}, {"pos", "0,0,0,0"}, {"type", 1}, {"event", "Start"}, {"evpcheck", 0}, {"evpmin", 1},
                {"evpmax", 2}, {"startactive", 1}, {"closeaftertrigger", 0}, {"links", {65537}}, {"actions", Json::array()}};
  // This node has no outgoing link, and its single action holds the condition that the threads
  // keep testing.
  Json wait = {{"id", 3}, {"pos", "0,0,0,0"}, {"type", 0}, {"links", Json::array()},
               {"actions", {{{"tp", 1}, {"exp", Condition()}}}}};
  auto link = [](int id, int pre, int next) {
    return Json{{"id", id}, {"prenode", pre}, {"nextnode", next}, {"startp", "0,0"}, {"endp", "0,0"}};
  };
  return {{"nodes", {start, fork, wait}}, {"links", {link(65537, 1, 2), link(65538, 2, 3)}}};
}

void MachineSubject(benchmark::State& state) {
  auto conf = std::make_shared<MachineConfig>();
  conf->Deserialize(MachineDoc());
  ActionMachine m;
  m.SetConfig(conf);
  m.mVarTable.Set("n", 3);
  // The left side reaches at most 1000 * 2 + 3 = 2003, so no thread gets past the condition and
  // the load stays the same from step to step.
  m.mVarTable.Set("limit", 1 << 30);
  m.DoStart();
  // One step runs untimed, so that the threads exist before they are counted and the loop measures
  // only the repeated checks.
  m.DoUpdate(0.02f);
  if (m.lstThread.size() != kThreads) state.SkipWithError("threads did not start");
  for (auto _ : state) m.DoUpdate(0.02f);
  state.SetItemsProcessed(state.iterations() * kThreads);
}
BENCHMARK(MachineSubject)->Name("target/machine_step/subject");

void MachineAnchor(benchmark::State& state) {
  std::vector<int32_t> counters(kThreads);
  for (int i = 0; i < kThreads; ++i) counters[i] = i + 1;
  // Volatile makes the compiler read both values again for each comparison, so it cannot work the
  // result out ahead or move the sum out of the loop.
  volatile int32_t n = 3, limit = 1 << 30;
  for (auto _ : state) {
    int passed = 0;
    for (int32_t c : counters) passed += (c * 2 + n) > limit;
    benchmark::DoNotOptimize(passed);
  }
  state.SetItemsProcessed(state.iterations() * kThreads);
}
BENCHMARK(MachineAnchor)->Name("target/machine_step/anchor");

void ExpressionSubject(benchmark::State& state) {
  ActionMachine m;
  MachineThread th(&m, 1, nullptr);
  th.tVarTable.Set("@i", 7);
  m.mVarTable.Set("n", 3);
  // Unlike in the machine entry the condition holds here, 17 > 10, so the check after the loop
  // notices a wrong evaluation.
  m.mVarTable.Set("limit", 10);
  auto e = ExpressionNode::Deserialize(Condition());
  // Eval takes no arguments, so the tree reaches its variables through these two shared pointers,
  // which must be set before the loop.
  ActionMachineContext::CurMachine = &m;
  ActionMachineContext::CurThread = &th;
  bool r = false;
  for (auto _ : state) {
    r = e->Eval().ToBool();
    benchmark::DoNotOptimize(r);
  }
  if (!r) state.SkipWithError("wrong result");
  // Both objects are locals of this function. Without the reset the shared pointers would still
  // point at them after they are destroyed.
  ActionMachineContext::CurMachine = nullptr;
  ActionMachineContext::CurThread = nullptr;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ExpressionSubject)->Name("target/machine_expression/subject");

void ExpressionAnchor(benchmark::State& state) {
  volatile int32_t i = 7, n = 3, limit = 10;
  bool r = false;
  for (auto _ : state) {
    r = (i * 2 + n) > limit;
    benchmark::DoNotOptimize(r);
  }
  if (!r) state.SkipWithError("wrong result");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ExpressionAnchor)->Name("target/machine_expression/anchor");

}  // namespace
