#pragma once
// Constants shared by the chat model and the voice path.
#include <cstdint>

struct ChatDef {
  static constexpr int32_t AUDIO_SAMPLE_FREQ = 22050;  // Hz, mono
  // The longest clip a recording makes is 10 s; a decompressed payload past it is refused.
  static constexpr int32_t MAX_AUDIO_SAMPLES = AUDIO_SAMPLE_FREQ * 10;
};
