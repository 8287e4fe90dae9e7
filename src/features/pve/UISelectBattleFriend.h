#pragma once
// The tower floors' friends popup: the player's friends who stand on one floor, one row each
// with face, name and level; a tapped friend's full record is asked for and the role view opens
// with it. One popup, made under "Anchor_Center_Up" on first use and shown modally. Rows keep
// copies of their rank entries. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Def/Rank.pb.h"
#include "actor/RoleRequestMgr.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UISelectBattleFriendItem : public UIListItem, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Sprite> head, back;
  engine::Handle<widgets::Label> name, level;
  engine::Handle<engine::GameObject> goEvent;
  std::string sEventClickRole;
  std::optional<Def::Rank> _mRank;
  const std::optional<Def::Rank>& mRank() const { return _mRank; }

  void ShowItem(const Def::Rank& entry);
  void OnClick();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattleFriendItem>& b);
};

class UISelectBattleFriend : public UIForm, public RoleRequestMgr::Listener, public widgets::MessageReceiver {
 public:
  engine::Handle<UIList> uilstBuddy;
  engine::Handle<widgets::ScrollView> svMyBuddy;
  engine::Handle<UIGrid> grBuddy;
  std::vector<Def::Rank> _lstBuddy;
  engine::Handle<widgets::Label> title;
  static inline engine::Handle<UISelectBattleFriend> mInstance;

  static void OnFriendDetail(const std::vector<Def::Rank>* ranks);
  void showDetail(const std::vector<Def::Rank>* ranks);
  void OnHide();
  void OnClickRole(UISelectBattleFriendItem* row);
  void OnRecvRole(const Def::Role& role) override;
  void OnRecvRoles(const Msg::GetRoles::Res& roles) override;
  std::vector<UISelectBattleFriendItem*> ShownRows() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattleFriend>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  void OnDestroy() override;

 private:
  FormKit::ShownSubscriptions mShown;
};
