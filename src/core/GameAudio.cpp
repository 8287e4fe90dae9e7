/*
 * Keeps the two audio switches in step with the stored preferences and pushes them to the current
 * audio player. Init loads them, the setters change and save them, and both the setters and a load
 * of the "LoadLevel" scene end in ApplyAudioSetting.
 */
#include "core/GameAudio.h"

#include "core/ClientSettings.h"
#include "core/PubAudioPlayer.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"

// Without an engine both switches keep their present values. A stored number other than 1 counts
// as off.
void GameAudio::Init() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  bSoundEffOn = e->prefs().GetInt("Audio", 1) == 1;
  bMusicOn = e->prefs().GetInt("Music", 1) == 1;
}

void GameAudio::OnSceneLoad() {
  engine::Engine* e = engine::Engine::Current();
  if (e && e->scenes().GetActiveScene().name == "LoadLevel") ApplyAudioSetting();
}

void GameAudio::ApplyAudioSetting() {
  PubAudioPlayer* player = PubAudioPlayer::GetCurrent();
  if (!player) return;
  if (engine::AudioSource* music = player->Music.Get()) music->SetEnabled(bMusicOn);
  if (bMusicOn && mSceneMusicSource) {
    std::optional<SceneMusic> scene = mSceneMusicSource();
    if (scene && !scene->music.empty()) {
      player->PlayMusic(scene->music);
      // Keep matches neither branch, so the player's music volume is left as it was.
      if (scene->eVolume == eMusicVolume::Lobby) player->SetMusicVolume(ClientSettings::fLobbyMusicVolume);
      else if (scene->eVolume == eMusicVolume::Battle) player->SetMusicVolume(ClientSettings::fBattleMusicVolume);
    }
  }
  if (engine::AudioSource* widgets = player->AudioWidgets.Get()) widgets->volume = bSoundEffOn ? 1.0f : 0.0f;
}

void GameAudio::SetSoundOn(bool bOn) {
  // Returning early on an equal value also avoids starting the scene music again.
  if (bOn == bSoundEffOn) return;
  bSoundEffOn = bOn;
  if (engine::Engine* e = engine::Engine::Current()) e->prefs().SetInt("Audio", bOn ? 1 : 0);
  ApplyAudioSetting();
}

void GameAudio::SetMusicOn(bool bOn) {
  if (bOn == bMusicOn) return;
  bMusicOn = bOn;
  if (engine::Engine* e = engine::Engine::Current()) e->prefs().SetInt("Music", bOn ? 1 : 0);
  ApplyAudioSetting();
}
