#pragma once
// The configuration text "MP": MP regenerated over time (second line, cell 3) and when hit
// (third line, cell 3); 0 when missing or not a number. Made on first use; main thread only.
#include <string_view>

class MPRegenConfMgr {
 public:
  static MPRegenConfMgr& Instance();
  static void DestroyInstance();

  void InitConf(std::string_view text);

  float fRegenByTime = 0;
  float fRegenByBeHit = 0;
};
