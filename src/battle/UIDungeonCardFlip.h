#pragma once
// The atlas dungeon's reward row (UIDungeonCardFlip): a presentation row like UICardFlip whose
// picked card plays its gain and stay effects and whose other cards then open grayed one by
// one before the owner is called back. UIDungeonCardFlipCard is one of its cards; its click
// goes straight to its row. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fx/ui/UIEffectObjSpawn.h"
#include "item/Item.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"

class UICountDown;
class UIDungeonCardFlip;
class UIItemButton;

class UIDungeonCardFlipCard : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<UIDungeonCardFlip> mParent;
  engine::Handle<widgets::Sprite> picBack;
  engine::Handle<widgets::Sprite> picFront;
  engine::Handle<UIItemButton> btnItem;
  engine::Handle<widgets::Animator> ant;
  engine::Handle<widgets::Button> btnClick;
  engine::Handle<widgets::Label> txtNeedNum;
  // The effects are shown objects until the effect spawners land.
  engine::Handle<UIEffectObjSpawn> effGain, effStay;

  void Reset();
  void ShowItem(const ItemPtr& it);
  void EnableCard(bool bIsEnable);
  bool IsEnabled() const;
  void Flip(bool bOpen);
  void FlipAndGray();
  void OnClick();
  ItemPtr ShownItem() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIDungeonCardFlipCard>& b);
};

class UIDungeonCardFlip : public engine::Component, public widgets::MessageReceiver {
 public:
  using CBOnDone = std::function<void()>;

  std::vector<engine::Handle<UIDungeonCardFlipCard>> arCards;
  engine::Handle<widgets::Animator> antCards;
  engine::Handle<UICountDown> cdAutoFlip;
  CBOnDone cbOnFlipDone;
  engine::Handle<UIDungeonCardFlipCard> mSelCard;
  ItemPtr mRew;
  std::vector<ItemPtr> lstFakeItem;
  int32_t nItemGroupIdx = 0;

  void ShowCard(const ItemPtr& itRew, int32_t nGroup);
  void OnAnmEvent(const std::string& sEvent);
  void OnSelectCard(UIDungeonCardFlipCard* sel);
  void OnCountDownZero(UICountDown* cd);
  // The presentation row's decoys (UICardFlip::_GenFakeItem).
  static std::vector<ItemPtr> _GenFakeItem(const ItemPtr& itRew, int32_t nGroup, int32_t nCount);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIDungeonCardFlip>& b);

 protected:
  // Cards without a row of their own take this one.
  void Start() override;

 private:
  engine::Routine _crReveal(engine::Handle<UIDungeonCardFlipCard> sel);
};
