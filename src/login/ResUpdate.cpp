/*
 * Brings the files in the persist folder up to the state listed in patch.xml. crGetUpdateInfo has
 * to run first: it downloads the list and fills the download queue, the delete list and the flags.
 * StartUpdate then deletes old files and fetches the queue one file at a time. File names from the
 * list pass NormaliseName and LocalPath before they touch the disk, and a download must match its
 * listed length and md5 before it replaces anything. The coroutines share the queue, the current
 * transfer and the progress value.
 */
#include "login/ResUpdate.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/AppConfig.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "data/BundleUtils.h"
#include "data/EnginePlatformUtils.h"
#include "login/LoginFeedback.h"
#include "platform/engine/Engine.h"

namespace fs = std::filesystem;

namespace {

// Compares whole path components after links and ".." are resolved, so /data/app2/x is not inside
// /data/app although the text begins alike. The folder itself does not count as inside: at least
// one component must follow it.
bool InsideFolder(const fs::path& folder, const fs::path& p) {
  std::error_code ec;
  fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  fs::path full = fs::weakly_canonical(p, ec);
  if (ec) return false;
  auto b = base.begin(), f = full.begin();
  for (; b != base.end(); ++b, ++f)
    if (f == full.end() || *b != *f) return false;
  return f != full.end();
}

// Persist folder + the normalised name, or nothing when it would leave the folder (a link
// out of it included) or there is no folder.
std::optional<fs::path> LocalPath(const std::string& name) {
  std::optional<std::string> n = ResUpdate::NormaliseName(name);
  if (!n) return std::nullopt;
  std::string persist = EnginePlatformUtils::GetPersistPath();
  while (persist.size() > 1 && persist.back() == '/') persist.pop_back();  // a folder not made yet compares whole
  if (persist.empty()) return std::nullopt;
  fs::path folder = persist;
  fs::path p = folder / *n;
  if (!InsideFolder(folder, p)) return std::nullopt;
  return p;
}

bool ParseLength(const char* s, int64_t& out) {
  std::string t = s ? s : "";
  if (t.empty()) return false;
  size_t used = 0;
  try {
    out = std::stoll(t, &used);
  } catch (const std::exception&) {
    return false;
  }
  // The whole text must be a number: "12a" uses two of three characters and fails, and so does
  // "-5".
  return used == t.size() && out >= 0;
}

}  // namespace

// The md5 texts are compared exactly, so the listed one must be written in the form
// GetMD5HashOfFile returns. A refused name or a missing file counts as not downloaded.
bool ResUpdateRecord::HasDownloadedBundle(const std::string& sFielName, const std::string& sMD5) const {
  std::optional<fs::path> p = LocalPath(sFielName);
  std::error_code ec;
  if (!p || !fs::is_regular_file(*p, ec)) return false;
  return BundleUtils::GetMD5HashOfFile(p->string()) == sMD5;
}

void ResUpdateRecord::DeleteLocalFiles(const std::vector<std::string>& lstDelete) const {
  for (const std::string& name : lstDelete) {
    std::optional<fs::path> p = LocalPath(name);
    if (!p) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "refused file name to delete: " + name);
      continue;
    }
    std::error_code ec;
    // A file that is already gone is no error; only a failed removal is logged.
    if (fs::is_regular_file(*p, ec) && !fs::remove(*p, ec) && ec)
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "delete " + p->string() + ": " + ec.message());
  }
}

std::string ResUpdateProc::MD5Hex(const std::string& data) { return BundleUtils::MD5Hex(data); }

// Checks the name, the length and the md5 before writing, so rejected data never reaches the disk.
// The cheap length test comes before the hash.
bool ResUpdateProc::ProcResUpdate(const std::string& data, const std::string& name, const std::string& md5,
                                  int64_t len, std::string* err) {
  auto fail = [&](std::string why) {
    if (err) *err = std::move(why);
    return false;
  };
  std::optional<fs::path> p = LocalPath(name);
  if (!p) return fail("refused file name");
  if (static_cast<int64_t>(data.size()) != len)
    return fail("length " + std::to_string(data.size()) + " differs from the listed " + std::to_string(len));
  if (MD5Hex(data) != md5) return fail("md5 differs from the listed one");
  std::error_code ec;
  fs::create_directories(p->parent_path(), ec);
  fs::path tmp = *p;
  // Written beside the target and renamed over it once complete, so an interrupted write leaves
  // the old file whole. Staying in the same folder keeps the rename within one file system.
  tmp += ".download";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.flush();
    if (!out) {
      out.close();
      fs::remove(tmp, ec);
      return fail("cannot write " + tmp.string());
    }
  }
  fs::rename(tmp, *p, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return fail("cannot replace " + p->string());
  }
  LogMgr::Log(LogMgr::LOG_DEBUG, "Download and write file ok: " + p->string());
  return true;
}

