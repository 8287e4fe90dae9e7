#include "core/PubAudioPlayer.h"

#include "platform/engine/Engine.h"

void PubAudioPlayer::Awake() {
  sCur = this;
  engine().DontDestroyOnLoad(gameObject());
}
