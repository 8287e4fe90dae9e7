#pragma once
// Audio state of the engine layer: clips and sources. Nothing is heard; a playing source
// advances its position with unscaled frame time times its pitch, stops at the clip's end
// (or wraps when looping), and every call leaves state that tests can read. A source's
// distance settings are kept for readers; nothing is attenuated.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

struct AudioClip {
  std::string name;    // file name without folder and extension
  float length = 1.0f; // seconds
  // A WAV file gives its real length; any other file plays for one second.
  static std::shared_ptr<AudioClip> FromFileBytes(std::string name, const std::string& bytes);
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  float minDistance = 1;
  float maxDistance = 500;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

  void Play();
  void Stop();
  void Pause() { mPlaying = false; }
  void UnPause();
  void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);

  bool isPlaying() const { return mPlaying; }
  float time() const { return mTime; }
  void SetTime(float t);
  // Observation for tests and tools.
  int playCount() const { return mPlayCount; }
  const std::vector<std::pair<std::string, float>>& oneShots() const { return mOneShots; }

 protected:
  // A source that is not playing leaves the frame's walk until it plays again.
  void Update() override;
  void OnDisable() override { mPlaying = false; }

 private:
  bool mPlaying = false;
  float mTime = 0;
  int mPlayCount = 0;
  std::vector<std::pair<std::string, float>> mOneShots;
};

}  // namespace engine
