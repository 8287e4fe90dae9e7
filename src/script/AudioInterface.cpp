/*
 * Routes the script-side sound calls to the current PubAudioPlayer and describes them to Lua. The
 * three sound calls share one helper and differ only in the audio type they pass; the two music
 * calls go to the player directly.
 */
#include "script/AudioInterface.h"

#include "core/PubAudioPlayer.h"
#include "platform/lua/LuaClass.h"

namespace ScriptInterface {
namespace {
using T = PubAudioPlayer::ePubAudioType;
// Looks the player up on each call and keeps no pointer, so a player made or removed later needs
// no update here. The third argument is fixed at 1.0f, so scripts cannot vary it.
void Play(const std::string& sFile, float fVolume, T type) {
  if (PubAudioPlayer* p = PubAudioPlayer::Cur()) p->PlaySound(sFile, fVolume, 1.0f, type);
}
}  // namespace

void AudioInterface::PlayUISound(const std::string& sFile, float fVolume) { Play(sFile, fVolume, T::ui2); }
void AudioInterface::PlaySound(const std::string& sFile, float fVolume) { Play(sFile, fVolume, T::pub); }
void AudioInterface::PlaySpeech(const std::string& sFile, float fVolume) { Play(sFile, fVolume, T::speech); }

void AudioInterface::PlayMusic(const std::string& sFile) {
  if (PubAudioPlayer* p = PubAudioPlayer::Cur()) p->PlayMusic(sFile);
}

void AudioInterface::SetMusicVolume(float fVolume) {
  if (PubAudioPlayer* p = PubAudioPlayer::Cur()) p->SetMusicVolume(fVolume);
}

const lua::ClassInfo& AudioInterface::Describe() {
  // The static's initialiser runs once, so later calls add nothing to the class.
  static const bool described = [] {
    lua::Class<AudioInterface>("ScriptInterface.AudioInterface")
        .Static("PlayUISound", [](std::string f, float v) { PlayUISound(f, v); })
        .Static("PlaySound", [](std::string f, float v) { PlaySound(f, v); })
        .Static("PlaySpeech", [](std::string f, float v) { PlaySpeech(f, v); })
        .Static("PlayMusic", [](std::string f) { PlayMusic(f); })
        .Static("SetMusicVolume", [](float v) { SetMusicVolume(v); });
    return true;
  }();
  (void)described;
  return lua::ClassInfoOf<AudioInterface>();
}

}  // namespace ScriptInterface
