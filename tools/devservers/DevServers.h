#pragma once
// The loopback servers of the login road, for tests and `make run`: one HTTP server (the
// update files under /update/, the gate list at /gate, the account check at
// /v1/account/auth) and a scripted game server that answers the login, server list, server
// entry, configuration catalogue and deliveries, candidates, role creation and role choice.
// Both run on their own threads on 127.0.0.1 until Stop.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace devservers {

struct Options {
  // Update files offered (name → content), names to delete, names listed with a wrong MD5.
  std::map<std::string, std::string> mapUpdateFiles;
  std::vector<std::string> lstDelete;
  std::vector<std::string> lstWrongMd5;
  std::vector<std::string> lstHostileNames;  // listed with content, never served
  // Served in place of the listed content (the list keeps the listed length and MD5).
  std::map<std::string, std::string> mapServedInstead;
  // Served as a chunked stream of this many bytes, with no length announced.
  std::map<std::string, int64_t> mapStreamed;
  // Answered 503 this many times before the file is served.
  std::map<std::string, int> mapFileFailures;
  bool bListHeld = false;  // the file list is never answered (until Stop)
  bool bGateDown = false;         // the gate list answers 503
  std::string sGateBody;          // empty: the list with the game server
  int nAuthFailures = 0;          // the account check answers 503 this many times first
  int32_t nAuthCode = 0;
  std::string sTicket = "ticket-1";
  bool bEmptyServerList = false;
  int nCandidates = 0;
  std::vector<int32_t> lstConfigTypes = {410, 402};
};

struct Counters {
  std::atomic<int> nAuthRequests{0};
  std::atomic<int> nGateRequests{0};
  std::atomic<int> nFileRequests{0};
  std::atomic<int> nListRequests{0};
  std::atomic<int64_t> nStreamedBytes{0};  // handed to the socket by the streams
};

class DevServers {
 public:
  explicit DevServers(Options opts = {});
  ~DevServers();
  DevServers(const DevServers&) = delete;
  DevServers& operator=(const DevServers&) = delete;

  void Start();
  void Stop();
  int HttpPort() const { return mHttpPort; }
  int GamePort() const { return mGamePort; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(mHttpPort); }
  std::string GateUrl() const { return BaseUrl() + "/gate"; }
  std::string UpdateUrl() const { return BaseUrl() + "/update/"; }
  // The hot-update base address the client forms from UpdateUrl.
  std::string UpdateBase() const;

  Counters counters;
  // Frames the game server received, by name, in order; the query of each account check.
  std::vector<std::string> Received();
  std::vector<std::string> AuthQueries();
  std::string LastLoginJson();
  std::vector<std::string> FileRequests();
  Options& options() { return mOpts; }
  static std::string Md5(const std::string& data);
  std::string PatchXml() const;

 private:
  void GameLoop();
  Options mOpts;
  std::unique_ptr<httplib::Server> mHttp;
  std::thread mHttpThread, mGameThread;
  std::atomic<bool> mStop{false};
  std::condition_variable mStopCv;
  int mHttpPort = 0;
  int mGamePort = 0;
  std::mutex mMu;
  std::vector<std::string> mReceived;
  std::vector<std::string> mAuthQueries;
  std::vector<std::string> mFileRequests;
  std::string mLoginJson;
  struct Game;
  std::unique_ptr<Game> mGame;
};

}  // namespace devservers
