/*
 * Finds a clip through the cache, then in a bundle of its own, then in the packaged resources.
 */
#include "data/AudioResourceMgr.h"

#include <cctype>

#include "core/LogMgr.h"
#include "data/BundleUtils.h"
#include "platform/engine/AsciiLower.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"

std::shared_ptr<engine::AudioClip> AudioResourceMgr::GetRes(std::string_view sFile) {
  if (m_bCache)
    if (auto it = mapAudioClip.find(sFile); it != mapAudioClip.end()) return it->second;
  auto clip = LoadRes(sFile);
  // A failed load isn't kept, so the next request for that name tries again.
  if (m_bCache && clip) mapAudioClip[std::string(sFile)] = clip;
  return clip;
}

std::shared_ptr<engine::AudioClip> AudioResourceMgr::LoadRes(std::string_view sFile) const {
  size_t slash = sFile.rfind('/');
  // "Sound/Hit" opens "audio_hit.bytes" but asks it for "Hit": only the file name is lower-cased,
  // the clip name keeps its case.
  std::string part(slash == std::string_view::npos ? sFile : sFile.substr(slash + 1));
  const std::string lower = engine::AsciiLower(part);
  if (auto ab = BundleUtils::BundleFromFile("audio_" + lower + ".bytes", false)) {
    if (auto bytes = ab->LoadBytes(part)) return engine::AudioClip::FromFileBytes(part, *bytes);
  } else {
    LogMgr::LogError(LogMgr::LOG_DEBUG, "Bundle cant be opened:" + part);
  }
  engine::Engine* e = engine::Engine::Current();
  return e ? e->resources().LoadAudioClip(sFile) : nullptr;
}
