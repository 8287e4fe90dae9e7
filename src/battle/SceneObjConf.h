#pragma once
// The scene-object catalogue of the text "SceneObjConf": per kind the hit rules, the states
// chosen by HP ratio with their animation and entry, exit and timed actions, and free tag
// text. Made and loaded on first use and never reloaded; a missing text leaves it empty, an XML
// syntax error shows language text 115 and leaves it empty; malformed numbers read 0. Records
// are shared read-only. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

struct SceneObjHitConf {
  int nTeam = 0;  // the team that cannot hit it; 0: anyone may
  bool bCanBeHit = false;
  bool bForceOneDamage = false;
  float fMissProb = 0;
};

struct SceneObjActionConf {
  std::string sType;
  int nContentID = 0;
  std::string sContent;
};

struct SceneObjTimeActionConf {
  float fTime = 0;  // seconds into the state
  std::vector<SceneObjActionConf> arAction;
};

struct SceneObjAnmConf {
  std::string sName;
};

struct SceneObjStateConf {
  int id = 0;  // -1 in an HP range: no state change
  float fHPRatioMax = 0, fHPRatioMin = 0;
  SceneObjAnmConf AnmConf;
  std::unique_ptr<std::vector<SceneObjActionConf>> arAction_Enter, arAction_Exit;
  std::vector<SceneObjTimeActionConf> arTimeAction;
};

struct SceneObjConf {
  int id = 0;
  SceneObjHitConf HitConf;
  std::vector<SceneObjStateConf> arStateConf;
  std::string sTags;
};

class SceneObjConfMgr {
 public:
  static SceneObjConfMgr& Instance();
  std::shared_ptr<const SceneObjConf> GetPro(int id) const;
  // Clears and parses text (the construction's step, open for tests and reload tools).
  void _InitData(std::string_view text);

  std::map<int, std::shared_ptr<const SceneObjConf>> mapConf;

 private:
  SceneObjConfMgr();
  static std::shared_ptr<SceneObjConf> _ParseSceneObj(pugi::xml_node el);
  static SceneObjHitConf _ParseHitConf(pugi::xml_node el);
  static void _ParseSceneObjState(pugi::xml_node el, SceneObjStateConf& st);
  static std::vector<SceneObjActionConf> _ParseActionList(pugi::xml_node el);
};
