#pragma once
// The fight's HUD component. Stand-in until the battle HUD lands: it records what the battle
// tells it (one log line per notice, channel LOG_FUNCTION: "UIBattle.<notice>") and shows
// nothing. Lives on the "UIBattle" UI object under the GUI camera; main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "Msg/PassLevel.pb.h"
#include "item/ItemContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/UICountDown.h"
#include "battle/PlayerCombo.h"
#include "battle/UIBattlePVEAISwitcher.h"

class Battle;
class BattleUISkill;
class BattleUISkillTip;
class Joystick5;
class UIBattlePerformance;
class UIBattleSkillCDPop;
class Player;
class PlayerMain;
struct PlayerHitResult;
class UIBattleAllies;
class UIBattleEffect;
class UIBattleGoal;
class UIBattleStarPl;
class UIBattleTeamDamage;
class PlayerInfoBoardContainer;
class UIBattleBoarderEnemyIndicator;
class UIBattleDropItemIconPanel;
class UIBattleSelfActTip;
class UIDamageNumRoot;
class UIPlayerInstantUstate;
class UIPlayerUstate;
class UISelfPlayerHP;
class UITargetPlayerHP;
namespace engine {
class Transform;
}

class UIBattle : public engine::Component {
 public:
  enum class eReturnType : int32_t { NONE = 0, BACK_LOBBY = 1, ENHANCE_COMBAT = 2 };

  // The HUD object under the camera's transform (the HUD template comes with the HUD).
  static UIBattle* Load(engine::Transform* parent);

  void Init(Battle* battle);
  void OnMainRoleCreated();
  void OnBattleStartOK();
  void NotifyPlayerDead(Player* /*pl*/) {}
  void NotifyPlayerWake(Player* /*pl*/, bool /*bWakeStart*/) {}
  void DisplayWin(const Msg::PassLevel::Res& res, const ItemContainer& gains);
  void DisplayLose(const Msg::PassLevel::Res& res, const ItemContainer& gains);
  void ShowDisconnect();
  void ShowBattleDialog(int32_t nDialogId);
  // The PVE fight's notices: the relive form, the ally panel, a newly opened section, and the
  // battle-effect part hiding its continue prompt.
  void InvokeUIRelive();
  void ShowUIAllyPlayer();
  // The team fights' panels: team damage, the wait for the synchronised start, the
  // break-through relive form.
  void ShowUITeamDamage();
  void ShowUISyncStatus();
  void InvokeUIRelivePveBreakThrough();
  // The sync-wait form of the lockstep duel goes once its start arrived.
  void HideUISyncWait();
  // The world-boss relive form, and its relive: full HP, reborn (else stand-up), the ultra
  // chains ready again.
  void InvokeUIReliveWorldBoss();
  void cbUIReliveWorldBoss();
  // The world-boss damage panel's refresh, once a second: the fight's shown damage rises to
  // the role's world-boss damage counter.
  void RefreshWorldBossDamage();
  // Binds the own HP panel (SelfHP) to a character.
  void SetSelfHP(PlayerMain* pl);
  // The break-through scene's 600-second count-down, started once per HUD; zero does nothing.
  static constexpr int kBreakThroughSceneSeconds = 600;
  void ShowUIBreakThroughSceneEndTime();
  void StopBreakThroughSceneEndTime();
  // Seconds left on that count-down; the full time while it has not started.
  float BreakThroughSecondsLeft() const;
  void OnSceneSectionOpen(int32_t nSection);
  void OnAnmGoEnd();
  // The goal widget shows the battle's goals again.
  void RefreshGoal();
  // The goal panel and the announcements (scripts, the battle and the goal panel call these).
  void SetHideGoal(bool v);
  void ShowGoalMoving(float fProg);
  void HideGoalMoving();
  void ShowBossWarning(int32_t durationMS);
  void ShowWarning(int32_t durationMS);
  void ShowWave(int32_t nWave);
  void ShowFinalWave();
  void ShowTimeCountdown(int32_t sec);
  void ShowAbyssTitle(const std::string& sPic);
  // The combo count the HUD shows now.
  int32_t GetComboCount() const { return nComboCount; }

  // A resolved hit (also one received from a peer), a bare damage number (rebound, HP steal,
  // unit-state damage) and a heal: numbers, the combo and the target panel.
  void ShowHitResult(PlayerMain* AttackerP, PlayerMain* TargetP, const PlayerHitResult& hit_result);
  void ShowHitNumOnly(PlayerMain* TargetP, float fDam);
  void ShowHeal(PlayerMain* TargetP, float fHP);
  // What the HUD showed in this fight, one info line ("hud: shown ...").
  void LogShownCounts();

  Battle* mBattle = nullptr;
  int32_t nComboCount = 0;
  // The HUD's widgets: loaded from the components bundle when the HUD is set up.
  std::unique_ptr<PlayerCombo> mPlayerCombo;
  engine::Handle<UIDamageNumRoot> mUIDamNum;
  engine::Handle<UISelfPlayerHP> SelfHP;
  engine::Handle<UITargetPlayerHP> TargetHP;
  engine::Handle<UIPlayerUstate> SelfUstate;
  engine::Handle<UIPlayerInstantUstate> mSelfUstateTextFly;
  // The characters' over-head boards, the picked-up items' icons, the tip over the role and
  // the off-screen enemy arrows.
  engine::Handle<PlayerInfoBoardContainer> mInfoBoardRoot;
  engine::Handle<UIBattleDropItemIconPanel> plDropItem;
  engine::Handle<UIBattleSelfActTip> mSelfActTip;
  engine::Handle<UIBattleBoarderEnemyIndicator> mBoarderIndicator;
  engine::Handle<engine::GameObject> trAnchorRight;
  engine::Handle<UICountDown> mSceneEndTime;
  engine::Handle<PlayerMain> mSelfHP;
  float fWorldBossDamageEllaps = 0;
  // Goal, star, team and announcement panels.
  engine::Handle<UIBattleGoal> mUIGoal;
  engine::Handle<UIBattleStarPl> mStarPl;
  engine::Handle<UIBattleAllies> mUIAlly;
  engine::Handle<UIBattleTeamDamage> mUITeamDamage;
  engine::Handle<UIBattleEffect> mUIBattleEff;
  // The controls: the joystick, the button panel by "BattleBtnModel", the cool-down pop, the
  // skill-chain tip, the auto-battle switcher and the effects debug panel.
  engine::Handle<engine::GameObject> trAnchorRightBottom, trAnchorLeftBottom;
  engine::Handle<Joystick5> mJs5;
  engine::Handle<BattleUISkill> mUISkill;
  engine::Handle<UIBattleSkillCDPop> mSkillCDTip;
  engine::Handle<BattleUISkillTip> mSkillTip;
  engine::Handle<UIBattlePerformance> mUIPerformance;
  UIBattlePVEAISwitcher mPveAISwitcher;

 protected:
  void Update() override;
  void _Note(const std::string& what);
  void _InitComponents();
  // The goal, star, team and announcement panels (UIBattlePanels.cpp).
  void _InitPanels();
  void _UpdatePanels();
  void _LogPanelCounts();
  void _InitControls();
};
