#pragma once
// The process's preload lists: the town and fight scenes fill them before a scene change,
// the loading screen consumes and empties them (all but the dialog ids, which are kept for
// the process). Created on first use; main thread only.
#include <cstdint>
#include <string>
#include <vector>

class LoadLevel_PreloadResource {
 public:
  static LoadLevel_PreloadResource& Instance();

  // Appends unless listed; false when it was.
  bool AddDialog(int32_t id);

  std::vector<std::string> lstEffect;
  std::vector<std::string> lstHeroRole;  // main-role model names
  std::vector<std::string> lstNPCRole;  // "NPC/" + model
  std::vector<int32_t> lstNPCAnm;       // model / 10
  std::vector<int32_t> lstAnmCurve;     // model / 10
  std::vector<std::string> lstAudio;
  std::vector<int32_t> lstDialog;
};