// Gives one relative form with forward slashes, so "ui\a//./b" becomes "ui/a/b". Absolute names,
// colons, null characters and ".." segments are refused, while a name such as "a..b" passes
// because only whole segments are compared.
std::optional<std::string> ResUpdate::NormaliseName(const std::string& raw) {
  std::string s = raw;
  for (char& c : s)
    if (c == '\\') c = '/';
  if (s.empty() || s.front() == '/' || s.find(':') != std::string::npos || s.find('\0') != std::string::npos)
    return std::nullopt;
  std::string out;
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = s.find('/', i);
    if (j == std::string::npos) j = s.size();
    std::string seg = s.substr(i, j - i);
    if (seg == "..") return std::nullopt;
    if (!seg.empty() && seg != ".") {
      if (!out.empty()) out += '/';
      out += seg;
    }
    i = j + 1;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::string ResUpdate::BaseUrl() { return sBaseUrlOverride.empty() ? AppConfig::GetUpdateWWW() : sBaseUrlOverride; }

// The file name is appended directly, so the base address must end with a slash.
std::string ResUpdate::GetVersionUrl() const { return BaseUrl() + "patch.xml"; }

bool ResUpdate::GetFileProgress(int32_t& prog, std::string& sFile) const {
  if (cur_dwn && !cur_dwn->IsDone()) {
    prog = static_cast<int32_t>(std::lround(cur_dwn->Progress() * 100.0f));
    sFile = sCurFileName;
    return true;
  }
  prog = 0;
  sFile.clear();
  return false;
}

// Empty text, which is what a failed list download leaves, changes nothing. A refused name skips
// only its own entry, but a bad length throws and ends the parse, leaving the entries queued so
// far.
void ResUpdate::_ParseVersionFileFromString(const std::string& text) {
  if (text.empty()) return;
  LogMgr::Log(LogMgr::LOG_FUNCTION, text);
  lstUpdateFileQueue.clear();
  lLength = 0;
  try {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_string(text.c_str());
    if (!r) throw std::runtime_error(r.description());
    for (pugi::xpath_node xn : doc.select_nodes("//file")) {
      pugi::xml_node e = xn.node();
      std::string raw = e.attribute("name").as_string();
      ResNode node;
      node.md5 = e.attribute("md5").as_string();
      if (!ParseLength(e.attribute("length").as_string(nullptr), node.len))
        throw std::runtime_error("file " + raw + ": length is not an integer");
      std::optional<std::string> n = NormaliseName(raw);
      if (!n || !LocalPath(*n)) {
        LogMgr::LogError(LogMgr::LOG_FUNCTION, "refused file name in the file list: " + raw);
        lstRefused.push_back(raw);
        continue;
      }
      node.resName = *n;
      // Files already present with the right md5 are left out, so lLength is the number of bytes
      // still to fetch.
      if (ResUpdateRecord::Instance().HasDownloadedBundle(node.resName, node.md5)) continue;
      lLength += node.len;
      lstUpdateFileQueue.push_back(std::move(node));
    }
    lstFileDelete.clear();
    for (pugi::xpath_node xn : doc.select_nodes("//filedelete")) {
      std::string raw = xn.node().attribute("name").as_string();
      std::optional<std::string> n = NormaliseName(raw);
      if (!n || !LocalPath(*n)) {
        LogMgr::LogError(LogMgr::LOG_FUNCTION, "refused file name to delete: " + raw);
        lstRefused.push_back(raw);
        continue;
      }
      lstFileDelete.push_back(*n);
    }
    if (pugi::xpath_node fl = doc.select_node("//flags"))
      for (pugi::xml_attribute a : fl.node().attributes()) lstFlags.Set(a.name(), std::string(a.value()));
  } catch (const std::exception& e) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, std::string("解析引导文件出错") + e.what());
  }
}

