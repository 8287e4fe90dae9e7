#pragma once
// The domination lobby's mode, a sibling of the town mode: its scene, hub form, main role
// placed at the entrance, touch input and position broadcast, and the domination's fairness:
// the main role fights with the level-99 reference attributes, raised by the bonuses bought
// after lost duels and shown as stacked unit-state icons. Owned by the Client as its current
// mode; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "actor/MainRoleNotifier.h"
#include "core/SceneInput.h"
#include "mode/GameMode.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class LobbyFunctionOpenMgr;
class MainRole;
class PlayerMain;
class UIViceLobby;

class ViceLobby : public GameMode, public SceneInput::Listener, public MainRoleNotifier::Listener {
 public:
  // Role counters of the bonuses: attack, defence, HP bought; the second and third grades;
  // the HP carried through the domination (0: full).
  static constexpr int32_t COUNTER_ATK = 10000401, COUNTER_DEF = 10000402, COUNTER_HP = 10000403,
                           COUNTER_GRADE2 = 10000404, COUNTER_GRADE3 = 10000405, COUNTER_CARRIED_HP = 80000100;
  // Configuration values: the reference fighter's HP multiplier, the unit state 107's strength.
  static constexpr int32_t CONF_HP_MUL = 501112, CONF_SKILL_CD = 501113;
  static constexpr int32_t USTATE_ATK = 111, USTATE_DEF = 112, USTATE_HP = 113, USTATE_SKILL_CD = 107;
  static constexpr int32_t kTown = 991000;

  struct UstateStackNode {
    int32_t us = 0;
    int32_t stack = 0;
  };

  ViceLobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply);
  ~ViceLobby() override;
  // The current mode when it is the domination lobby, else none.
  static ViceLobby* Cur();
  // The current domination lobby's hub form, else none.
  static UIViceLobby* UI();
  static LobbyFunctionOpenMgr* FunctionLimitMgr();
  // "ViceLobby.DoAutoLevel(idx)" for scripts, in the domination lobby (nothing elsewhere).
  static void PublishToLua();

  void OnSceneComplete() override;
  void OnPlayerComplete(Player* player) override;
  void OnMainRoleEnter(MainRole* mainRole);
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnModeExit(GameMode* next) override;
  void Release() override;
  std::string DebugOut() override { return "ViceLobby"; }

  void OnPress(int nTouchID, engine::Vector2 vScreenPt, bool bDown, bool& bPassThrough) override;
  void OnClick(int nTouchID, engine::Vector2 vScreenPt, bool& bPassThrough) override;
  void OnDrag(int nTouchID, engine::Vector2 vScreenPtCur, engine::Vector2 vScreenPtDelta, bool& bPassThrough) override;
  void OnDragEnd(int /*nTouchID*/) override {}
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;

  // The main role at the reference attributes and its bought bonuses; nothing without the
  // reference rows.
  void _RebalanceAttrDomination(MainRole* player);
  // The bonus icons of the bought counters on the main role.
  void ShowAttrStatus();
  void AddReliveUstate(int32_t stateId);
  void ApplyReliveUstate();
  PlayerMain* GetSelfPlayer() const;

  void OnClickBG(engine::Vector2 vScreenPt);
  void OnPlayerClick(Player* /*player*/) {}
  void IntractNPC(int32_t serial);
  void EnterPVE(int32_t nSceneIdx);
  void DoAutoLevel(int32_t nSceneIdx);
  void StartArena(const Def::Role* rival);

  engine::Handle<UIViceLobby> uilobby;
  engine::Handle<engine::GameObject> goCamera;
  bool bMainRoleBuiltAlready = false;
  bool bSceneBuiltAlready = false;
  float fMainRoleLastSyncTime = 0;
  float fDominationAddHP1 = 0.1f, fDominationAddAtk1 = 0.1f, fDominationAddDef1 = 0.1f;
  float fDominationAddHP2 = 0.15f, fDominationAddAtk2 = 0.15f, fDominationAddDef2 = 0.15f;
  float fDominationAddHP3 = 0.3f, fDominationAddAtk3 = 0.3f, fDominationAddDef3 = 0.3f;
  std::vector<UstateStackNode> lstUsStack;

 protected:
  void ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) override;
  void _CreateUILobby();
  void _BuildMainRole();
  void _InitSceneEventProc();
};
