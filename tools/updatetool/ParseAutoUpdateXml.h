#pragma once
// Developer tool: rewrites the update file list "patch.xml" from the bundle files of an update
// folder and a delete folder, keeping the template's flags. Folders are relative to the data
// path. Single instance; the client never calls it.
#include <filesystem>
#include <string>
#include <vector>

#include "core/Singleton.h"

class ParseAutoUpdateXml : public Singleton<ParseAutoUpdateXml> {
 public:
  // The data path the folders below are relative to (the engine's data path in the editor).
  std::string sDataPath = ".";
  std::string sPath = "AutoUpdateToolRes/";
  std::string sUpdatePath = "/Resources/AutoUpdateToolRes/update";
  std::string sDelPath = "/Resources/AutoUpdateToolRes/delete";
  std::string sXmlPath = "/Resources/AutoUpdateToolRes/patch.xml";
  std::vector<std::filesystem::path> lstFileInfo;
  std::vector<std::filesystem::path> lstDelFileInfo;

  // Collects the two folders' "*.bytes" files and writes the list from the template
  // "AutoUpdateToolRes/patch"; without a template or its "patches" root nothing is written.
  // False when nothing was written; every failure is logged.
  bool LoadAndWriteXml();

 private:
  void _CollectBundleFiles();
};