// The try limit and the pause between tries count the engine's real time, not scaled game
// time: they wait on the network.
engine::Routine ResUpdate::crDownLatestVersionFile(std::string* out) {
  const std::string url = GetVersionUrl();
  LogMgr::Log(LogMgr::LOG_FUNCTION, "Downloading ver index at:" + url);
  // Each try has its own time limit, and a timeout is treated like a transfer error. The text is
  // handed out only on success, so the caller's string stays as it was when all tries fail.
  for (int tries = 0; tries < nListTries && !bStopped; ++tries) {
    LoginFeedback::ShowWaitBlock("检测更新中...");
    wwwVersionIndex = mHttp.Get(url);
    const double start = engine().time().realtimeSinceStartup;
    bool timedOut = false;
    while (true) {
      mHttp.Poll();
      if (wwwVersionIndex->IsDone()) break;
      if (engine().time().realtimeSinceStartup - start > fListTryLimit) {
        timedOut = true;
        break;
      }
      co_await engine::NextFrame();
    }
    if (!timedOut && wwwVersionIndex->Error().empty()) {
      LoginFeedback::HideWaitBlock();
      LogMgr::Log(LogMgr::LOG_FUNCTION, "Downloading ver index ok");
      *out = wwwVersionIndex->Text();
      wwwVersionIndex.reset();
      co_return;
    }
    wwwVersionIndex.reset();
    // No pause after the last try, as nothing follows it.
    if (tries + 1 < nListTries) co_await WaitRealUntil(engine().time().realtimeSinceStartup + fRetryGap);
  }
  LoginFeedback::HideWaitBlock();
  LogMgr::LogError(LogMgr::LOG_NETWORK, "Cant DL VersionIndexFile");
}

engine::WaitUntil ResUpdate::WaitRealUntil(double until) {
  // The deadline is captured by value because the condition is tested after this function has
  // returned.
  return engine::WaitUntil([this, until] { return engine().time().realtimeSinceStartup >= until; });
}

engine::Routine ResUpdate::crGetUpdateInfo() {
  std::string text;
  co_await crDownLatestVersionFile(&text);
  _ParseVersionFileFromString(text);
}

engine::Routine ResUpdate::crDoUpdate() {
  ResUpdateRecord::Instance().DeleteLocalFiles(lstFileDelete);
  // Fixed before the download starts: crDoDownload works out the finished files as this count
  // minus the queue length.
  nTotalUpdateFileCount = static_cast<int32_t>(lstUpdateFileQueue.size());
  LogMgr::Log(LogMgr::LOG_FUNCTION, "Patch Count=" + std::to_string(nTotalUpdateFileCount));
  co_await crDoDownload();
}

void ResUpdate::StartUpdate() { StartCoroutine(crDoUpdate()); }

// The coroutines use these handles again after each frame, so they must be stopped together with
// the reset.
void ResUpdate::StopUpdate() {
  bStopped = true;
  cur_dwn.reset();
  wwwVersionIndex.reset();
  StopAllCoroutines();
}

