#pragma once
// One row of a team fight's damage panel (UIBattleTeamPVEPlayerDamage): the fighter's place,
// name and share of the fighters' total damage, and an add-friend button for a fighter who is
// neither the main role nor on the friend list. Keeps its fighter by handle. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "actor/PlayerMain.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class Player;

class UIBattleTeamPVEPlayerDamage : public UIListItem, public widgets::MessageReceiver {
 public:
  // The status of the friend list's record of a role; none without a record.
  static inline std::function<std::optional<int32_t>(int64_t)> fnFriendStatus;
  // Asks the server to befriend the role (id, name).
  static inline std::function<void(int64_t, const std::string&)> fnReqAddNewFriend;

  engine::Handle<widgets::Sprite> picBG;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Label> txtDam;
  engine::Handle<widgets::Button> btnAddFriend;
  engine::Handle<PlayerMain> mPlayer;

  // "{0}%" of the share rounded to the nearest whole percent (halves to even); "0%" when the
  // total or the damage is not above 0.
  static std::string ShareText(float fDamage, float fTotalDam);
  // Fills a damage panel with the fighters who have statistics, highest damage first;
  // returns "name share" of each row for the log.
  static std::string FillPanel(UIList* list, UIGrid* grid);

  void ShowPlayer(Player* pl, float fTotalDam, int32_t nRank);
  void OnBtnAddFriend();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleTeamPVEPlayerDamage>& b);

 protected:
  void OnDestroy() override { mPlayer.Reset(); }
};
