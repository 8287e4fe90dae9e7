#pragma once
// The hub form of the guild scenes: in the dungeon the guild's encouragement, the rage towards
// the next boss, the dungeon's count-down and the hide-others toggle; in the hall the dungeon's
// and the guild war's tips and the reset of the war state on coming back; in the guild war
// lobby the stronghold, its count-down, the score and the carried HP; and the buttons of the
// three templates. Every widget is optional. Loaded by GuildLobby; main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "Cfg/RoleNPC.pb.h"
#include "lobby/UILobby.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class UICountDown;
class UIImageFrame;

class UIGuildLobby : public UILobby {
 public:
  static constexpr int32_t kEncourage = 12721, kRage = 12723, kClosingPhase = 12203;
  static constexpr int32_t kCarriedHP = 1310, kAskOnLeave = 9983, kTotalScore = 11000300;

  engine::Handle<widgets::Label> txtEncourage, txtEncourageMb, txtCost;
  engine::Handle<engine::GameObject> plDesc, mbBless;
  engine::Handle<engine::GameObject> btnDungeonTip;
  engine::Handle<widgets::Label> txtDungeonTip;
  engine::Handle<widgets::Sprite> picHideOther, picBossRank, picProcess;
  engine::Handle<UICountDown> cdDungeonTime;
  engine::Handle<widgets::Label> txtBossName, txtAngerValue, txtAngerInfo;
  engine::Handle<engine::GameObject> plAwardsDesc;
  engine::Handle<engine::GameObject> playerHP;
  engine::Handle<engine::GameObject> transPet;
  engine::Handle<UIImageFrame> picStrongHold;
  engine::Handle<UICountDown> cdGuildWarTime;
  engine::Handle<widgets::Label> txtStrongHoldName, txtTotalScore;
  engine::Handle<engine::GameObject> btnGuildWarOpenTip;
  engine::Handle<widgets::Label> txtGuildWarOpenTip;

  void OnMainRoleComplete() override;
  void InitUILobby();
  void ShowEncourage();
  void ShowBoss();
  void HideOthers();
  void ShowOpenTip();
  void ShowGuildWarOpenTips();
  void ShowStrongHold();
  int32_t GetPlayerRage() const;

  // Button handlers.
  void OnBtnLobby();
  void OnBless();
  void OnHideOthers();
  void OnShowBlessMB();
  void ShowDescPanel();
  void ShowAwardsPanel();
  void OnGotoDungeon();
  void OnGotoGuildWar();
  void ShowChoosePetPanel();
  void OnSkillEdit();
  // The count-downs reaching zero: the dungeon's leaves it, the guild war's leaves the war lobby.
  void OnCountDownZero(UICountDown* cd);
  void OnGuildWarCountDownZero(UICountDown* cd);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIGuildLobby>& b);

 protected:
  void _Awake() override;

 private:
  // The NPC role row of a scene NPC serial of a scene; none without either row.
  static const Config::RoleNPC::Item* _GetRoleNPC(int32_t sceneIdx, int32_t serial);
  void _ShowBossInfo(int32_t counterType);
  void _SetPlayersActive(bool active);
  void _ExitStrongHold();
  void _ExitCallMethod();
  bool _RefusedWhileMatching() const;
  int nHideShown = -1;  // the hide-others flag the picture shows, -1 before the first
};

// The component type of the guild hub form.
void RegisterGuildHubComponents(engine::ComponentRegistry& reg);
