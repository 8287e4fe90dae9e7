#pragma once
// The recommendation picker: up to five roles present in the current scene who are neither
// friends nor in a pending request; the player sends friend requests to one or all of them,
// or picks one for an opener that set a selection callback. Opened by the hub as a modal
// form; its rows are UIFriendSelectItem. Owned by its object; main thread.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "Def/Role.pb.h"
#include "features/social/FriendManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"

class Player;
class UIFriendSelect;

class UIFriendSelectItem : public UIListItem, public widgets::MessageReceiver {
 public:
  engine::Handle<UIFriendSelect> mOwner;
  engine::Handle<widgets::Sprite> picFace;
  engine::Handle<widgets::Label> txtLvl, txtName, txtBE;
  int64_t mPlayer = 0;  // the row's role, by id

  void Show(const Player& p);
  void OnBtnAdd();
  void OnBtnSel();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIFriendSelectItem>& b) {
    b.Field("picFace", &UIFriendSelectItem::picFace)
        .Field("txtLvl", &UIFriendSelectItem::txtLvl)
        .Field("txtName", &UIFriendSelectItem::txtName)
        .Field("txtBE", &UIFriendSelectItem::txtBE);
  }
};

class UIFriendSelect : public UIForm, public FriendManager::Listener, public widgets::MessageReceiver {
 public:
  using CBFriendSelect = std::function<void(const Player*)>;

  engine::Handle<UIList> uilstFr;
  engine::Handle<engine::GameObject> txtNone;
  int64_t mSelFriend = 0;
  CBFriendSelect mSelectCallBack;
  std::vector<int64_t> mLstPlayer;  // the filtered roles, by id
  int nMax = 5;

  void _RefreshFriendList();
  // The roles of the current mode, the main role left out, that are not friends and not in a
  // pending request.
  static std::vector<Player*> _FilterFriends();
  void OnBtnAddAll();
  void OnSelectItem(UIFriendSelectItem* item);
  void OnClose();

  void OnFriendAdd(const Def::Buddy&) override { _RefreshFriendList(); }
  void OnFriendUpdate(const Def::Buddy&) override {}
  void OnFriendDel(const Def::Buddy&) override {}
  void OnFriendsRefresh() override {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIFriendSelect>& b) {
    b.Field("lstTag", &UIForm::lstTag).Field("uilstFr", &UIFriendSelect::uilstFr).Field("txtNone", &UIFriendSelect::txtNone);
  }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  FormKit::ShownSubscriptions mShown;
};
