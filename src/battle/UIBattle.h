#pragma once
// The fight's HUD component. Stand-in until the battle HUD lands: it records what the battle
// tells it (one log line per notice, channel LOG_FUNCTION: "UIBattle.<notice>") and shows
// nothing. Lives on the "UIBattle" UI object under the GUI camera; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Msg/PassLevel.pb.h"
#include "item/ItemContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/UICountDown.h"
#include "ui/UIMessageBox.h"
#include "platform/engine/Routine.h"
#include "battle/PlayerCombo.h"

class Battle;
class Player;
class PlayerMain;
struct PlayerHitResult;
class UIBattlePause;
class UIBattleRelive;
class UIBattleReliveBreakThrough;
class UIBattleReliveWorldBoss;
class UIBattleWin;
class UIDamageNumRoot;
class UIForm;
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
  void ShowBattleDialog(int32_t nDialogId);
  // The PVE fight's notices: the ally panel, a newly opened section, and the battle-effect
  // part hiding its continue prompt.
  void ShowUIAllyPlayer();
  // The team fights' panels: team damage, the wait for the synchronised start.
  void ShowUITeamDamage();
  void ShowUISyncStatus();
  // The sync-wait form of the lockstep duel goes once its start arrived.
  void HideUISyncWait();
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
  engine::Handle<engine::GameObject> trAnchorRight;
  engine::Handle<UICountDown> mSceneEndTime;
  engine::Handle<PlayerMain> mSelfHP;
  float fWorldBossDamageEllaps = 0;

  // ---- the fight's end: result forms, relive, pause, a dropped link (UIBattleEnd.cpp) ----
  // A won fight (also a world-boss award shown again) and a lost one; each tells Lua and opens
  // the result form after fBattleResultDelay (a defeat after 1 s, or one frame while alive).
  virtual void DisplayWin(const Msg::PassLevel::Res& res, const ItemContainer& gains);
  virtual void DisplayLose(const Msg::PassLevel::Res& res, const ItemContainer& gains);
  virtual engine::Routine crDisplayWin(Msg::PassLevel::Res res, ItemContainer gains);
  engine::Routine crDisplayBattleLose(Msg::PassLevel::Res res, ItemContainer gains);
  // Told once the win form is shown; the arena and PVP HUDs use it.
  virtual void OnBattleWinShow(UIBattleWin* /*ui*/) {}
  virtual void _HideUIOnBattleEnd();
  // The relive forms, each from its own bundle, shown modally; their relives.
  void InvokeUIRelive();
  void InvokeUIReliveWorldBoss();
  void InvokeUIRelivePveBreakThrough();
  void cbUIRelive(int32_t nType);
  void cbUIReliveWorldBoss();
  void cbUIRelivePveBreakThrough();
  // The pause button and the device back key; the pause form's answer, "exit" or "cancel".
  void OnBtnExitBattle();
  void OnKeyBack();
  void ShowUIPause();
  void OnUIPauseResult(const std::string& sRes);
  // The game link dropped during the fight.
  void ShowDisconnect();
  void OnConfirmReconnect(UIMessageBox::Message& msg);
  void OnConfirmDisconnect(UIMessageBox::Message& msg);
  float fBattleResultDelay = 2;
  engine::Handle<UIBattleWin> mUIWin;
  engine::Handle<UIBattleRelive> mUIRelive;
  engine::Handle<UIBattleReliveWorldBoss> mUIReliveWorldBoss;
  engine::Handle<UIBattleReliveBreakThrough> mUIReliveBreakThrough;
  engine::Handle<UIBattlePause> mUIPause;
  void HidePauseForm();
  // Up the layers: whether a dropped link may reconnect, the reconnect, and whether the
  // tutorial holds the input.
  static inline std::function<bool()> fnCanReconnect;
  static inline std::function<void()> fnReconnect;
  static inline std::function<bool()> fnIsGuideBlockingInput;

 protected:
  void Update() override;
  void _Note(const std::string& what);
  void _InitComponents();
  // The end side's reach into the rest of the HUD.
  engine::Transform* _FormAnchor();
  engine::Transform* _ModalAnchor();
  void _LuaOnBattleResult(const Msg::PassLevel::Res& res);
  void _LuaOnBattlePause(bool bPause);
  bool _IsDoingAutoBattle() const;
  void _SetAutoBattle(bool on);
  void _RestartAIIfAuto(PlayerMain* me);
  void _HideFightPanels();
  bool _IsDialogShown() const;
};
