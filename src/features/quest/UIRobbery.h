#pragma once
// The robbery form: another player's cart, the share of its load a robbery would take, the
// reputation the robbery adds and the day's robberies left; its confirm sends the robbery
// unless the cart cannot be robbed now. Template "UIRobbery" of the escort bundle, opened by
// the escort lobby when the player taps a cart; the target's record is kept by value. Main
// thread only.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "Cfg/ItemMall.pb.h"
#include "Def/Role.pb.h"
#include "item/ItemDef.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class Player;

class UIRobbery : public UIForm, public widgets::MessageReceiver {
 public:
  // The rows of the main shop (assigned by the wiring; none unassigned).
  static inline std::function<std::vector<Config::ItemMall::Item>()> fnMainShopItems;

  engine::Handle<widgets::Label> txtPlayerName, txtCombat, txtLevel, txtReputation, txtRemainTimes;
  engine::Handle<widgets::Sprite> picHead;
  engine::Handle<UIList> uilstItems;
  engine::Handle<UIGrid> grItems;
  // The target's record as shown; id 0 for none.
  Def::Role plTarget;
  // The loot the preview shows: item and count.
  std::vector<ItemIdxNumPair> lstLoot;
  // The multiplier sent with the robbery, in ten-thousandths.
  int32_t nReputationMul = 0;

  void ShowInfo(const Player* pltarg);
  // The same for a target known by its record only (a role of the escort records).
  void ShowInfo(const Def::Role& target);
  void OnBtnOK();
  void OnBtnCancel() { OnClose(); }
  void OnClose();
  void SendMsg(int32_t counterType, int32_t eventType);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIRobbery>& b);

 private:
  void _ShowLoot();
};
