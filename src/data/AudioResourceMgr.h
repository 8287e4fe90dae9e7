#pragma once
// Audio clips by file name: the clip named after the last part of the name from the bundle
// file "audio_<part in lower case>.bytes" (persist folder first; unloaded right after),
// else the packaged resource at the full name. Clips are cached by the name asked while
// caching is on, until Clear (every scene change). Process-wide single instance; main
// thread.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/Singleton.h"

namespace engine {
struct AudioClip;
}

class AudioResourceMgr : public Singleton<AudioResourceMgr> {
 public:
  bool m_bCache = true;
  std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> mapAudioClip;

  std::shared_ptr<engine::AudioClip> GetRes(std::string_view sFile);
  void Clear() { mapAudioClip.clear(); }

 private:
  std::shared_ptr<engine::AudioClip> LoadRes(std::string_view sFile) const;
};
