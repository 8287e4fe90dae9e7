#pragma once
// The hub's notification marks: small dots on the system buttons, each lit while something can
// be done in that feature now. The strengthen menu's marks and the package mark are computed
// by the item rules over the bag and the worn items; the friend, mail, rank, guild, fight and
// other marks wait for their models and stay as they are. Only reads the game state. Template
// type of its name; main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "actor/MainRoleNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class UILobbyFuncNotif : public engine::Component, public MainRoleNotifier::Listener {
 public:
  using Mark = engine::Handle<engine::GameObject>;
  Mark goNotifAnyBasic, goNotifFriend, goNotifMail, goNotifRank, goNotifGuild, goNotifPackage;
  Mark goNotifAnyStr, goNotifSkill, goNotifEquip, goNotifJewelry, goNotifGem, goNotifArtifact, goNotifWeapon, goNotifPet,
      goNotifAwaken;
  Mark goNotifQuest, goNotifGacha, goNotifCheckIn, goNotifShop;
  Mark goNotifStrong, goNotifChat, goTRewardNotif, goNotifAnyFight;

  // Town entry: picks the marks off the system buttons, then refreshes all.
  void EnterLobby();
  void RefreshAll();
  void RefreshBasicNotif();
  void RefreshStrNotif();
  // The fight and other marks read models of later features; counted only until they land.
  void RefreshFightNotif() { ++nRefreshFight; }
  void RefreshOtherNotif() { ++nRefreshOther; }
  int nRefreshFight = 0, nRefreshOther = 0;

  void OnAttrChanged(const Def::RoleAttr&, const Def::RoleAttr&, int32_t, int32_t) override { RefreshOtherNotif(); }

  // The marks lit at the last refresh of each group, each with the rule that lit it, e.g.
  // "gem: socket 1 of Starter Sword can take a gem"; logged when it changes.
  std::vector<std::string> lstLitBasic, lstLitStr;

  static void RegisterFields(engine::ComponentTypeBuilder<UILobbyFuncNotif>& b);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void _RefreshNotifyPics();
  void _LogLit();
  std::string sLastLogged;
};
