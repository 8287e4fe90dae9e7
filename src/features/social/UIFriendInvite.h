#pragma once
// The mate invitation panel shown before an elite stage or an abyss hell level: the player
// picks a friend of level 16 or more as the fight's mate (free a few times per friend and
// day, then for premium currency) or goes alone. The friend's role record, once the server
// sends it, becomes the PVE fight's mate and the fight starts. Rows are UIFriendInviteItem.
// Owned by its object; main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Def/Buddy.pb.h"
#include "Def/Role.pb.h"
#include "actor/RoleRequestMgr.h"
#include "features/social/FriendManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UICountDown.h"
#include "ui/UIList.h"

class UIFriendInvite;

class UIFriendInviteItem : public UIListItem, public widgets::MessageReceiver {
 public:
  enum class eCDTimeStatus { NONE = 0, INVALID = 1, VALID = 2, NO_TIMES = 3 };
  static constexpr int32_t EVENT_MATE_ADD = 103901;
  static constexpr int32_t CONST_ADD_MATE_COST = 520021, CONST_ADD_MATE_TIMES_FREE = 520022,
                           CONST_ADD_MATE_TIMES_LIMIT = 520023, VARIABLE_TIMER_DAILY = 801003;

  engine::Handle<UIFriendInvite> mOwner;
  engine::Handle<engine::GameObject> picSelect, picFree;
  engine::Handle<widgets::Sprite> picFace;
  engine::Handle<widgets::Label> txtLvl, txtName, txtBE, txtCDTime, txtCostDiamond, txtLastTimes;
  engine::Handle<UICountDown> cdWaitTime;
  std::optional<Def::Buddy> mPlayer;
  eCDTimeStatus eTimeStatus = eCDTimeStatus::NONE;
  std::string sTimesTip;

  void SetInfo(const Def::Buddy* pl);
  void OnSelectFriend();
  void OnCountDownZero();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIFriendInviteItem>& b) {
    b.Field("picSelect", &UIFriendInviteItem::picSelect)
        .Field("picFree", &UIFriendInviteItem::picFree)
        .Field("picFace", &UIFriendInviteItem::picFace)
        .Field("txtLvl", &UIFriendInviteItem::txtLvl)
        .Field("txtName", &UIFriendInviteItem::txtName)
        .Field("txtBE", &UIFriendInviteItem::txtBE)
        .Field("txtCDTime", &UIFriendInviteItem::txtCDTime)
        .Field("txtCostDiamond", &UIFriendInviteItem::txtCostDiamond)
        .Field("txtLastTimes", &UIFriendInviteItem::txtLastTimes)
        .Field("cdWaitTime", &UIFriendInviteItem::cdWaitTime);
  }

 private:
  void _FreeLook(bool free);
};

class UIFriendInvite : public engine::Component,
                       public FriendManager::Listener,
                       public RoleRequestMgr::Listener,
                       public widgets::MessageReceiver {
 public:
  static constexpr int32_t SCENE_PVE_ELITE = 11, SCENE_PVE_HELL = 12;

  // The live panel.
  static UIFriendInvite* Instance() { return sInstance.Get(); }
  // The fights the panel starts (the stage detail's entry, the abyss's hard mode) and the PVE
  // fight's mate: both live above this area.
  static inline std::function<void()> fnEnterElite;
  static inline std::function<void()> fnEnterAbyssHard;
  static inline std::function<void(const std::optional<Def::Role>&)> fnSetMate;

  engine::Handle<UIList> uilstFr;
  engine::Handle<engine::GameObject> txtNone, transDesc;
  engine::Handle<UIFriendInviteItem> mFriend;
  std::vector<Def::Buddy> mLstPlayer;
  int nMax = 10;
  int32_t nMinLevel = 16;
  int32_t nCate = 0;

  void Init(int32_t cate) { nCate = cate; }
  void _RefreshFriendList();
  // Friends of status 1 at least nMinLevel, stronger first.
  std::vector<Def::Buddy> _FilterFriends() const;
  static bool CompareLevel(const Def::Buddy& a, const Def::Buddy& b);
  void OnSelectItem(UIFriendInviteItem* item);
  void OnBtnSingle();
  void OnViewDesc();
  void OnClose();
  void _RunCallBack();
  void _SetEvent();

  void OnRecvRole(const Def::Role& role) override;
  void OnFriendAdd(const Def::Buddy&) override { _RefreshFriendList(); }
  void OnFriendUpdate(const Def::Buddy&) override {}
  void OnFriendDel(const Def::Buddy&) override {}
  void OnFriendsRefresh() override {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIFriendInvite>& b) {
    b.Field("uilstFr", &UIFriendInvite::uilstFr)
        .Field("txtNone", &UIFriendInvite::txtNone)
        .Field("transDesc", &UIFriendInvite::transDesc)
        .Field("nMax", &UIFriendInvite::nMax)
        .Field("nMinLevel", &UIFriendInvite::nMinLevel);
  }

 protected:
  void Awake() override { sInstance = this; }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  FormKit::ShownSubscriptions mWhileEnabled;
  static inline engine::Handle<UIFriendInvite> sInstance;
};