engine::Routine ResUpdate::crDoDownload() {
  progress = 0;
  double retryAt = 0;  // real time before which a failed transfer is not asked for again
  while (!bStopped) {
    std::string review = ClientSettings::mFlags.GetS("IsReview");
    // Besides an empty queue, a client flag whose text holds the platform zone followed by a comma
    // ends the update at 100, even with files still queued.
    if (review.find(AppConfig::sPlatformZoneOverride + ",") != std::string::npos || lstUpdateFileQueue.empty()) {
      progress = 100;
      LogMgr::Log(LogMgr::LOG_FUNCTION, "update done: " + std::to_string(nTotalUpdateFileCount) + " listed, " +
                                            std::to_string(lstFailed.size()) + " left");
      co_return;
    }
    ResNode node = lstUpdateFileQueue.front();
    // Tested again because the disk may have changed since the list was read, for example when the
    // list names the same file twice.
    if (ResUpdateRecord::Instance().HasDownloadedBundle(node.resName, node.md5)) {
      lstUpdateFileQueue.erase(lstUpdateFileQueue.begin());
      co_await engine::WaitForSeconds(0.05f);
      continue;
    }
    if (engine().time().realtimeSinceStartup < retryAt) co_await WaitRealUntil(retryAt);
    sCurFileName = node.resName;
    const int32_t done = nTotalUpdateFileCount - static_cast<int32_t>(lstUpdateFileQueue.size());
    const int32_t total = std::max(nTotalUpdateFileCount, 1);
    // Nothing past the listed length is read.
    cur_dwn = mHttp.Get(BaseUrl() + "patch/" + node.resName, node.len);
    while (true) {
      mHttp.Poll();
      if (cur_dwn->IsDone()) break;
      // Each file has an equal share whatever its size. With 4 files, 1 finished and the current
      // one half done, (0.5 + 1) / 4 gives 37; when it completes the value is 50.
      progress = static_cast<int32_t>((cur_dwn->Progress() + done) / total * 100.0f);
      co_await engine::NextFrame();
    }
    progress = static_cast<int32_t>(std::lround((done + 1) * 100.0 / total));
    const std::string err = cur_dwn->Error();
    const bool tooLong = cur_dwn->LimitExceeded();
    // The error, the limit flag and the data are copied out before the transfer is released.
    std::string data = err.empty() ? cur_dwn->Text() : std::string();
    cur_dwn.reset();
    // Only transfer errors are tried again, without a limit on the number of tries. An answer
    // longer than listed would fail the same way, so it goes on to the failed files.
    if (!err.empty() && !tooLong) {
      // The same file again, a second after this try ended.
      progress = static_cast<int32_t>(done * 100.0 / total);
      LoginFeedback::ShowErrorMsg("下载" + node.resName + "出错");
      LogMgr::LogError(LogMgr::LOG_SYSTEM, node.resName + ": " + err);
      retryAt = engine().time().realtimeSinceStartup + fRetryGap;
      continue;
    }
    std::string why = err;
    if (tooLong || !ResUpdateProc::ProcResUpdate(data, node.resName, node.md5, node.len, &why)) {
      // The old file stays; the next start lists this one again.
      lstFailed.push_back(node.resName);
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "Cache Local File Error:" + node.resName + ": " + why);
      LoginFeedback::ShowErrorMsg("无法处理" + node.resName);
    }
    // Removed whether it was stored or failed, so one bad file does not hold up the rest.
    lstUpdateFileQueue.erase(lstUpdateFileQueue.begin());
    co_await engine::WaitForSeconds(0.05f);
  }
}

bool ResUpdate::ResUpdatePatchConf::ParseXmlDoc(const std::string& xml) {
  // Cleared before parsing, so unreadable XML returns false with empty lists and not the earlier
  // content.
  lstUpdate.clear();
  lstDel.clear();
  lstFlags = FunctionParamSet();
  pugi::xml_document doc;
  if (!doc.load_string(xml.c_str())) return false;
  for (pugi::xpath_node xn : doc.select_nodes("//file"))
    lstUpdate.push_back({xn.node().attribute("name").as_string(), xn.node().attribute("md5").as_string(), 0});
  for (pugi::xpath_node xn : doc.select_nodes("//filedelete")) lstDel.push_back(xn.node().attribute("name").as_string());
  if (pugi::xpath_node fl = doc.select_node("//flags"))
    for (pugi::xml_attribute a : fl.node().attributes()) lstFlags.Set(a.name(), std::string(a.value()));
  return true;
}

// Backslashes in the names of files to update become slashes, so "ui\a" is written as "ui/a";
// delete names are written as they are.
std::string ResUpdate::ResUpdatePatchConf::SerializeToXml() const {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("patches");
  for (const ResUpdateFile& f : lstUpdate) {
    pugi::xml_node e = root.append_child("file");
    std::string n = f.filename;
    for (char& c : n)
      if (c == '\\') c = '/';
    // pugixml copies the text it is given, so passing pointers into temporary strings works here
    // and below.
    e.append_attribute("name") = n.c_str();
    e.append_attribute("md5") = f.md5.c_str();
    e.append_attribute("length") = std::to_string(f.length).c_str();
  }
  for (const std::string& d : lstDel) root.append_child("filedelete").append_attribute("name") = d.c_str();
  pugi::xml_node fl = root.append_child("flags");
  for (const auto& p : lstFlags.lstParam) fl.append_attribute(p.name.c_str()) = FunctionParam::ValueText(p.value).c_str();
  std::ostringstream os;
  doc.save(os, "  ");
  return os.str();
}
