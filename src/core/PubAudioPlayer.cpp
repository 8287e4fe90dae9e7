/*
 * Registers the component with its template, fills in missing sources when an instance wakes, and
 * plays clips through them. A sound request passes the effects switch, the clip lookup and the
 * choice of a source, and ends silently where one of these fails. Battle sounds first draw their
 * file, volume and pitch and then take that same path. Music has its own switch and source, and
 * its volume and position can be changed only while that source holds a clip.
 */
#include "core/PubAudioPlayer.h"

#include <string>

#include "core/BattleAudioConf.h"
#include "core/GameAudio.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Toolkit.h"

using engine::AudioSource;

void PubAudioPlayer::Register(engine::Engine& e) {
  auto& reg = e.components();
  // A type already registered under this name is kept, with whatever fields its registrar gave it.
  if (!reg.Find("AudioSource"))
    reg.Register<AudioSource>("AudioSource")
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute);
  reg.Register<PubAudioPlayer>("PubAudioPlayer")
      .Field("arAudioSrcPub", &PubAudioPlayer::arAudioSrcPub)
      .Field("AudioWidgets", &PubAudioPlayer::AudioWidgets)
      .Field("AudioUI1", &PubAudioPlayer::AudioUI1)
      .Field("AudioUI2", &PubAudioPlayer::AudioUI2)
      .Field("Music", &PubAudioPlayer::Music)
      .Field("AudioSpeech", &PubAudioPlayer::AudioSpeech);
  std::string err;
  auto t = engine::Template::FromJson(R"({"name": "PubAudioPlayer", "components": [{"type": "PubAudioPlayer"}]})", &err);
  e.resources().RegisterTemplate("Prefab/PubAudioPlayer", std::move(t));
}

AudioSource* PubAudioPlayer::_AddSource() { return gameObject()->AddComponent<AudioSource>(); }

void PubAudioPlayer::Awake() {
  // A later instance leaves before any source is added or the toolkit's source is replaced.
  if (sCurrent) return;
  sCurrent = this;
  engine().DontDestroyOnLoad(gameObject());
  // Dead handles go first; a list holding nothing else would otherwise count as filled and get no
  // sources.
  std::erase_if(arAudioSrcPub, [](const SourceHandle& h) { return !h; });
  if (arAudioSrcPub.empty())
    for (int i = 0; i < 3; ++i) arAudioSrcPub.emplace_back(_AddSource());
  if (!AudioWidgets) AudioWidgets = _AddSource();
  widgets::Toolkit::SetSoundSource(AudioWidgets.Get());
  if (!AudioUI1) AudioUI1 = _AddSource();
  if (!AudioUI2) AudioUI2 = _AddSource();
  if (!AudioSpeech) AudioSpeech = _AddSource();
  if (!Music) {
    Music = _AddSource();
    Music->loop = true;
  }
}

void PubAudioPlayer::OnDestroy() {
  // The check keeps a later, inert instance from clearing the current one when it is destroyed.
  if (sCurrent == this) sCurrent.Reset();
}

std::shared_ptr<engine::AudioClip> PubAudioPlayer::_GetRes(std::string_view sPath) const {
  if (fnGetAudioRes) return fnGetAudioRes(sPath);
  return engine().resources().LoadAudioClip(sPath);
}

void PubAudioPlayer::PlaySound(std::string_view sFile, float fVolume, float /*pitch*/, ePubAudioType etype) {
  // Tested before the lookup, so no clip is fetched while effects are off.
  if (!GameAudio::Instance().bSoundEffOn) return;
  auto clip = _GetRes("Audio/" + std::string(sFile));
  if (!clip) return;
  AudioSource* src = GetAudioSrc4Play(sFile, etype);
  if (!src) return;
  src->clip = std::move(clip);
  src->volume = fVolume;
  src->Play();
}

AudioSource* PubAudioPlayer::GetAudioSrc4Play(std::string_view sFile, ePubAudioType etype) {
  switch (etype) {
    case ePubAudioType::ui1: return AudioUI1.Get();
    case ePubAudioType::ui2: return AudioUI2.Get();
    case ePubAudioType::speech: return AudioSpeech.Get();
    case ePubAudioType::pub: break;
    default: return nullptr;
  }
  // A source whose clip has this name is taken even while it plays, so repeats of one sound do not
  // spread over the pool.
  const std::string name = GameUtils::GetFileName(sFile);
  for (const SourceHandle& h : arAudioSrcPub)
    if (AudioSource* s = h.Get(); s && s->clip && s->clip->name == name) return s;
  for (const SourceHandle& h : arAudioSrcPub)
    if (AudioSource* s = h.Get(); s && !s->isPlaying()) return s;
  // Every live source is busy here. With play times 0.4, 1.2 and 0.9 the second is taken; on a tie
  // the earlier one stays, and a pool without live sources gives null.
  AudioSource* furthest = nullptr;
  for (const SourceHandle& h : arAudioSrcPub)
    if (AudioSource* s = h.Get(); s && (!furthest || s->time() > furthest->time())) furthest = s;
  return furthest;
}

void PubAudioPlayer::PlayBattleSound(const BattleAudioConf& ba) {
  if (ba.sFile.empty()) return;
  engine::Random& rnd = engine().random();
  const std::string* file = nullptr;
  // The second chance is drawn only after the first fails. With chances 0.6 and 0.5 the first file
  // plays in about 60% of calls, the second in 0.4 * 0.5 = 20%, and nothing in the remaining 20%.
  if (rnd.value() < ba.fProbability) file = &ba.sFile;
  else if (!ba.sFile2.empty() && rnd.value() < ba.fProbability2) file = &ba.sFile2;
  if (!file) return;
  float fVolume = ba.volume.RandValue();
  // Drawn although PlaySound does not apply it; dropping the draw would shift what later users of
  // the shared generator get.
  float pitch = ba.pitch.RandValue();
  PlaySound(*file, fVolume, pitch);
}

void PubAudioPlayer::PlayMusic(std::string_view sFile) {
  AudioSource* music = Music.Get();
  if (!music) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, "Music == null");
    return;
  }
  // This and the refusal below leave the source untouched, so music already playing goes on.
  if (!GameAudio::Instance().bMusicOn) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, "bMusicOn == false");
    return;
  }
  auto clip = _GetRes("Audio/music/" + std::string(sFile));
  if (!clip) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, "ac == null");
    return;
  }
  music->clip = std::move(clip);
  music->Play();
  // A source provided by the template may come without the loop flag.
  music->loop = true;
}

void PubAudioPlayer::StopMusic() {
  if (AudioSource* music = Music.Get()) music->Stop();
}

void PubAudioPlayer::SetMusicTime(float fSec) {
  if (AudioSource* music = Music.Get(); music && music->clip) music->SetTime(fSec);
}

// Without a clip the value is dropped. Once set it also holds for the next piece, since PlayMusic
// leaves the volume alone.
void PubAudioPlayer::SetMusicVolume(float fVol) {
  if (AudioSource* music = Music.Get(); music && music->clip) music->volume = fVol;
}

bool PubAudioPlayer::IsPlayingMusic() const {
  const AudioSource* music = Music.Get();
  return music && music->isPlaying();
}
