#pragma once
// The login scene's music: the login track from the client settings, looped between two
// positions with a fade in and out. A component of the login scene with an audio source;
// its routine runs until the scene unloads or DoStart restarts it.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace engine {
class AudioSource;
}

class UILoginMusic : public engine::Component {
 public:
  static UILoginMusic* Cur();
  float fLoopBegin = 0;
  float fLoopEnd = 30;
  float fFadeTime = 2;

  void DoStart();
  engine::AudioSource* Source() const { return mSource; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine crPlayMusic();
  engine::Routine crMusicFade(float begin, float end, float duration);
  engine::AudioSource* mSource = nullptr;
};
