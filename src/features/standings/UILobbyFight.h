#pragma once
// The hub's fight panel: one button per fight feature with its lock (level not reached) and
// its mark (something waits there now), a click handed to the panel's script node as
// "OnClickSysBtn"(feature id, required level), and the way to the domination lobby. Marks and
// locks are computed on every show and the marks again on the domination-active and world-boss
// variables while shown; the panel reads the feature services and changes none. Made once by
// the hub from "UIExperience"; template type "UILobbyFight"; owned by its object; main thread.
// Absent marks, animator, script node or hub skip their step.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ServerVariableMgr.h"
#include "lobby/UILobbySysEntrance.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"

class UILuaNode;
namespace widgets {
class ScrollView;
}

class UILobbyFight : public UIForm, public ServerVariableMgr::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t VARIABLE_DOMANATION_ACTIVE = 801322, VARIABLE_WORLD_BOSS_ENDTIME = 805002;
  static constexpr int32_t kDomanationLobby = 991001;
  // Fight features whose unlock icon flies to the hub's fight button.
  static constexpr std::array<int32_t, 11> arIncludeFunc{5, 9, 16, 20, 22, 23, 17, 24, 25, 28, 32};

  engine::Handle<widgets::ScrollView> svMain;
  std::vector<engine::Handle<UILobbyFightSysBtn>> lstBtns;
  engine::Handle<UILuaNode> nodeLua;
  engine::Handle<engine::GameObject> goNotifArena, goNotifDungeon, goNotifBountyPVE, goNotifTower, goNotifWeaponPVE,
      goNotifCrusade, goNotifTeamPVE, goNotifWorldBoss, goNotifDomanation, goNotifPet, goNotifLoard, goNotifTransport;

  void OnVariableUpdate(const Def::Variable& sv) override;
  void RefreshNotifPic();
  void OnClickSysBtn(UILobbyFightSysBtn* btn);
  void OnBtnBattleF();
  void OnClose();
  UILobbyFightSysBtn* GetSysBtn(int32_t func_type) const;
  UILobbyFightSysBtn* GetSysBtnByTag(const std::string& tag) const;
  void ScrollToButton(UILobbyFightSysBtn* sbtn);
  // The button's required level is below the role's; false without a button for the id.
  bool CanUnlockAct(int32_t fs) const;
  static bool HasFuncSys(int32_t sys);

  // The mark rules, each from the services' state now.
  static bool NotifArena();
  static bool NotifBountyPVE();
  static bool NotifTower();
  static bool NotifDungeon();
  static bool NotifWeaponPVE();
  static bool NotifCrusade();
  static bool NotifTeamPVE();
  static bool NotifWorldBoss();
  static bool NotifDomanation();
  static bool NotifPet();
  static bool NotifLoard();
  static bool NotifTransport();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UILobbyFight>& b);

 protected:
  void _OnAwake() override;
  engine::Routine crHide() override;
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  void _InitNotifPic();
  void _RefreshLocks();
  FormKit::ShownSubscriptions mShown;
};
