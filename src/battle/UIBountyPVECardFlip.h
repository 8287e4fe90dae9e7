#pragma once
// The bounty's result cards (UIBountyPVECardFlip): a free row of four face-down cards, then a
// paid row, whose contents the server draws. A pick asks with event 201508 (position, free or
// paid); the reward comes back as a bag change of that operation, which the picked card then
// shows. The paid row needs month-card days. Its return button leaves the battle, usable 5 s
// after the free flip or at once after the paid one. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/UICardFlip.h"
#include "item/ItemPackage.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/FormKit.h"

class UICountDown;
class UIList;

class UIBountyPVECardFlip : public engine::Component, public widgets::MessageReceiver, public ItemPackage::Listener {
 public:
  using CBOnDone = std::function<void()>;
  static constexpr int32_t CARD_COUNT = 4;
  static constexpr int32_t EVENT_ITEM_REWARD_FLOP = 201508;
  static constexpr int32_t COUNTER_FLOP_PAY_COST = 2120;
  static constexpr int32_t COUNTER_FLOP_PAY_COST_NUM = 2121;
  static constexpr int32_t COUNTER_MONTHLY_OFFER_REST = 2301;
  static constexpr int kAutoFlipSeconds = 5;
  static constexpr int kReturnSeconds = 5;

  engine::Handle<widgets::Animator> antAll;
  engine::Handle<widgets::Animator> antCards;
  engine::Handle<UIList> uilstCards;
  engine::Handle<widgets::Animator> antCardsBuy;
  engine::Handle<UIList> uilstCardsBuy;
  engine::Handle<UICountDown> cdAutoFlip;
  engine::Handle<UICountDown> cdReturn;
  engine::Handle<widgets::Button> btnReturn;
  CBOnDone cbOnFlipDone;
  ItemPtr mRew;
  std::vector<engine::Handle<UICardFlipCard>> arCards;
  std::vector<engine::Handle<UICardFlipCard>> arCardsBuy;
  engine::Handle<widgets::Label> txt2;

  void StartShow();
  void OnSelectCard(UICardFlipCard* sel);
  void OnCountDownZero(UICountDown* cd);
  void OnReturnCountDownOK(UICountDown* cd);
  void OnBattleExit();

  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr& it, int32_t oper) override;
  void OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBountyPVECardFlip>& b);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void _FillRow(UIList* list, std::vector<engine::Handle<UICardFlipCard>>& row);
  static int _IndexIn(const std::vector<engine::Handle<UICardFlipCard>>& row, const UICardFlipCard* card);
  static void _EnableRow(const std::vector<engine::Handle<UICardFlipCard>>& row, bool on);
  void _SetReward(int32_t idx, int32_t count);
  engine::Routine _crDeal();
  engine::Routine _crFreeFlip(int pos);
  engine::Routine _crPaidFlip(int pos);
  void _Create();
  bool bCreated = false;
  FormKit::ShownSubscriptions mLifelong;
};
