#pragma once
// The fight's HUD view: the screen root of every fight, made from the object template the
// battle picks by fight type, through which the battle, damage resolution, unit states and
// stories show anything. It finds or loads the battle widgets and feeds them, keeps a Lua
// companion told of start and pause, opens the battle's own forms and switches auto play.
// Lives under the GUI camera with the fight's scene; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Msg/PassLevel.pb.h"
#include "ui/FormKit.h"
#include "ui/UIMessageBox.h"
#include "battle/PlayerCombo.h"
#include "battle/UIBattlePVEAISwitcher.h"
#include "item/ItemContainer.h"
#include "mode/ModeRef.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/lua/LuaState.h"
#include "platform/widgets/Message.h"
#include "ui/UICountDown.h"
#include "ui/UIFormEventNotifier.h"
#include "ui/UIView.h"

class Battle;
class BattleUISkill;
class BattleUISkillTip;
class Item;
class Joystick5;
class PlayerInfoBoardContainer;
class Player;
class PlayerMain;
struct PlayerHitResult;
class UIBattleAllies;
class UIBattleBoarderEnemyIndicator;
class UIBattleDropItemIconPanel;
class UIBattleEffect;
class UIBattleGoal;
class UIBattlePerformance;
class UIBattleSelfActTip;
class UIBattleSkillCDPop;
class UIBattleStarPl;
class UIBattleSyncWait;
class UIBattleTeamDamage;
class UIDamageNumRoot;
class UIEffectObjSpawn;
class UIForm;
class UILuaNode;
class UINPCDialog;
class UIBattlePause;
class UIBattleRelive;
class UIBattleReliveBreakThrough;
class UIBattleReliveWorldBoss;
class UIBattleWin;
class UIPlayerInstantUstate;
class UIPlayerUstate;
class UISelfPlayerHP;
class UITargetPlayerHP;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace widgets {
class Button;
class Sprite;
}  // namespace widgets

class UIBattle : public UIView, public UIFormEventNotifier::FormChangeListener, public widgets::MessageReceiver {
 public:
  enum class eReturnType : int32_t { NONE = 0, BACK_LOBBY = 1, ENHANCE_COMBAT = 2 };

  // One line of a battle dialog group: a spoken text over a character with its odds.
  struct DialogNode {
    float prob = 0;
    int32_t bgtype = 1;
    std::string text;
    float texttime = 0;
    std::string audio;
    float audiov = 1;
    float audiop = 1;
  };
  using DialogGroup = std::shared_ptr<const std::vector<DialogNode>>;

  // The battle dialog group of an id (none without one), from the NPC dialog tables.
  static inline std::function<DialogGroup(int32_t id)> fnGetBattleDialog;
  // Registers (true) or drops the view as a chat listener of the break-through scene.
  static inline std::function<void(UIBattle*, bool bAdd)> fnChatListen;
  // The dialog ids the scene's preload gathered, laid out once the main role is built.
  static inline std::function<std::vector<int32_t>()> fnPreloadDialogs;

  // Makes the view of class T from its object template under the GUI camera's transform;
  // without the template a bare view object of that class, so the fight still runs.
  template <class T>
  static T* LoadView(const char* sTemplate, engine::Transform* parent);
  // The plain view "UIBattle".
  static UIBattle* Load(engine::Transform* parent);

  static UIBattle* Instance() { return _instance.Get(); }

  virtual void Init(Battle* battle);
  virtual void OnMainRoleCreated();
  virtual void OnBattleStartOK();
  void NotifyPlayerDead(Player* /*pl*/) {}
  void NotifyPlayerWake(Player* /*pl*/, bool /*bWakeStart*/) {}
  void ShowBattleDialog(int32_t nDialogId);
  // The PVE fight's notices: the ally panel, a newly opened section, and the battle-effect
  // part hiding its continue prompt.
  void ShowUIAllyPlayer();
  // The team fights' panels: team damage, the wait for the synchronised start.
  void ShowUITeamDamage();
  void ShowUISyncStatus();
  // The sync-wait form goes: destroyed and forgotten.
  void HideUISyncWait();
  // The world-boss damage panel's refresh, once a second: the fight's shown damage rises to
  // the role's world-boss damage counter.
  void RefreshWorldBossDamage();
  // Binds the own HP panel (SelfHP) to a character.
  void SetSelfHP(PlayerMain* pl);
  // The break-through scene's 600-second count-down, started once per view; zero does nothing.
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

