#pragma once
// The spawn-in sequences of non-player characters and the named curves they move along,
// read once from the configuration text "BornEffect" by the one PlayerBornEffectConfMgr.
// A text that is no XML shows language text 861 with the parser's message; the first entry
// of a name wins; an entry with an integer that is none is dropped alone. Main thread.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/BattleAudioConf.h"
#include "platform/engine/Math.h"

// A displacement from the spawn point, point by point in document order.
class CurveData {
 public:
  std::string name;
  std::vector<engine::Vector3> arVtx;

  void ParseXml(pugi::xml_node el);
};

class PlayerBornEffectConf {
 public:
  struct PlayerMainEff {
    float fShowDelay = 0;
    std::string sMtrlEff;
    int nWaitState = 0;
    int nAppearState = 0;
  };
  struct EffectObjConf {
    std::string file;
    std::string bone_tag;
  };

  std::string name;
  std::optional<std::string> curve;  // none without a Curve element
  float curve_duration = 0;
  PlayerMainEff modeleff;
  std::vector<EffectObjConf> arEff;
  std::optional<BattleAudioConf> StartSound, EndSound;
};

using PlayerBornEffectConfPtr = std::shared_ptr<const PlayerBornEffectConf>;
using CurveDataPtr = std::shared_ptr<const CurveData>;

class PlayerBornEffectConfMgr {
 public:
  // The first call creates the manager, which reads the text.
  static PlayerBornEffectConfMgr& Instance();

  PlayerBornEffectConfPtr GetBornEffConf(std::string_view name) const;
  CurveDataPtr GetCurve(std::string_view name) const;

  // Records are shared: a component that plays one keeps it whatever becomes of the manager.
  std::map<std::string, PlayerBornEffectConfPtr, std::less<>> mapConf;
  std::map<std::string, CurveDataPtr, std::less<>> mapCurve;

  static inline std::unique_ptr<PlayerBornEffectConfMgr> s_Instance;

 private:
  void _InitData();
  static std::shared_ptr<PlayerBornEffectConf> _ParseBornEff(pugi::xml_node el);
};
