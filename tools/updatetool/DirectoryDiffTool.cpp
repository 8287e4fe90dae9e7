/*
 * Lists the files of a newer folder tree that an older tree lacks or, when contents are compared,
 * holds with a different MD5. A session carries the two roots, the wanted extensions and the
 * resulting paths through the whole walk. The walk follows the newer tree alone, so files that
 * exist only in the older one are not reported.
 */
#include "DirectoryDiffTool.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "core/LogMgr.h"
#include "data/BundleUtils.h"

namespace fs = std::filesystem;

namespace {

constexpr char kDiffSep = fs::path::preferred_separator;

// Names of the entries directly inside a folder, files or folders, sorted so that a run is
// repeatable; none when the folder is missing.
std::vector<std::string> DiffToolEntries(const std::string& dir, bool folders) {
  // Only the first test takes an error code; a failure while iterating throws and is caught in
  // CheckFileAppendAcrossDirectorys.
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    const bool isDir = e.is_directory();
    if (isDir == folders && (isDir || e.is_regular_file())) out.push_back(e.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool DiffToolHasEnding(const std::string& path, const std::vector<std::string>& lstExt) {
  return std::any_of(lstExt.begin(), lstExt.end(), [&](const std::string& ext) { return path.ends_with(ext); });
}

}  // namespace

// Both roots end with a separator afterwards, so relative paths can simply be appended. Extensions
// are given without their dot: "lua,txt" becomes ".lua" and ".txt".
std::unique_ptr<DirectoryDiffTool::Session> DirectoryDiffTool::NewSession(const std::string& sOlderDir,
                                                                          const std::string& sNewerDir,
                                                                          const std::string& sIncludeExtension,
                                                                          bool bCompareContent) {
  auto s = std::make_unique<Session>();
  s->sOldDir = sOlderDir.ends_with(kDiffSep) ? sOlderDir : sOlderDir + kDiffSep;
  s->sNewDir = sNewerDir.ends_with(kDiffSep) ? sNewerDir : sNewerDir + kDiffSep;
  s->bCompareContent = bCompareContent;
  std::string piece;
  for (char c : sIncludeExtension) {
    if (c == ',' || c == ' ' || c == ';') {
      s->lstExt.push_back("." + piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  // The last piece has no separator behind it, so the loop leaves it to be added here.
  s->lstExt.push_back("." + piece);
  return s;
}

// Clears earlier results, so a session can be run again. An exception is logged and ends the walk;
// paths found before it stay in the list.
void DirectoryDiffTool::CheckFileAppendAcrossDirectorys(Session& sss) {
  sss.lstPaths.clear();
  try {
    _CompareFiles(sss, "");
    _CompareAppendSubDirList(sss, "", DiffToolEntries(sss.sOldDir, true), DiffToolEntries(sss.sNewDir, true));
  } catch (const std::exception& e) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("DirectoryDiffTool: ") + e.what());
  }
}

void DirectoryDiffTool::_CompareAppendSubDirList(Session& sss, const std::string& sSubDir,
                                                 const std::vector<std::string>& /*arDirOld*/,
                                                 const std::vector<std::string>& arDirNew) {
  // Depth first, a folder's files before its subfolders. The separator at the end of sub lets the
  // next level append to it: "a/" and "b" give "a/b/".
  for (const std::string& name : arDirNew) {
    const std::string sub = sSubDir + name + kDiffSep;
    _CompareFiles(sss, sub);
    _CompareAppendSubDirList(sss, sub, DiffToolEntries(sss.sOldDir + sub, true), DiffToolEntries(sss.sNewDir + sub, true));
  }
}

void DirectoryDiffTool::_CompareFiles(Session& sss, const std::string& sSubDir) {
  for (const std::string& name : DiffToolEntries(sss.sNewDir + sSubDir, false)) {
    const std::string rel = sSubDir + name;
    if (!DiffToolHasEnding(rel, sss.lstExt)) continue;
    const std::string older = sss.sOldDir + rel;
    bool add;
    if (sss.bCompareContent) {
      std::error_code ec;
      // A file missing in the older tree has the empty MD5 text and so counts as changed.
      const std::string oldMd5 = fs::is_regular_file(older, ec) ? BundleUtils::GetMD5HashOfFile(older) : std::string();
      // A newer file that cannot be read (logged by the hash) is listed all the same: leaving it
      // out would make an update silently short of it.
      const std::string newMd5 = BundleUtils::GetMD5HashOfFile(sss.sNewDir + rel);
      // The test for an empty hash is needed: a new file that cannot be read and is missing in the
      // older tree would compare "" with "" and be left out.
      add = newMd5.empty() || newMd5 != oldMd5;
    } else {
      std::error_code ec;
      // Without content comparison only presence counts, so a changed file is not listed.
      add = !fs::is_regular_file(older, ec);
    }
    if (add) {
      std::string out = rel;
      // Results use '/' on every platform.
      std::replace(out.begin(), out.end(), kDiffSep, '/');
      sss.lstPaths.push_back(out);
    }
  }
}
