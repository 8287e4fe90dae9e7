#pragma once
// The mount configurations of the text "Ride": per mount id, the height a rider stands at
// and, per rider state, the act the rider plays and the mount's animation. RideConfMgr reads
// the text on first use; a reload swaps the records while mounts keep theirs (shared
// ownership). A repeated mount id keeps its first entry (one warning per read); a mount whose
// integer does not read is dropped alone; a text that is not XML shows language text 863
// with the parser's message and keeps what was read before. Main thread only.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "actor/attachments/PetAnmConf.h"

class RideStateConf {
 public:
  int nPlayerState = 0;
  int nPlayerAct = 0;
  PetAnmConf anm;
};

class RideConf {
 public:
  int idx = 0;
  float fNewHeight = 0;
  std::vector<RideStateConf> lstStateConf;
  // The first row of that rider state; none without one.
  const RideStateConf* GetStateConfByPlayerState(int plst) const;
};

class RideConfMgr {
 public:
  static RideConfMgr& Instance();
  // Fetches "Ride" again; without the text the records stay.
  void ReloadConf();
  // Parses a document in place of the records (kept when it is not XML).
  void _InitData(std::string_view text);
  std::shared_ptr<const RideConf> GetRideConf(int nID) const;

  std::map<int, std::shared_ptr<const RideConf>> mapConf;

 private:
  RideConfMgr();
  static std::shared_ptr<RideConf> _ParseRideAct(pugi::xml_node el);
  static RideStateConf _ParseState(pugi::xml_node el);
};
