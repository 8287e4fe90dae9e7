#pragma once
// What one unit state (ustate) is made of, and the shared store that reads the XML text
// "Ustate" once and answers lookups by id. Records are shared and read-only once built: a
// reload builds new ones and leaves old ones alive with whoever holds them. A text that is
// no XML shows language text 868 on the HUD and leaves the store empty; an integer attribute
// that is no integer ends the reading with the ustates before it kept, logs the error and is
// not retried until the next ReloadConf (a failed first load does not make every later use
// parse again). Nothing throws to the caller. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/PlayerBindEffectConf.h"
#include "core/FunctionParamSet.h"

struct UstateUIDisplayConf {
  std::string sIcon;
  std::string sSpawnType;
  std::string sText;  // "#V#" stands for the first logic's value text
  std::string sHeadText;
};

struct UstateLogicConf {
  std::string sType;
  float fValueConst = 0;
  float fValueAddForOverlap = 0;
  int32_t nContentID = 0;
  std::optional<FunctionParamSet> mParamSet;  // none without a Params element
};

struct UstateScriptCallConf {
  float fDelay = 0;
  std::string sCall;
};

struct UstateStopCond {
  bool bEndStateChanged = false;
  bool bEndBeHit = false;
  bool bEndStatePassive = false;
};

enum class UstateAuroraTarget : int { ally = 0, allyExceptSelf = 1, enemy = 2, all = 3, allExceptSelf = 4 };

struct UstateAurora {
  int32_t nUstate = 0;  // 0: no aura
  float fUstateStr = 0;
  float fUstateDur = 0;
  float fRadius = 0;  // horizontal plane
  float fAuroraInterval = 0;
  UstateAuroraTarget eTarg = UstateAuroraTarget::ally;
};

class UstateConfig {
 public:
  int32_t nID = 0;
  int32_t nMaxOverlap = 1;
  UstateUIDisplayConf DisplayConf;
  std::vector<UstateLogicConf> arLogic;
  std::vector<PlayerBindEffectConf> arEffect;
  UstateStopCond mStopCond;
  UstateAurora mAurora;
  std::string sModelEffect;
  std::string sDieEffect;
  std::string sStartCallScript;
  std::string sEndCallScript;
  std::string sBehitCallScript;
  std::vector<UstateScriptCallConf> arDelayScript;
  std::string sBeHitModifierScript;
};

using UstateConfigPtr = std::shared_ptr<const UstateConfig>;

class UstateConfigMgr {
 public:
  // The first call creates the store and loads the text.
  static UstateConfigMgr& Instance();
  // Reads the text again; without a "Ustate" text the store keeps what it has.
  void ReloadConf();
  // The record of an id, or none.
  UstateConfigPtr Find(int nID) const;
  // Builds the records of a text into `out` in document order, first of an id kept; throws
  // FormatError on an integer attribute that is no integer (records before it stay in `out`)
  // and answers false with the parser's description when the text is no XML.
  static bool ParseText(const std::string& text, std::map<int32_t, UstateConfigPtr>& out, std::string& sError);

  static inline std::unique_ptr<UstateConfigMgr> s_Instance;
  std::map<int32_t, UstateConfigPtr> mMapUstateConf;
};