  // Speech over characters: one line of the group drawn by its odds, the line of the NPC of a
  // scene serial, and every line laid out once before the fight.
  void ShowPlayerDialog(PlayerMain* npc, int32_t dlgidx);
  void ShowNPCDialogSn(int32_t npc_sn, int32_t dlgidx);
  void ShowPlayerDialogForPreload(PlayerMain* npc, int32_t dlgidx);
  // The line a draw r in [0, 1] picks: the first whose running sum of odds is not below r.
  static const DialogNode* PickDialogNode(const std::vector<DialogNode>& nodes, float r);
  // The modal NPC dialog; the fight pauses until it finishes.
  void InvokeUINPCDlg(int32_t dlg_id, const std::string& sLimit);
  void OnFinishNPCDialog();
  bool IsNPCDialogFinished() const;

  // The goal panel and the announcements (scripts, the battle and the goal panel call these).
  void ShowBossWarning(int32_t durationMS);
  void ShowWarning(int32_t durationMS);
  void ShowWave(int32_t nWave);
  void ShowFinalWave();
  void ShowTimeCountdown(int32_t sec);
  void ShowAbyssTitle(const std::string& sPic);
  void SetHideGoal(bool v);
  void ShowGoalMoving(float fProg);
  void HideGoalMoving();
  // Around cut-scenes: the goal panel, the joystick, the button panel and SelfHP.
  void HideComponentsForStory();
  void ShowComponentsForStory();

  void ShowSceneTitle();
  void ShowComboSkillTipUI();
  void InvokeViewItem(const Item* item, engine::Component* invoker, int32_t type);
  // The template's buttons.
  void OnBtnExceptAll();
  void OnBtnInstantKill();
  void OnBtnWake();
  void OnBtnAutoBattle();
  void OnBtnAutoBattle_AutoRun();
  bool OnActiveFormChanged(UIFormEventNotifier::ActiveFormChangedEvent e) override;
  // A chat line of channel 7 in the break-through scene: the own one in the SelfHP bubble,
  // the others' in the allies panel.
  void OnChatUpdate(int32_t channel, int64_t senderId, const std::string& text);
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

  // The Lua companion's instance table holder, or null.
  UILuaNode* mLuaClass() const;
  // The battle the view was set up for while it is the current one, else null.
  Battle* GetBattle() const;

