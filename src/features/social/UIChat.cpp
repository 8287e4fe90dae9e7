#include "features/social/UIChat.h"

#include <lzf.h>

#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "features/social/ChatDef.h"

std::optional<std::vector<float>> UIChat::DecodeAudio(const std::string& buf) {
  if (buf.empty()) return std::nullopt;
  std::vector<unsigned char> raw(ChatDef::MAX_AUDIO_SAMPLES);
  // 0 is an error: damaged data, or more than the buffer holds.
  const unsigned int n = lzf_decompress(buf.data(), static_cast<unsigned int>(buf.size()), raw.data(),
                                        static_cast<unsigned int>(raw.size()));
  if (n == 0) return std::nullopt;
  std::vector<float> samples(n);
  for (unsigned int i = 0; i < n; ++i) samples[i] = (static_cast<float>(raw[i]) - 128.0f) / 126.0f * 1.5f;
  return samples;
}

void UIChat::OnRecvAudioData(const Msg::GetAudio::Res& res) {
  std::optional<std::vector<float>> clip = DecodeAudio(res.audio_buf());
  if (!clip) {
    LogMgr::LogWarning(LogMgr::LOG_NETWORK, TextFormat::Format("voice clip of {0} bytes dropped: empty, damaged or too long",
                                                               res.audio_buf().size()));
    return;
  }
  LogMgr::Log(LogMgr::LOG_NETWORK, TextFormat::Format("Decompress Audio recved bytes={0}, Decompressed={1}",
                                                      res.audio_buf().size(), clip->size()));
  if (fnPlayClip) fnPlayClip(*clip);
}
