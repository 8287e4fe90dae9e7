#pragma once
// The town's large chat form. Stand-in until the chat form lands: only the voice answer it
// takes while shown. A payload is LZF-decompressed into at most MAX_AUDIO_SAMPLES bytes (a
// longer, damaged or empty one is dropped with a warning), decoded to samples and handed to
// the play hook. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Msg/GetAudio.pb.h"

class UIChat {
 public:
  // Plays a decoded mono clip at AUDIO_SAMPLE_FREQ; unset, the clip is only logged.
  static inline std::function<void(const std::vector<float>&)> fnPlayClip;

  static void OnRecvAudioData(const Msg::GetAudio::Res& res);
  // The samples of a voice payload; none when it is empty, damaged or too long.
  static std::optional<std::vector<float>> DecodeAudio(const std::string& buf);
};
