#pragma once
// The device's microphone, headless: samples come from an injected source (without one the
// device lists no microphone). Start makes a silent clip of the asked length; the recording
// ends at End, or by itself once the clip's length of real time has passed, and then the
// source's samples (cut to the clip) fill the clip from its start. An empty device name is
// the default device. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioSamples.h"

namespace engine {

class Microphone {
 public:
  // Gives the recorded samples (mono at `frequency`); at most `maxSamples` are used.
  using SampleSource = std::function<std::vector<float>(int frequency, int maxSamples)>;

  static void SetSource(SampleSource src, std::string device = "Built-in Microphone");
  static void ResetSource();
  static std::vector<std::string> devices();
  // None for an unknown device or a non-positive length or frequency; `loop` is kept only.
  static std::shared_ptr<SampleClip> Start(const std::string& device, bool loop, int lengthSec, int frequency);
  static void End(const std::string& device);
  static bool IsRecording(const std::string& device);
  // Observation for tests and tools.
  static int startCount();
};

}  // namespace engine
