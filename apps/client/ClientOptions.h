#pragma once
// Command-line options of the client executable.
#include <optional>
#include <string>
#include <vector>

struct ClientOptions {
  std::string dataPath = "data";          // packaged data folder
  std::string persistPath = "persist";    // persistent data folder
  int frames = -1;                        // frames to run; -1 until quit
  double seconds = -1;                    // unscaled seconds to run; -1 until quit
  bool unpaced = false;                   // fixed steps at full speed instead of real time
  std::string logLevel = "info";          // error, warning, info or debug
  bool logFile = false;                   // log to LogMgr.txt in the persistent folder
  std::string console = "all";            // all: every line on the console; road: the steps, the rest in the file
  bool help = false;
  // Where the login road goes: gate list, base of the update files, account check; and
  // acting for the player (confirm, log in with the SDK stand-in's account, pick a role).
  std::string gateUrl;
  std::string updateUrl;
  std::string accountUrl;
  std::string sdkUser;
  bool autoPlay = false;
  bool idle = false;                      // with autoPlay: stand in the town, neither walk nor fight
  std::string script;                     // with autoPlay: a Lua file run once in the town instead
  std::string from;                       // with autoPlay: the road's first step played
  std::string network = "lan";            // how the device reaches the internet: lan, carrier or none
};

// Parses argv; on a bad option returns nullopt and sets `err`.
std::optional<ClientOptions> ParseClientOptions(const std::vector<std::string>& args, std::string* err);
std::string ClientUsage();
