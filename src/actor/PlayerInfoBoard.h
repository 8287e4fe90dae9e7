#pragma once
// The board over a character's head (PlayerInfoBoard: name line coloured by kind, unit-state
// head text, speech bubble, title icon, and for NPCs an HP bar shown 5 s after each HP change
// that gives way to a warning bar while a telegraphed act winds up) and the container that
// each view owning characters carries as its board root (PlayerInfoBoardContainer: the two
// board templates and the name colours). A character's PlayerMain asks the current view's
// container for its board when it is built, steps it every frame and destroys it with
// itself. The board keeps its character by handle; a board whose character is gone hides.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "actor/MainRoleNotifier.h"
#include "data/EventLogMgr.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FindMemo.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class Player;
class PlayerInfoBoard;
class PlayerMain;
namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
namespace widgets {
class Animator;
class Camera;
class Label;
class Sprite;
}  // namespace widgets

// Where a scene point lands in a UI camera's world: projected by the main scene camera
// ("Main Camera", else the one tagged "MainCamera") into viewport coordinates v, then
// ((v.x - 0.5) * 2 * s * a, (v.y - 0.5) * 2 * s, z) from the UI camera (s its orthographic
// size, a its aspect). False, and `out` untouched, without either camera, a screen or a
// finite result. Callers asking every frame keep a memo of the main camera's find.
bool ScenePointToUI(engine::Vector3 world, const widgets::Camera* ui, float z, engine::Vector3& out,
                    engine::FindMemo* mainCam = nullptr);

class PlayerInfoBoardContainer : public engine::Component {
 public:
  engine::Handle<engine::GameObject> goPrefabInfoBoard;
  engine::Handle<engine::GameObject> goPrefabLobbyNPCInfoBoard;
  engine::Color clOtherPlayerName{0, 0.8f, 1, 1};
  engine::Color clSelfPlayerName{1, 0.92156863f, 0.015686275f, 1};
  engine::Color clLobbyNPC{0, 0.627451f, 1, 1};
  engine::Color clElitNPC{0.11764706f, 0.44313726f, 0.84705883f, 1};
  engine::Color clBossNPC{0.80784315f, 0, 0.85490197f, 1};

  // The new board of a character, placed over it and refreshed; none for no character or
  // without the chosen template.
  PlayerInfoBoard* CreateInfoBoardForPlayer(Player* pl, bool bIsLobbyNPC);

  // Boards made since the view came up, for the fight's closing line.
  int nBoardsMade = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<PlayerInfoBoardContainer>& b);

 protected:
  void Start() override;
};

class PlayerInfoBoard : public engine::Component, public EventLogMgr::Listener, public MainRoleNotifier::Listener {
 public:
  static constexpr int32_t COUNTER_ITEM_TITLE = 10000102;
  static constexpr int32_t EVENT_OPER_FLOWER = 100701;
  static constexpr int32_t EVENT_OPER_ARENA = 100703;
  static constexpr float HP_BAR_SHOW_TIME = 5;
  static constexpr float WARNING_FADE_TIME = 0.2f;

  // Read by every frame's step: kept together at the front, so that a resting board's step
  // reads few lines of it.
  engine::Handle<PlayerMain> mPlayer;
  engine::Handle<widgets::Camera> mCam;
  engine::Handle<widgets::Label> mTxtInfo1;
  bool bShowBar = false;
  float fHPBarRemainTime = 0;
  float fWarningFadeRemainTime = 0;
  float fLastHP = 0;
  float fDlgCountDown = 0;

 private:
  // The hierarchy's counter as the last refresh left goLogic and goDlg switched so, and as the
  // last run of the bars left them all at rest (0: not at rest).
  uint64_t mSwitchedAt = 0;
  uint64_t mBarsRestAt = 0;
  // The hierarchy's counter as the last UpdateSelfActive left the board switched so, with the
  // character's object active in the hierarchy or not then.
  uint64_t mActiveAt = 0;
  bool mLogicShown = false, mDlgShown = false;
  bool mSelfShown = false, mPlayerActive = false;
  bool mListening = false;
  bool mPlaced = false;  // mPlacing holds the last placing
  // The last placing: while its point and both cameras' settings are the same bits, the main
  // camera is the one the find would give, and neither camera's transform nor the board's
  // changed since, the board stands where it was put.
  struct Placing {
    engine::Vector3 world;
    float fov = 0, mainAspect = 0, uiSize = 0, uiAspect = 0;
    uint64_t at = 0;  // engine::Transform::Changes() right after the placing
    // engine::GameObject::HierarchyChanges() and IdentityChanges() as the main camera was found
    uint64_t foundAt = 0, identityAt = 0;
    engine::Handle<engine::Camera> main;
    engine::Handle<widgets::Camera> ui;
  };
  Placing mPlacing;

 public:
  engine::Handle<engine::GameObject> goLogic;
  engine::Handle<widgets::Label> mTxtName;
  engine::Handle<widgets::Sprite> picHPBG;
  engine::Handle<widgets::Sprite> picHPBar;
  engine::Handle<widgets::Sprite> picWarnBG;
  engine::Handle<widgets::Sprite> picWarnBar;
  engine::Handle<widgets::Animator> antWarnEnd;
  engine::Handle<widgets::Label> titleLabel;
  engine::Handle<widgets::Sprite> titleIcon;
  engine::Handle<engine::GameObject> titleC;
  engine::Handle<engine::GameObject> goDlg;
  engine::Handle<widgets::Label> txtDlg;
  engine::Handle<widgets::Sprite> picDlgBG;
  engine::Handle<widgets::Label> txtDlg2;
  engine::Handle<widgets::Sprite> picDlgBG2;
  engine::Handle<PlayerInfoBoardContainer> mOwner;
  engine::Handle<widgets::Label> mTxtInfo2;
  engine::Handle<engine::GameObject> flowerEff;
  engine::Handle<engine::GameObject> flowerEff2;
  engine::Handle<widgets::Sprite> arenaSprite;

  void SetPlayer(PlayerMain* pl);
  void SetPosition(engine::Vector3 vPos);
  // Shows the board while its character is active and in the mode's logic; true if shown.
  bool UpdateSelfActive();
  void RefreshBaseinfo();
  void RefreshBattleInfo();
  void RefreshBattleInfo(float dt);
  void ShowDlg(const std::string& text, float tm, int tp);
  void NotifyPlayerDie();
  void OnQuestChanged() { RefreshBaseinfo(); }

  void OnEventLogUpdate(const Def::Event& evt) override;
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;

  // Whether the role owns the title item of an index; unassigned: it owns none.
  static inline std::function<bool(int32_t nItemIdx)> fnFindMyTitle;

  static void RegisterFields(engine::ComponentTypeBuilder<PlayerInfoBoard>& b);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void _UpdateBars(float dt);
  void _SetTitle(int32_t nTitleIdx, bool bOwnRole);
  void _Listen(bool on);
};
