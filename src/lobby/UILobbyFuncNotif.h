#pragma once
// The hub's notification marks: small dots on the system buttons, each lit while something can
// be done in that feature now. Four groups (basic, strengthen, fight, other) are refreshed on
// town entry, whenever the hub's last form closes and by the notifications that touch them;
// the chat mark only by chat notices. Only reads the game state, sends nothing. Without a main
// role a refresh leaves its marks as they were. The friend, chat, mail and guild models live
// above the hub: the process wiring registers their listeners for it (fnListenSocial) and
// answers their questions through the hooks below; an unassigned hook answers "nothing to do".
// Template type of its name; owned by its object; main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Def/Buddy.pb.h"
#include "Def/Guild.pb.h"
#include "Def/Mail.pb.h"
#include "Def/Variable.pb.h"
#include "Msg/Chat.pb.h"
#include "actor/MainRoleNotifier.h"
#include "data/ServerVariableMgr.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "ui/FormKit.h"

class UILobbyFuncNotif : public engine::Component,
                         public MainRoleNotifier::Listener,
                         public ServerVariableMgr::Listener {
 public:
  using Mark = engine::Handle<engine::GameObject>;
  Mark goNotifAnyBasic, goNotifFriend, goNotifMail, goNotifRank, goNotifGuild, goNotifPackage;
  Mark goNotifAnyStr, goNotifSkill, goNotifEquip, goNotifJewelry, goNotifGem, goNotifArtifact, goNotifWeapon, goNotifPet,
      goNotifAwaken;
  Mark goNotifQuest, goNotifGacha, goNotifCheckIn, goNotifShop;
  Mark goNotifStrong, goNotifChat, goTRewardNotif, goNotifAnyFight;

  // Registers (true) or removes (false) the component with the friend, chat, mail and guild
  // models, which then call the On... operations below.
  static inline std::function<void(UILobbyFuncNotif*, bool)> fnListenSocial;
  // Friend requests made by other roles are waiting.
  static inline std::function<bool()> fnHasFriendRequest;
  // The chat holds a line not seen yet.
  static inline std::function<bool()> fnHasNewChat;
  // A normal mail is unread or still holds items to take.
  static inline std::function<bool()> fnHasMailToRead;
  // The special mail of that type still holds items to take.
  static inline std::function<bool(int32_t)> fnHasRewardMail;
  static inline std::function<bool()> fnGuildNotif;
  // A monument has a reward to take.
  static inline std::function<bool()> fnMonumentHasReward;
  // The tower can still be reset today; the crusade can be reset, has stages left or an award.
  static inline std::function<bool()> fnTowerCanReset;
  static inline std::function<bool()> fnCrusadeNotif;
  // The secret cave is active with tickets left.
  static inline std::function<bool()> fnSecretCaveOpen;
  // The escort: its quest finished, or one running.
  static inline std::function<bool()> fnIsTransported;
  static inline std::function<bool()> fnIsTransporting;
  // The role's quest of that row: its status, 0 without it.
  static inline std::function<int32_t(int32_t)> fnQuestStatus;
  // The role holds a quest of that type in that status.
  static inline std::function<bool(int32_t, int32_t)> fnHasQuestOfTypeStatus;
  // The combat value of the next title quest, 0 when none.
  static inline std::function<int32_t()> fnNextTitleQuestCombat;
  // The shop's update flag.
  static inline std::function<bool()> fnShopUpdateFlag;

  // Town entry: picks the marks off the system buttons, then refreshes all.
  void EnterLobby();
  void RefreshAll();
  void RefreshBasicNotif();
  void RefreshStrNotif();
  void RefreshFightNotif();
  void RefreshOtherNotif();
  void RefreshChat();

  // The team-dungeon rule of the fight features: counter 17050 against its limit, then the
  // team quests 20017-20019.
  static bool TeamDungeonHasNotif();

  // What the friend, chat, mail and guild models tell.
  void OnFriendAdd(const Def::Buddy&) { RefreshBasicNotif(); }
  void OnFriendUpdate(const Def::Buddy&) { RefreshBasicNotif(); }
  void OnFriendDel(const Def::Buddy&) { RefreshBasicNotif(); }
  void OnFriendsRefresh() {}
  void OnChatUpdate(const Msg::Chat::Res&) { RefreshChat(); }
  void OnMailAdd(const Def::Mail&) { RefreshBasicNotif(); }
  void OnMailUpdate(const Def::Mail&, int32_t) { RefreshBasicNotif(); }
  void OnLevelChange(int32_t, int32_t) override {}
  void OnCounterUpdate(const Def::Counter*, const Def::Counter&) override {}
  void OnAttrChanged(const Def::RoleAttr&, const Def::RoleAttr&, int32_t, int32_t) override { RefreshOtherNotif(); }
  void OnPlayerVipInfoChange() override {}
  void OnGuildUpdate(const Def::Guild*, int32_t) { RefreshBasicNotif(); }
  void OnGuildListRefresh() {}
  void OnGuildDel() { RefreshBasicNotif(); }
  // The shop's refresh variables raise its update flag and light the shop mark.
  void OnVariableUpdate(const Def::Variable& sv) override;

  // The marks lit at the last refresh of each group, each with the rule that lit it, e.g.
  // "gem: socket 1 of Starter Sword can take a gem"; each group logged when its set changes.
  std::vector<std::string> lstLitBasic, lstLitStr, lstLitFight, lstLitOther;

  static void RegisterFields(engine::ComponentTypeBuilder<UILobbyFuncNotif>& b);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void _RefreshNotifyPics();
  void _LogLit();
  // The last logged line of each group: basic, strengthen, fight, other, chat.
  std::string arLastLogged[5];
  FormKit::ShownSubscriptions mLifelong;
  // A whole refresh logs once, at its end.
  bool bInRefreshAll = false;
  bool bChatLit = false;
};
