#pragma once
// The resource hot update: reads the file list "patch.xml" of the update server, deletes
// the files it names for deletion and downloads every listed file whose local copy is
// missing or differs into the persist folder. A component on the update screen's object;
// one update per process, driven by routines on the main thread; transfers run in the
// platform HTTP client and are polled each frame.
//
// Outside input is held to the persist folder (EnginePlatformUtils::GetPersistPath, where
// every reader looks): a listed name ("\" read as "/") that is absolute, holds "..", a
// drive letter, or would resolve outside the folder is refused and logged. A download may
// not grow past its listed length (the transfer is stopped there); it must match that
// length and its MD5, and is written to a temporary file renamed over the old one. A file
// that fails those checks or cannot be written keeps the old file, is shown as "无法处理"
// and left for the next start; the update goes on with the next file. A failed transfer
// is tried again a second after it ended. Waits on the network count the engine's real
// time since start-up.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FunctionParamSet.h"
#include "core/Singleton.h"
#include "platform/engine/Component.h"
#include "platform/net/HttpClient.h"

class ResUpdateRecord : public Singleton<ResUpdateRecord> {
 public:
  // True when the persist folder holds the (normalised) name with exactly that MD5 text.
  bool HasDownloadedBundle(const std::string& sFielName, const std::string& sMD5) const;
  void DeleteLocalFiles(const std::vector<std::string>& lstDelete) const;
};

class ResUpdateProc {
 public:
  // Checks `data` against the listed length and MD5, writes it next to persist folder +
  // name and renames it into place. False (old file untouched) on a mismatch or a failed
  // write; `err` says why.
  static bool ProcResUpdate(const std::string& data, const std::string& name, const std::string& md5, int64_t len,
                            std::string* err);
  static std::string MD5Hex(const std::string& data);
};

class ResUpdate : public engine::Component {
 public:
  struct ResNode {
    std::string resName;  // normalised
    std::string md5;
    int64_t len = 0;
  };

  // The list model of the update tools.
  class ResUpdatePatchConf {
   public:
    struct ResUpdateFile {
      std::string filename;
      std::string md5;
      int64_t length = 0;
    };
    std::vector<ResUpdateFile> lstUpdate;
    std::vector<std::string> lstDel;
    FunctionParamSet lstFlags;
    bool ParseXmlDoc(const std::string& xml);
    std::string SerializeToXml() const;
  };

  std::vector<ResNode> lstUpdateFileQueue;
  int64_t lLength = 0;
  std::vector<std::string> lstFileDelete;
  FunctionParamSet lstFlags;
  int32_t nTotalUpdateFileCount = 0;
  int32_t progress = 0;
  std::string sCurFileName;
  std::unique_ptr<net::HttpRequest> cur_dwn;
  std::unique_ptr<net::HttpRequest> wwwVersionIndex;

  // Listed names refused, and files left because they could not be processed.
  std::vector<std::string> lstRefused;
  std::vector<std::string> lstFailed;

  engine::Routine crGetUpdateInfo();
  engine::Routine crDoUpdate();
  void StartUpdate();
  // Ends a running update (the screen can be left while a download keeps failing).
  void StopUpdate();
  int32_t GetProgress() const { return progress; }
  bool GetFileProgress(int32_t& prog, std::string& sFile) const;
  std::string GetVersionUrl() const;
  void _ParseVersionFileFromString(const std::string& text);

  // The update base address; empty: the build settings' address.
  static inline std::string sBaseUrlOverride;
  static std::string BaseUrl();
  // A listed name with "/" separators, or nothing when it must be refused.
  static std::optional<std::string> NormaliseName(const std::string& raw);

  static constexpr float fListTryLimit = 3.0f;
  static constexpr int nListTries = 4;
  static constexpr float fRetryGap = 1.0f;

 private:
  engine::Routine crDownLatestVersionFile(std::string* out);
  engine::Routine crDoDownload();
  // Resumes once real time since start-up reaches `until`.
  engine::WaitUntil WaitRealUntil(double until);
  net::HttpClient mHttp;
  bool bStopped = false;
};
