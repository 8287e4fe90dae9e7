#pragma once
// The invitation picker the team rooms hold as a panel: three tabs list online friends, the
// other players in the town and online guild members, filtered by a minimum level and the
// black list; a row's invite button hands the role's id and level to the owner's callback.
// Rows keep copies of their records; the town tab keeps its players by id. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Def/Buddy.pb.h"
#include "Def/Guild.pb.h"
#include "Def/Role.pb.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"

class Player;

// What the three row kinds share: the role card's widgets and the invite button.
class UITeamSelRowBase : public UIListItem, public widgets::MessageReceiver {
 public:
  using CBOnSelRole = std::function<void(int64_t id, int32_t lv)>;

  engine::Handle<widgets::Sprite> picIcon;
  engine::Handle<widgets::Label> txtName, txtLvl, txtCombat;
  engine::Handle<widgets::Button> btnInvite;
  CBOnSelRole cbOnSel;

  // Disables itself and hands the row's role to the callback once.
  void OnBtnInvite();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

 protected:
  void _ShowCard(int32_t cls, const std::string& name, int32_t lvl, int32_t combat);
  virtual bool _Picked(int64_t& id, int32_t& lv) const = 0;
  template <class T>
  static void RegisterRowFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("picIcon", &T::picIcon)
        .Field("txtName", &T::txtName)
        .Field("txtLvl", &T::txtLvl)
        .Field("txtCombat", &T::txtCombat)
        .Field("btnInvite", &T::btnInvite);
  }
};

class UITeamSelFriendItem : public UITeamSelRowBase {
 public:
  std::optional<Def::Buddy> mFr;
  void ShowFriend(const Def::Buddy& fr);
  static void RegisterFields(engine::ComponentTypeBuilder<UITeamSelFriendItem>& b) { RegisterRowFields(b); }

 protected:
  bool _Picked(int64_t& id, int32_t& lv) const override;
};

class UITeamSelMainCityItem : public UITeamSelRowBase {
 public:
  std::optional<Def::Role> mRoleTip;
  void ShowMember(const Def::Role& role);
  static void RegisterFields(engine::ComponentTypeBuilder<UITeamSelMainCityItem>& b) { RegisterRowFields(b); }

 protected:
  bool _Picked(int64_t& id, int32_t& lv) const override;
};

class UITeamSelGuildMemberItem : public UITeamSelRowBase {
 public:
  std::optional<Def::Member> mRoleTip;
  void ShowMember(const Def::Member& m);
  static void RegisterFields(engine::ComponentTypeBuilder<UITeamSelGuildMemberItem>& b) { RegisterRowFields(b); }

 protected:
  bool _Picked(int64_t& id, int32_t& lv) const override;
};

class UITeamSelFriend : public engine::Component, public widgets::MessageReceiver {
 public:
  using CBOnSelRole = UITeamSelRowBase::CBOnSelRole;
  static constexpr int32_t COUNTER_GUILD_SID = 2030;
  static constexpr const char* btnFrend = "btnFrend";
  static constexpr const char* btnUnion = "btnUnion";
  static constexpr const char* btnMainCity = "btnMainCity";

  engine::Handle<UIList> uilstFr, uilstUnion, mainList;
  engine::Handle<engine::GameObject> grFr, grUnion, mainGrid;
  engine::Handle<widgets::Toggle> btnFriend;
  engine::Handle<engine::GameObject> noFrTxt;
  CBOnSelRole cbOnSel;
  int32_t CustomRank = 0;
  // The town tab's players, by role id.
  std::vector<int64_t> lstPlayer;

  void ShowFriends(const std::vector<Def::Buddy>& lstfr, int32_t rank);
  // Shows itself with the online friends, `cb` taking the pick; the friend list is asked for
  // again first when the one held is older than `maxAge` seconds.
  void ShowOnlineFriends(int32_t maxAge, int32_t rank, CBOnSelRole cb);
  void OnToggleSelect(const widgets::Toggle* tgcur);
  void OnToggleSelect(std::string_view name);
  void showMainCity(const std::vector<Player*>& member);
  void showUnion(const std::vector<Def::Member>& member);
  void OnSelRole(int64_t id, int32_t lv);
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITeamSelFriend>& b) {
    b.Field("uilstFr", &UITeamSelFriend::uilstFr)
        .Field("grFr", &UITeamSelFriend::grFr)
        .Field("uilstUnion", &UITeamSelFriend::uilstUnion)
        .Field("grUnion", &UITeamSelFriend::grUnion)
        .Field("mainList", &UITeamSelFriend::mainList)
        .Field("mainGrid", &UITeamSelFriend::mainGrid)
        .Field("btnFriend", &UITeamSelFriend::btnFriend)
        .Field("noFrTxt", &UITeamSelFriend::noFrTxt);
  }

 private:
  // Hides and empties one tab's list and grid.
  static void _Empty(engine::Handle<UIList>& list, engine::Handle<engine::GameObject>& grid);
  static void _Show(engine::Handle<UIList>& list, engine::Handle<engine::GameObject>& grid);
  void _NoRows(bool none);
  template <class Row, class Rec>
  void _Fill(engine::Handle<UIList>& list, const std::vector<Rec>& recs);
};

// The hub's empty guild-member form: nothing opens it; its close button hides it.
class UITeamSelGuildMember : public UIForm, public widgets::MessageReceiver {
 public:
  void OnClose();
  void OnClickL() {}
  void OnClickR() {}
  void OnClickCenter() {}
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITeamSelGuildMember>& b) { b.Field("lstTag", &UIForm::lstTag); }
};