  // The view's template fields, for each view class (instantiated for the three views).
  template <class T>
  static void RegisterHUDFields(engine::ComponentTypeBuilder<T>& b);
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattle>& b);
  // The views, their start effects, the sync-wait form and the NPC dialog, by template type.
  static void RegisterViewComponents(engine::ComponentRegistry& reg);

  // Template fields.
  engine::Handle<engine::GameObject> trAnchorLeftTop;
  engine::Handle<engine::GameObject> trAnchorRightBottom;
  engine::Handle<engine::GameObject> trAnchorRight;
  engine::Handle<Joystick5> mJs5;
  engine::Handle<UISelfPlayerHP> SelfHP;
  engine::Handle<UIPlayerUstate> SelfUstate;
  engine::Handle<UIPlayerInstantUstate> mSelfUstateTextFly;
  engine::Handle<UITargetPlayerHP> TargetHP;
  engine::Handle<UICountDown> sceneEndTime;
  engine::Handle<engine::GameObject> plWorLdBossDps;
  std::unique_ptr<PlayerCombo> mPlayerCombo;
  engine::Handle<widgets::Button> btnAutoBattle;
  engine::Handle<widgets::Sprite> picAutoBattle;
  engine::Handle<engine::GameObject> goAutoBattleTip;
  engine::Handle<widgets::Button> btnExitBattle;
  engine::Handle<UINPCDialog> mUINPCDlg;
  engine::Handle<UIDamageNumRoot> mUIDamNum;
  std::vector<engine::Handle<engine::GameObject>> arFormToggleWidgets;
  engine::Handle<UILuaNode> mLuaUIBattle;
  engine::Handle<UIBattleSyncWait> mUISyncWait;
  engine::Handle<engine::GameObject> goUIBattleSkillTip;
  engine::Handle<widgets::Sprite> picExceptAll;
  engine::Handle<engine::GameObject> goExceptAll;
  engine::Handle<UIForm> mUIExceptAll;
  // One-off screen effects: whoever plays one sets its path first.
  engine::Handle<UIEffectObjSpawn> mEfObjSpawn;
  bool bDoingAutoBattle = false;
  bool bAlreadyStartBossBreakCountDown = false;

  // The character SelfHP shows.
  engine::Handle<PlayerMain> mSelfHP;
  // Goal, star, team and announcement panels.
  engine::Handle<UIBattleGoal> mUIGoal;
  engine::Handle<UIBattleStarPl> mStarPl;
  engine::Handle<UIBattleAllies> mUIAlly;
  engine::Handle<UIBattleTeamDamage> mUITeamDamage;
  engine::Handle<UIBattleEffect> mUIBattleEff;
  // The characters' over-head boards, the picked-up items' icons, the tip over the role and
  // the off-screen enemy arrows.
  engine::Handle<PlayerInfoBoardContainer> mInfoBoardRoot;
  engine::Handle<UIBattleDropItemIconPanel> plDropItem;
  engine::Handle<UIBattleSelfActTip> mSelfActTip;
  engine::Handle<UIBattleBoarderEnemyIndicator> mBoarderIndicator;
  // The controls: the button panel by "BattleBtnModel" with its corner anchors, the cool-down
  // pop, the skill-chain tip, the auto-battle switcher and the effects debug panel.
  engine::Handle<engine::GameObject> trAnchorLeftBottom;
  engine::Handle<BattleUISkill> mUISkill;
  engine::Handle<UIBattleSkillCDPop> mSkillCDTip;
  engine::Handle<BattleUISkillTip> mSkillTip;
  engine::Handle<UIBattlePerformance> mUIPerformance;
  UIBattlePVEAISwitcher mPveAISwitcher;
  int32_t nComboCount = 0;
  float fWorldBossDamageEllaps = 0;
  // What this view showed, for the fight's closing line.
  int32_t nDialogTexts = 0;

  // ---- the fight's end: result forms, relive, pause, a dropped link (UIBattleEnd.cpp) ----
  // A won fight (also a world-boss award shown again) and a lost one; each tells Lua and opens
  // the result form after fBattleResultDelay (a defeat after 1 s, or one frame while alive).
  // One win form per fight end: a result that comes while the form waits to open is handed
  // to it, in order, once it opens.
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
  // The win display while it waits for its form, and the results that came meanwhile.
  engine::RoutineHandle hWinDisplay;
  std::vector<std::pair<Msg::PassLevel::Res, ItemContainer>> lstWinLater;
  // Up the layers: whether a dropped link may reconnect, the reconnect, and whether the
  // tutorial holds the input.
  static inline std::function<bool()> fnCanReconnect;
  static inline std::function<void()> fnReconnect;
  static inline std::function<bool()> fnIsGuideBlockingInput;

 protected:
  void _OnDestroy() override;
  // One log line per notice of the battle, channel LOG_FUNCTION: "UIBattle.<notice>".
  void _Note(const std::string& what);
  static engine::GameObject* _LoadViewObject(const char* sTemplate, engine::Transform* parent);
  void _SayOver(PlayerMain* npc, const std::string& text, float time, int32_t style);
  void _ShowControls(bool bShow);
  void _SetAutoBattle(bool bOn);
  // The goal, star, team and announcement panels (UIBattlePanels.cpp).
  void _InitPanels();
  void _UpdatePanels();
  void _LogPanelCounts();
  virtual void _InitComponents();
  void _InitCombo();
  void _InitDamageNum();
  void _InitControls();
  void _InitTemplateWidgets();
  // The per-frame step; the PVP and arena views run it first in their own.
  virtual void _BattleUpdate(float dt);
  void Update() override;
  void _CallLua(std::string_view name, const lua::LuaValues& args);
  engine::Transform* _Anchor(const engine::Handle<engine::GameObject>& h) const;
  static float _FrameTime();

  // The end side's reach into the rest of the HUD.
  engine::Transform* _FormAnchor();
  engine::Transform* _ModalAnchor();
  void _LuaOnBattleResult(const Msg::PassLevel::Res& res);
  void _LuaOnBattlePause(bool bPause);
  bool _IsDoingAutoBattle() const;
  void _RestartAIIfAuto(PlayerMain* me);
  void _HideFightPanels();
  bool _IsDialogShown() const;

  ModeRef<Battle> m_Battle;  // read through GetBattle(): the fight while it is the current one
  static inline engine::Handle<UIBattle> _instance;
  // The views' notice lists, left in _OnDestroy.
  FormKit::ShownSubscriptions mLifelong;

 private:
  bool bChatListening = false;
};

template <class T>
T* UIBattle::LoadView(const char* sTemplate, engine::Transform* parent) {
  engine::GameObject* go = _LoadViewObject(sTemplate, parent);
  if (!go) return nullptr;
  if (T* v = go->GetComponent<T>()) return v;
  return go->AddComponent<T>();
}
