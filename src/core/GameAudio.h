#pragma once
// The player's two audio switches (sound effects, music), kept in the engine's preference
// store as "Audio" and "Music" (1 on, 0 off, on when missing), and the step that applies
// them to the public audio player together with the current scene's music. Main thread.
#include <functional>
#include <optional>
#include <string>

#include "core/Singleton.h"

class GameAudio : public Singleton<GameAudio> {
 public:
  bool bSoundEffOn = false;
  bool bMusicOn = false;

  // Reads both switches from the preferences.
  void Init();
  // Applies the settings when the active scene is the loading screen "LoadLevel".
  void OnSceneLoad();
  // Enables or disables the music source, (re)starts the current scene's music from its
  // beginning when music is on, sets the widget sound volume from the effect switch.
  void ApplyAudioSetting();
  // Store, write the preference and apply, only when the value changes.
  void SetSoundOn(bool bOn);
  void SetMusicOn(bool bOn);

  // What the audio step needs of the current game mode: its scene's music name and which
  // music volume setting applies to the mode. Installed by the owner of the game modes;
  // without it (or when it gives none) no scene music is started.
  enum class eMusicVolume { Keep, Lobby, Battle };
  struct SceneMusic {
    std::string music;
    eMusicVolume eVolume = eMusicVolume::Keep;
  };
  using SceneMusicSource = std::function<std::optional<SceneMusic>()>;
  void SetSceneMusicSource(SceneMusicSource fn) { mSceneMusicSource = std::move(fn); }

 private:
  SceneMusicSource mSceneMusicSource;
};
