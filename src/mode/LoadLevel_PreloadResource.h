#pragma once
// The process-wide preload lists that a scene's preload step fills before the loading screen
// runs and that the loading screen consumes. Plain record; apart from AddDialog it rejects no
// duplicates (fillers test first where they must). Main thread only.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class LoadLevel_PreloadResource {
 public:
  static LoadLevel_PreloadResource& Instance() {
    static LoadLevel_PreloadResource inst;
    return inst;
  }

  std::vector<std::string> lstEffect;
  std::vector<std::string> lstHeroRole;
  std::vector<std::string> lstNPCRole;
  std::vector<int32_t> lstNPCAnm;
  std::vector<int32_t> lstAnmCurve;
  std::vector<std::string> lstAudio;
  std::vector<int32_t> lstDialog;  // never emptied

  // Appends `id` unless listed; false when it was.
  bool AddDialog(int32_t id) {
    if (std::find(lstDialog.begin(), lstDialog.end(), id) != lstDialog.end()) return false;
    lstDialog.push_back(id);
    return true;
  }
};
