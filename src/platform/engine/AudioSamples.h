#pragma once
// Clips made of float samples (interleaved by channel) that code fills and reads back, and
// the listener's master volume. A sample clip plays on any source like a clip from a file;
// nothing is heard. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"

namespace engine {

class SampleClip : public AudioClip {
 public:
  // All silent; the length follows from the frame count and the frequency. A non-positive
  // count, channel count or frequency gives none.
  static std::shared_ptr<SampleClip> Create(std::string name, int lengthSamples, int channels, int frequency);
  int samples = 0;  // frames
  int channels = 1;
  int frequency = 0;
  // Writes from frame `offsetSamples` (false past the end: nothing changes); reads from it,
  // leaving the rest of `out` as it was past the clip's end.
  bool SetData(const std::vector<float>& data, int offsetSamples);
  bool GetData(std::vector<float>& out, int offsetSamples) const;
  const std::vector<float>& data() const { return mData; }

 private:
  std::vector<float> mData;
};

// The listener's master volume over every source (0 silences all game sound). Recorded only.
struct AudioListener {
  static inline float volume = 1.0f;
};

}  // namespace engine
