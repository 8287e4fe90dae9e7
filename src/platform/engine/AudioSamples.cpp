/*
 * Creates zero-filled sample clips and copies floats in and out at a frame offset. Offsets count
 * frames while buffers count single floats, so both copies first multiply the offset by the
 * channel count.
 */
#include "platform/engine/AudioSamples.h"

#include <algorithm>
#include <cstddef>

namespace engine {

std::shared_ptr<SampleClip> SampleClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
  if (lengthSamples <= 0 || channels <= 0 || frequency <= 0) return nullptr;
  auto clip = std::make_shared<SampleClip>();
  clip->name = std::move(name);
  clip->samples = lengthSamples;
  clip->channels = channels;
  clip->frequency = frequency;
  // Channels do not matter here: 22050 frames at 44100 last 0.5 s.
  clip->length = static_cast<float>(lengthSamples) / static_cast<float>(frequency);
  clip->mData.assign(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
  return clip;
}

bool SampleClip::SetData(const std::vector<float>& data, int offsetSamples) {
  if (offsetSamples < 0) return false;
  const size_t at = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels);
  // The first test keeps the subtraction from wrapping. With 100 stereo frames and offset 90, at
  // most 20 floats fit.
  if (at > mData.size() || data.size() > mData.size() - at) return false;
  std::copy(data.begin(), data.end(), mData.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

bool SampleClip::GetData(std::vector<float>& out, int offsetSamples) const {
  if (offsetSamples < 0) return false;
  const size_t at = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels);
  if (at > mData.size()) return false;
  // `out` is not resized; its size on entry sets how many floats are wanted.
  const size_t n = std::min(out.size(), mData.size() - at);
  std::copy_n(mData.begin() + static_cast<std::ptrdiff_t>(at), n, out.begin());
  return true;
}

}  // namespace engine
