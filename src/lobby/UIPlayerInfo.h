#pragma once
// The player card: a small modal form about another player (name, level, face) that asks the
// server for the half of the role's data it lacks and offers the social actions: view the
// role, private chat, add or delete friend, flowers or eggs, and, opened from the chat, block
// the player's chat. Made once by the hub and reused; it listens to role answers only while
// shown, and an answer for another id than the card's is ignored. The friend model lives above
// the hub: the process wiring answers and sends through the hooks below. Template type of its
// name; owned by its object; main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Def/Role.pb.h"
#include "Def/RoleTip.pb.h"
#include "Msg/GetRoles.pb.h"
#include "actor/RoleRequestMgr.h"
#include "actor/RoleTipRequestMgr.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIMessageBox.h"

namespace widgets {
class Animator;
class Button;
class Label;
class Sprite;
}  // namespace widgets

class UIPlayerInfo : public UIForm,
                     public RoleRequestMgr::Listener,
                     public RoleTipRequestMgr::Listener,
                     public widgets::MessageReceiver {
 public:
  enum ePI_State : int { ERROR = 0, CHAT = 1, OTEHER = 2 };
  static constexpr int32_t BUDDY_STATUS_NORMAL = 1, BUDDY_STATUS_BLOCKING = 4;
  static constexpr int32_t EVENT_BLACK_ADD = 100411;

  // The friend model: the status of the relation with a role (0 none), whether it is on the
  // own black list, and the add and delete requests.
  static inline std::function<int32_t(int64_t)> fnFriendStatus;
  static inline std::function<bool(int64_t)> fnIsBlocked;
  static inline std::function<void(int64_t, const std::string&)> fnReqAddFriend;
  static inline std::function<void(int64_t)> fnReqDelFriend;

  engine::Handle<widgets::Sprite> picFace;
  engine::Handle<widgets::Label> txtName, txtLv;
  engine::Handle<widgets::Button> btnAddFriend, btnDelFriend, btnShieldSpeak;
  engine::Handle<widgets::Sprite> picBg;
  engine::Handle<widgets::Animator> transContent;
  int mFixBgHeight = 580;
  int mOriBgHeight = 666;
  int mState = ERROR;
  std::string strAlreadyForbid, strForbidChat;
  std::optional<Def::Role> mRole;
  std::optional<Def::RoleTip> mRoleTip;

  void ShowRole(const Def::Role& role);
  void ShowRoleBrief(const Def::RoleTip& roletip);
  void SendGetRoleTipMsg();

  void OnRecvRole(const Def::Role& role) override;
  void OnRecvRoles(const Msg::GetRoles::Res&) override {}
  void OnRecvRoleTip(const Def::RoleTip& tip) override;

  void OnClose();
  void OnViewRoleDetail();
  void OnPrivateChat();
  void OnAddFriend();
  void OnDelFriend();
  void OnConfirmDelFriend(UIMessageBox::Message& msg);
  void OnFlower() { _ShowFlowerEgg(1); }
  void OnEgg() { _ShowFlowerEgg(2); }
  void OnShieldSpeak();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIPlayerInfo>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  void _RefreshUI();
  void _ShowFlowerEgg(int32_t type);
  void _HideSelf();
  int64_t _Id() const;
  std::string _Name() const;
  engine::Routine crClose();
  FormKit::ShownSubscriptions mShown;
};
