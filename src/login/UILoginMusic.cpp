/*
 * Loops a section of the login track on one audio source: DoStart replaces the running routine,
 * and the new one fades in, holds, fades out and jumps back to the section's start.
 */
#include "login/UILoginMusic.h"

#include "core/ClientSettings.h"
#include "core/GameAudio.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {
UILoginMusic* gCur = nullptr;
}

UILoginMusic* UILoginMusic::Cur() { return gCur; }

void UILoginMusic::Start() {
  gCur = this;
  DoStart();
}

void UILoginMusic::OnDestroy() {
  // An older component destroyed late must not clear a newer one's registration.
  if (gCur == this) gCur = nullptr;
}

void UILoginMusic::DoStart() {
  StopAllCoroutines();
  StartCoroutine(crPlayMusic());
}

// Ten equal steps, each waiting first: a fade from 0 over 2 seconds adds a tenth of the target
// every 0.2 seconds.
engine::Routine UILoginMusic::crMusicFade(float begin, float end, float duration) {
  for (int k = 1; k <= 10; ++k) {
    co_await engine::WaitForSeconds(duration / 10);
    mSource->volume = begin + (end - begin) * k / 10.0f;
  }
}

engine::Routine UILoginMusic::crPlayMusic() {
  co_await engine::WaitForSeconds(0.2f);
  if (!GameAudio::Instance().bMusicOn) co_return;
  if (!mSource) mSource = gameObject()->GetComponent<engine::AudioSource>();
  if (!mSource) mSource = gameObject()->AddComponent<engine::AudioSource>();
  mSource->clip = engine().resources().LoadAudioClip(ClientSettings::sLoginMusic);
  mSource->loop = true;
  // Silent before Play, so the first fade starts from nothing.
  mSource->volume = 0;
  mSource->Play();
  while (true) {
    mSource->SetTime(fLoopBegin);
    co_await crMusicFade(0, ClientSettings::fLoginMusicVolume, fFadeTime);
    // The fades are part of the section: with the defaults, 30 - 0 - 2 * 2 leaves 26 seconds at
    // full volume.
    co_await engine::WaitForSeconds(fLoopEnd - fLoopBegin - 2 * fFadeTime);
    co_await crMusicFade(ClientSettings::fLoginMusicVolume, 0, fFadeTime);
  }
}
