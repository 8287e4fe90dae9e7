#pragma once
// The act store: act groups read on demand from the act bundle's texts (ConfAMgr, one XML
// document per group, named by the group number), kept for the rest of the process and
// looked up by group number and act id. Acts are shared: a reference taken before Reload
// stays valid after it. Main thread only.
//
// Errors: a document that is not XML shows a HUD error line and gives no group; a malformed
// integer (an act id included) raises FormatError out of PreloadActConf and stores nothing
// for that document. GetActConf and the bulk loads catch and log it, so a bad bundle costs
// the group, never the frame.
#include <cstdint>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "actor/act/PlayerActConf.h"
#include "data/ConfTextMgr.h"

class PlayerActConfMgr {
 public:
  struct PlayerActConfGroup {
    int m_nGroupID = 0;
    std::map<int, PlayerActConfPtr> m_mapActConf;  // the first act of an id wins
  };
  using GroupPtr = std::shared_ptr<const PlayerActConfGroup>;

  // Created on first use; creating it loads the playable classes' groups.
  static PlayerActConfMgr& Instance();

  // The groups of the playable classes, each as PreloadActConf of its number.
  void LoadMainRoles(bool bForce);
  // The groups of the NPC role table's act ids; nothing while that table is not held.
  void LoadAllRoles(bool bForce);
  // Unless forced, nothing when the group numbered `sFile` is loaded; else loads the text of
  // that name from ConfAMgr when there is one. Raises FormatError for a malformed document.
  void PreloadActConf(std::string_view sFile, bool bForce);
  // Drops every group, then loads the playable and NPC groups again.
  void Reload();

  GroupPtr GetActGroup(int nActType) const;
  // Loads the group when it is missing; a group still missing is warned about ("Act Not
  // exist:" and its number) on every lookup. Null without such an act.
  PlayerActConfPtr GetActConf(int nActType, int nActConfID);

  // The readers of one element each; they keep no state.
  static std::shared_ptr<PlayerActConfGroup> _ParseAnmType(pugi::xml_node el, int nGroup);
  static std::shared_ptr<PlayerActConf> _ParseAnm(pugi::xml_node el);
  static PlayerSubActConf _ParseSubAct(pugi::xml_node el);
  static PlayerStateSwitchConf _ParseStateSwitch(pugi::xml_node el);
  static PlayerActAttackBoxConf _ParseAttBox(pugi::xml_node el);
  static PlayerActShootConf _ParseActShoot(pugi::xml_node el);
  static PlayerActForceFieldConf _ParseForceField(pugi::xml_node el);
  static PlayerActEffectConf _ParseEffect(pugi::xml_node el);
  static PlayerActScreenEffectConf _ParseScreenEffect(pugi::xml_node el);
  static PlayerActUIEffectConf _ParseUIEffect(pugi::xml_node el);
  static PlayerActUstate _ParseUstate(pugi::xml_node el);
  static PlayerActSkillUstate _ParseSkUstate(pugi::xml_node el);
  static PlayerActScriptCallConf _ParseScriptCall(pugi::xml_node el);
  static PlayerActHidePart _ParseHidePart(pugi::xml_node el);
  static PlayerGhostConf _ParseGhostConf(pugi::xml_node el);
  static PlayerActStateExitConf _ParseExitConf(pugi::xml_node el);
  static PlayerBoundsPushConf _ParseBoundsPushConf(pugi::xml_node el);
  static PlayerActGrabConf _ParseGrabConf(pugi::xml_node el);
  static PlayerActGrabControlFrameConf _ParseGrabCtrl(pugi::xml_node el);
  static PlayerActGrabDamageConf _ParseGrabDamage(pugi::xml_node el);
  static PlayerActGrabEndConf _ParseGrabEnd(pugi::xml_node el);
  static PlayerActGrabControlFrameConf ParseGrabCtrl(pugi::xml_node el) { return _ParseGrabCtrl(el); }

  std::map<int, GroupPtr> m_mapActGroup;

 private:
  PlayerActConfMgr() = default;
  void _LoadConf(const TextAssetPtr& ta);
};
