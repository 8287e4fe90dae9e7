#pragma once
// Loading-screen tips: groups by role level range and class from the configuration text
// "LoadingTips" (XML), read once when the instance is made; a tip drawn by weight from the
// first group serving the role. A table that does not parse is logged and kept as far as it
// was read. Main thread.
#include <string>
#include <vector>

#include "Def/Role.pb.h"
#include "core/Singleton.h"

class LoadingMsgMgr : public Singleton<LoadingMsgMgr> {
 public:
  struct MsgAndWeight {
    std::string msg;
    int weight = 100;
  };
  struct LoadingMsgGroup {
    int nLevelMin = 0;
    int nLevelMax = 0;
    int nClass = 0;  // 0: every class
    std::vector<MsgAndWeight> arMsg;
  };

  LoadingMsgMgr() { _LoadConf(); }
  // The player's tip from its role record (the player's mRoleInfo); "" without a record,
  // a serving group or a tip.
  std::string GetRandomMsg(const Def::Role* pl) const;

  std::vector<LoadingMsgGroup> lstGroups;

  // Reads the table again; for tests, which make the text after the instance exists.
  void _LoadConf();
  const LoadingMsgGroup* _GetGroupForPlayer(const Def::Role* pl) const;
};
