/*
 * The first instance to wake holds sCur, and OnDestroy clears it only for that holder, so a
 * rejected duplicate leaves it intact.
 */
#include "features/social/ChatAudioRecognition.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

void ChatAudioRecognition::Awake() {
  if (sCur) {
    engine().Destroy(gameObject());
    return;
  }
  sCur = this;
}

void ChatAudioRecognition::OnDestroy() {
  if (sCur.Get() == this) sCur = nullptr;
}
