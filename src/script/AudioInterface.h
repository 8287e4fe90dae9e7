#pragma once
// Sounds and music for Lua (global "ScriptInterface.AudioInterface"): thin calls on the
// public audio player, each doing nothing while that player does not exist. Static; main
// thread.
#include <string>

namespace lua {
struct ClassInfo;
}

namespace ScriptInterface {

class AudioInterface {
 public:
  static void PlayUISound(const std::string& sFile, float fVolume);
  static void PlaySound(const std::string& sFile, float fVolume);
  static void PlaySpeech(const std::string& sFile, float fVolume);
  static void PlayMusic(const std::string& sFile);
  static void SetMusicVolume(float fVolume);

  static const lua::ClassInfo& Describe();
};

}  // namespace ScriptInterface
