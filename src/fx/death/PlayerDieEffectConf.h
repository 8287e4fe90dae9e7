#pragma once
// The death sequences of non-player characters and which NPC role row uses which, read once
// from the configuration text "DieEffect" by the one PlayerDieEffectConfMgr. A text that is
// no XML shows language text 862 with the parser's message; the first sequence of a name and
// the first mapping of a role row win, each later one warned; a mapping whose model index is
// no integer is dropped alone. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/BattleAudioConf.h"
#include "core/ValueRange.h"

struct PlayerDieDelay {
  bool bWaitDeadLie = false;
  ValueRange frDelay;
  float fDisappearDelay = 0;
};

struct PlayerDieMaterialEffect {
  float delay = 0;
  std::string sMtrlEff;
};

struct PlayerDieEffectObj {
  std::string file;
  std::string bone_tag;
};

class PlayerDieEffectConf {
 public:
  std::string name;
  PlayerDieDelay delay;
  PlayerDieMaterialEffect mtrl_eff;
  std::vector<PlayerDieEffectObj> arEff;
  std::vector<BattleAudioConf> arAudio;
};

using PlayerDieEffectConfPtr = std::shared_ptr<const PlayerDieEffectConf>;

class PlayerDieEffectConfMgr {
 public:
  // The first call creates the manager, which reads the text.
  static PlayerDieEffectConfMgr& Instance();

  PlayerDieEffectConfPtr GetDieEffConf(std::string_view name) const;
  // The sequence name of an NPC role row index; empty when none is mapped.
  std::string GetDieEffNameConfForRole(int32_t roleid) const;

  // Records are shared: a dying character keeps its sequence whatever becomes of the manager.
  std::map<std::string, PlayerDieEffectConfPtr, std::less<>> mapConf;
  std::map<int32_t, std::string> mapRoleModelvsEffName;

  static inline std::unique_ptr<PlayerDieEffectConfMgr> s_Instance;

 private:
  void _InitData();
  static std::shared_ptr<PlayerDieEffectConf> _ParseDieEff(pugi::xml_node el);
};
