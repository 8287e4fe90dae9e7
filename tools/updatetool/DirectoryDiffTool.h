#pragma once
// Developer tool: finds the data files added (or, comparing contents, changed) between an
// older and a newer build tree, as paths relative to the roots with "/" between folders.
#include <memory>
#include <string>
#include <vector>

class DirectoryDiffTool {
 public:
  class Session {
   public:
    std::string sOldDir;  // ends in the folder separator
    std::string sNewDir;
    std::vector<std::string> lstExt;  // "." + each given ending
    bool bCompareContent = false;
    std::vector<std::string> lstPaths;  // the result, in the order found
  };

  // The endings text is split at every ",", " " and ";" (empty pieces included); a root
  // without a trailing separator gets one.
  static std::unique_ptr<Session> NewSession(const std::string& sOlderDir, const std::string& sNewerDir,
                                             const std::string& sIncludeExtension, bool bCompareContent);
  // Compares the two whole trees and fills lstPaths. An unreadable tree is logged and lists
  // what was read before.
  static void CheckFileAppendAcrossDirectorys(Session& sss);

 private:
  // Compares each newer sub-folder (sSubDir + its name) in turn, then its own sub-folders.
  static void _CompareAppendSubDirList(Session& sss, const std::string& sSubDir,
                                       const std::vector<std::string>& arDirOld,
                                       const std::vector<std::string>& arDirNew);
  // The files directly inside sSubDir of the newer tree.
  static void _CompareFiles(Session& sss, const std::string& sSubDir);
};
