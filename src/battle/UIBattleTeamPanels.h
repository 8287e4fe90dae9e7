#pragma once
// The HUD's team panels: the allies panel (up to two teammates' HP entries with their
// team-chat bubbles) and the damage ranking (the player and up to two others by damage dealt
// in this fight, each bar scaled to the leader's), with the ranking's row.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "ui/UIList.h"

class Player;
class UIPlayerHP;
class UIWidgetRepositioner;
namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class UIBattleAllies : public engine::Component {
 public:
  static constexpr float DLG_TIME = 3;
  engine::Handle<UIPlayerHP> mAllyHP1;
  engine::Handle<UIPlayerHP> mAllyHP2;
  float fLastUpdateEllaps = 0;
  float fShowDlg1Ellaps = 0;
  float fShowDlg2Ellaps = 0;

  void OnUpdate();
  void StartShow();
  void OnBattleStart() {}
  void ShowChat(int64_t id, const std::string& msg);

  // The most teammates shown at once, for the fight's closing line.
  int nMostShown = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleAllies>& b);

 private:
  void _Rebuild();
  std::string mLastShown;
};

class UIBattleTeamDamageInfo : public UIListItem {
 public:
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Label> txtDamage;
  engine::Handle<widgets::Sprite> picDamage;

  void ShowInfo(Player* pl, int32_t index, float fDamage);

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleTeamDamageInfo>& b);
};

class UIBattleTeamDamage : public engine::Component {
 public:
  engine::Handle<UIList> uilstPlayers;
  engine::Handle<UIWidgetRepositioner> grPlayers;
  float fLastUpdateEllaps = 0;

  void OnUpdate();
  // The ranking as last drawn ("1.name 120, 2.name 80"), for the fight's closing line.
  std::string sLastRanking;

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleTeamDamage>& b);
};

// A player's damage dealt in this fight; 0 without a record.
float BattleTeamDamageOf(const Player* pl);
