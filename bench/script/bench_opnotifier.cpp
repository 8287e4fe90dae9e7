// The notifier relay per event: a counter change (three numbers) and an event record (a
// message turned into a table) handed to the scripts' OPNotifier functions, beside calling
// the same script function directly with arguments already made.
#include <benchmark/benchmark.h>

#include "Def/Counter.pb.h"
#include "Def/Event.pb.h"
#include "script/LuaNotifier.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"

namespace {

// Running this text replaces the whole OPNotifier table and sets seen back to 0. Each entry runs
// it first, because the benchmark library may call an entry several times and Seen compares with
// the iterations of the current call only.
constexpr const char* kSources =
    "OPNotifier = { seen = 0 }\n"
    "function OPNotifier.OnCounterUpdate(t, old, cur) OPNotifier.seen = OPNotifier.seen + 1 end\n"
    "function OPNotifier.OnEventUpdate(evt) OPNotifier.seen = OPNotifier.seen + 1 end";

// Each handler adds one to seen, so after the loop it must equal the iteration count. A lost or
// doubled event turns the result into an error.
void Seen(benchmark::State& state) {
  const int64_t seen = ScriptMgr::Instance().GetByPath("OPNotifier.seen").ToInt64();
  if (seen != int64_t(state.iterations())) state.SkipWithError("a notification did not reach the script");
  state.SetItemsProcessed(state.iterations());
  ScriptMgr::Instance().Update();
}

void Counter(benchmark::State& state) {
  ScriptMgr::Instance().ScriptDoString(kSources);
  Def::Counter c;
  c.set_type(10000103);
  for (auto _ : state) {
    // The number rises with each pass, so successive events carry different values, as ++n does in
    // the direct entry.
    c.set_num(c.num() + 1);
    ScriptInterface::LuaNotifier::Instance().OnCounterUpdate(nullptr, c);
  }
  Seen(state);
}

void CounterDirect(benchmark::State& state) {
  ScriptMgr::Instance().ScriptDoString(kSources);
  int64_t n = 0;
  for (auto _ : state)
    ScriptMgr::Instance().ScriptStaticCall("OPNotifier.OnCounterUpdate", {10000103, 0, ++n});
  Seen(state);
}

// Both event entries use this one record, so the script receives the same content either way.
Def::Event SampleEvent() {
  Def::Event evt;
  evt.set_id(7);
  evt.set_type(204001);
  evt.set_arg_a(3);
  evt.set_arg_b(1250);
  return evt;
}

void Event(benchmark::State& state) {
  ScriptMgr::Instance().ScriptDoString(kSources);
  const Def::Event evt = SampleEvent();
  for (auto _ : state) ScriptInterface::LuaNotifier::Instance().OnEventUpdate(evt);
  Seen(state);
}

void EventDirect(benchmark::State& state) {
  ScriptMgr::Instance().ScriptDoString(kSources);
  // The table is made once before the loop, so the direct entry times the call alone, while Event
  // hands over the message and pays for the conversion in each pass.
  const lua::LuaValue table = ProtoLua::ToLua(SampleEvent());
  for (auto _ : state) ScriptMgr::Instance().ScriptStaticCall("OPNotifier.OnEventUpdate", {table});
  Seen(state);
}

BENCHMARK(Counter)->Name("target/opnotifier_counter/subject");
BENCHMARK(CounterDirect)->Name("target/opnotifier_counter/anchor");
BENCHMARK(Event)->Name("target/opnotifier_event/subject");
BENCHMARK(EventDirect)->Name("target/opnotifier_event/anchor");

}  // namespace
