// The chat model at a burst of world messages: each one filed into its three bounded views and
// told to the listeners a town has open (hub, small chat, marquee, chat form), beside the same
// copies appended to plain vectors and the same listener calls.
#include <benchmark/benchmark.h>

#include <vector>

#include "features/social/ChatMgr.h"

namespace {

constexpr int kBurst = 1000;
constexpr int kListeners = 4;

struct Count : ChatMgr::Listener {
  void OnChatUpdate(const Msg::Chat::Res& chat) override { n += chat.channel(); }
  int64_t n = 0;
};

std::vector<Msg::Chat::Res> Burst() {
  std::vector<Msg::Chat::Res> out;
  for (int i = 0; i < kBurst; ++i) {
    Msg::Chat::Res r;
    r.set_channel(1);
    r.set_stamp(1700000000 + i);
    r.set_content("anyone for the imp cave? line " + std::to_string(i));
    r.mutable_src_role()->set_id(5000 + i % 40);
    r.mutable_src_role()->set_name("Speaker" + std::to_string(i % 40));
    r.mutable_src_role()->set_lvl(30);
    out.push_back(std::move(r));
  }
  return out;
}

void BM_RecvChatBurst(benchmark::State& st) {
  const std::vector<Msg::Chat::Res> burst = Burst();
  ChatMgr& chat = ChatMgr::Instance();
  Count listeners[kListeners];
  for (Count& l : listeners) chat.AddListener(&l);
  for (auto _ : st) {
    for (const Msg::Chat::Res& m : burst) chat.RecvChat(m);
    benchmark::DoNotOptimize(chat.mChatWorld.GetCount());
  }
  chat.RemoveAllListener();
  chat.ClearAll();
  st.SetItemsProcessed(st.iterations() * kBurst);
}

void BM_PlainAppendBurst(benchmark::State& st) {
  const std::vector<Msg::Chat::Res> burst = Burst();
  Count listeners[kListeners];
  std::vector<Count*> told;
  for (Count& l : listeners) told.push_back(&l);
  std::vector<Msg::Chat::Res> a, b, c;
  for (auto _ : st) {
    a.clear();
    b.clear();
    c.clear();
    for (const Msg::Chat::Res& m : burst) {
      a.push_back(m);
      b.push_back(m);
      c.push_back(m);
      for (Count* l : told) l->OnChatUpdate(m);
    }
    benchmark::DoNotOptimize(a.data());
  }
  st.SetItemsProcessed(st.iterations() * kBurst);
}

BENCHMARK(BM_RecvChatBurst)->Name("target/chat_recv_burst/subject");
BENCHMARK(BM_PlainAppendBurst)->Name("target/chat_recv_burst/anchor");

}  // namespace
