#pragma once
// The gates (game-server entry points) of the gate list, the current gate and the game
// servers of the chosen gate. A single instance for the process; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Def/App.pb.h"
#include "core/Singleton.h"

struct GameGateInfo {
  GameGateInfo() = default;
  GameGateInfo(int32_t id_, std::string ip_, int32_t port_) : id(id_), ip(std::move(ip_)), port(port_) {}
  int32_t id = 0;
  std::string ip;
  int32_t port = 0;
  std::string name;
  std::string ver;
  std::string status;
  std::string APIHost;
};

struct GameDataFileUpdate {
  std::string type;
  std::string url;
  int32_t ver = 0;
};

class GameServerMgr : public Singleton<GameServerMgr> {
 public:
  std::vector<GameGateInfo> lstGateInfo;
  std::optional<GameGateInfo> mCurGate;
  std::vector<Def::App> lstServers;

  // Reads a gate-list document. A document that does not parse or has no "candidates"
  // changes nothing and returns false; one that does replaces the gates (up to the first
  // element of a wrong type) and returns true.
  bool ParseGateConfJson(const std::string& text);
  // The XML form: every "GameGate" element gives a gate; replaces the gates.
  bool ParseGateConf(const std::string& text);
  void AutoSelGate();
  void SelGate(int32_t nid);
  const Def::App* GetServerByID(int32_t idx) const;
  std::string APIHost() const { return mCurGate ? mCurGate->APIHost : std::string(); }
  void Clear();
};
