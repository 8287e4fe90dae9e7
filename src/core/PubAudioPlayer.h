#pragma once
// The engine component, kept across scene loads, that owns every non-positional audio
// source of the game: a pool of sound-effect sources (three unless its template gives
// others), two UI sources, the widget toolkit's control-sound source, a looping music
// source and a speech source. Features play named clips through the current instance:
// effects and UI sounds under "Audio/", music under "Audio/music/", fetched through the
// audio resource manager (fnGetAudioRes). Only the first instance becomes current; later
// ones stay inert. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"

namespace engine {
class Engine;
}
struct BattleAudioConf;

class PubAudioPlayer : public engine::Component {
 public:
  enum class ePubAudioType : int32_t { pub = 0, ui1 = 1, ui2 = 2, speech = 3 };
  using SourceHandle = engine::Handle<engine::AudioSource>;

  // Template fields ("arAudioSrcPub", "AudioWidgets", ...): sources the template provides;
  // the missing ones are added at creation.
  std::vector<SourceHandle> arAudioSrcPub;
  SourceHandle AudioWidgets;
  SourceHandle AudioUI1;
  SourceHandle AudioUI2;
  SourceHandle Music;
  SourceHandle AudioSpeech;

  static PubAudioPlayer* GetCurrent() { return sCurrent.Get(); }
  static PubAudioPlayer* Cur() { return GetCurrent(); }

  // Plays "Audio/" + sFile once at fVolume when sound effects are on; `pitch` is accepted
  // and not applied. A missing clip or source plays nothing.
  void PlaySound(std::string_view sFile, float fVolume, float pitch, ePubAudioType etype = ePubAudioType::pub);
  // pub: the pooled source already holding a clip of that file name, else an idle one,
  // else the one furthest along; the others: their own source. Null when there is none.
  engine::AudioSource* GetAudioSrc4Play(std::string_view sFile, ePubAudioType etype);
  // Draws which file plays (first by its chance, else the second by its chance), then the
  // volume and the pitch, all from the engine's shared generator.
  void PlayBattleSound(const BattleAudioConf& ba);
  // Loops "Audio/music/" + sFile from its start; logs why when it plays nothing.
  void PlayMusic(std::string_view sFile);
  void StopMusic();
  void SetMusicTime(float fSec);
  void SetMusicVolume(float fVol);
  bool IsPlayingMusic() const;

  // Registers the component type "PubAudioPlayer" (and "AudioSource", when no one has) and
  // the start-up template "Prefab/PubAudioPlayer" with the engine.
  static void Register(engine::Engine& e);
  // Clips by path from the audio resource manager, which lives above this layer: the
  // process wiring assigns it. Unset, clips come from the packaged resources.
  static inline std::function<std::shared_ptr<engine::AudioClip>(std::string_view)> fnGetAudioRes;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::AudioClip> _GetRes(std::string_view sPath) const;
  engine::AudioSource* _AddSource();

  static inline engine::Handle<PubAudioPlayer> sCurrent;
};
