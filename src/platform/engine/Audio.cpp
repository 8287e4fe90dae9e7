/*
 * Works out clip lengths from WAV headers and moves a source's position along each frame. Play and
 * UnPause wake the per-frame Update, which puts itself to sleep once it finds the source not
 * playing. Play restarts from 0, while UnPause continues from the kept position.
 */
#include "platform/engine/Audio.h"

#include <cstdint>
#include <cstring>

#include "platform/engine/Engine.h"

namespace engine {

namespace {
// The caller makes sure that four bytes exist at `at`.
uint32_t Le32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
  return v;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromFileBytes(std::string name, const std::string& bytes) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  // RIFF/WAVE: walk the chunks for "fmt " (byte rate) and "data" (size).
  if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0) {
    uint32_t byteRate = 0, dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
      std::string id = bytes.substr(pos, 4);
      uint32_t size = Le32(bytes, pos + 4);
      // The byte rate lies 8 bytes into the chunk's content, after the 8-byte chunk header, hence
      // pos + 16.
      if (id == "fmt " && size >= 12 && pos + 20 <= bytes.size()) byteRate = Le32(bytes, pos + 16);
      if (id == "data") dataSize = size;
      if (size > bytes.size() - pos - 8) break;
      // Chunks are padded to even sizes: a size of 5 advances 14 bytes.
      pos += 8 + size + (size & 1);
    }
    // For example, 176400 data bytes at 88200 bytes per second last 2 s.
    if (byteRate > 0 && dataSize > 0) clip->length = static_cast<float>(dataSize) / static_cast<float>(byteRate);
  }
  return clip;
}

void AudioSource::Play() {
  mTime = 0;
  mPlaying = clip != nullptr && isActiveAndEnabled();
  if (!mPlaying) return;
  ++mPlayCount;
  WakeUpdate();
}

void AudioSource::UnPause() {
  mPlaying = clip != nullptr;
  if (mPlaying) WakeUpdate();
}

void AudioSource::Stop() {
  mPlaying = false;
  mTime = 0;
}

void AudioSource::SetTime(float t) {
  if (!clip) return;
  mTime = t < 0 ? 0 : (t > clip->length ? clip->length : t);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
  if (c && isActiveAndEnabled()) mOneShots.push_back({c->name, volumeScale * volume});
}

void AudioSource::Update() {
  if (!mPlaying) {
    SleepUpdate();
    return;
  }
  if (!clip) return;
  mTime += engine().time().unscaledDeltaTime * pitch;
  if (mTime >= clip->length) {
    // A zero-length clip must not enter the loop below, which would never end. With length 2, a
    // time of 2.5 wraps to 0.5.
    if (loop && clip->length > 0) {
      while (mTime >= clip->length) mTime -= clip->length;
    } else {
      mTime = 0;
      mPlaying = false;
    }
  }
}

}  // namespace engine
