// The voice clip's encoding on the main thread: a full ten-second clip (220,500 samples)
// normalised, trimmed, turned into bytes and packed with LZF, beside a 20 ms frame. And the
// chat form's list rebuilt at a burst: each of 100 world messages filed by the chat model and
// followed by a rebuild of the 50 visible rows' texts (other players' text escaped), beside
// the same frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "features/social/ChatAudioRecordCompress.h"
#include "features/social/ChatDef.h"
#include "features/social/ChatMgr.h"
#include "features/social/ChatText.h"
#include "../../support/FrameBudget.h"

namespace {

std::vector<float> Speech() {
  std::vector<float> s(ChatDef::MAX_AUDIO_SAMPLES);
  // A voice-like mix with pauses, loud from the first sample to the last.
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / ChatDef::AUDIO_SAMPLE_FREQ;
    const float env = (static_cast<int>(t * 3) % 4 == 3) ? 0.05f : 1.0f;
    s[i] = env * (0.5f * std::sin(t * 1300.0f) + 0.3f * std::sin(t * 2900.0f + 1.0f));
  }
  s.front() = s.back() = 0.9f;
  return s;
}

void BM_VoiceEncode(benchmark::State& st) {
  const std::vector<float> speech = Speech();
  std::vector<float> work;
  std::string packed;
  for (auto _ : st) {
    work = speech;  // the encoder works in place on the clip's samples
    int n = 0;
    benchmark::DoNotOptimize(ChatAudioRecordCompress::CompressAudioRaw(work, packed, n));
    benchmark::DoNotOptimize(packed.data());
  }
  st.counters["packed_bytes"] = static_cast<double>(packed.size());
}
BENCHMARK(BM_VoiceEncode)->Name("target/voice_encode_frame/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame20ms)->Name("target/voice_encode_frame/anchor")->Unit(benchmark::kMillisecond);

void BM_ChatRebuildBurst(benchmark::State& st) {
  std::vector<Msg::Chat::Res> burst;
  for (int i = 0; i < 100; ++i) {
    Msg::Chat::Res r;
    r.set_channel(1);
    r.set_stamp(1700000000 + i);
    r.set_content("[ff0000]anyone[-] for the imp cave? line " + std::to_string(i));
    r.mutable_src_role()->set_id(5000 + i % 40);
    r.mutable_src_role()->set_name("Speaker" + std::to_string(i % 40));
    burst.push_back(std::move(r));
  }
  ChatMgr& chat = ChatMgr::Instance();
  std::vector<std::string> rows;
  for (auto _ : st) {
    for (const Msg::Chat::Res& m : burst) {
      chat.RecvChat(m);
      rows.clear();
      for (int i = 0; i < chat.mChatWorld.GetCount(); ++i) rows.push_back(ChatText::LineText(*chat.mChatWorld.GetByIndex(i)));
      benchmark::DoNotOptimize(rows.data());
    }
  }
  chat.ClearAll();
}
BENCHMARK(BM_ChatRebuildBurst)->Name("target/chat_rebuild_burst/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame20ms)->Name("target/chat_rebuild_burst/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
