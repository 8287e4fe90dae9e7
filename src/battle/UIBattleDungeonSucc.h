#pragma once
// The atlas dungeon's win form: the gained card reward dealt on a presentation row with decoys
// from the level's reward group, the material bonus shown over the picked card, the premium
// currency and dungeon tickets held, and a fight-again that repeats the level by a dungeon
// sweep (an active month card, an entry left and a ticket in the bag), whose result deals a
// new row on this form. Main thread only.
#include <cstdint>

#include "actor/MainRoleNotifier.h"
#include "battle/UIBattleWin.h"
#include "item/ItemPackage.h"
#include "platform/engine/Routine.h"
#include "ui/FormKit.h"

class UIDungeonCardFlip;

class UIBattleDungeonSucc : public UIBattleWin, public ItemPackage::Listener, public MainRoleNotifier::Listener {
 public:
  static constexpr float kButtonsSeconds = 1.5f;
  static constexpr int32_t CONST_ATLAS_RECHALLENGE_COST = 520007;
  static constexpr int32_t COUNTER_MONTHLY_OFFER_REST = 2301;
  static constexpr int32_t SCENE_PVE_ATLAS = 16;
  static constexpr int32_t ITEM_TICKET = 203028;
  static constexpr int32_t AUTOLEVEL_ATLAS = 2;
  static constexpr int32_t ITEM_JINGPO = 201001;

  engine::Handle<engine::GameObject> goBtnFightAgain;
  engine::Handle<widgets::Label> lblRestartCost;
  engine::Handle<UIDungeonCardFlip> mCardFlip;
  engine::Handle<engine::GameObject> goExitOP;
  engine::Handle<UIItemButton> btnCost1, btnCost2;
  engine::Handle<widgets::Button> btnReflip;
  engine::Handle<widgets::Label> txtCurYB, txtCurTicket;
  engine::Handle<UIItemButton> btnRewMtrl;
  engine::Handle<engine::GameObject> goExtraRew;
  engine::Handle<widgets::Label> getJingpo;
  int32_t lerpValue = 0;

  // The materials of the bonus; every other gained item is the card reward.
  static bool IsMaterial(int32_t idx);

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  void OnFightAgain();
  void OnFlipCardDone();

  void OnItemAdd(const ItemPtr&, int32_t) override { _ShowMoney(); }
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override { _ShowMoney(); }
  void OnItemDel(const ItemPtr&, int32_t) override { _ShowMoney(); }
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override { _ShowMoney(); }
  void OnCounterUpdate(const Def::Counter*, const Def::Counter&) override { _ShowMoney(); }

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleDungeonSucc>& b);

 protected:
  void _OnStart() override;
  void OnDestroy() override;

 private:
  void _ShowMoney();
  engine::Routine _crShowButtons();
  FormKit::ShownSubscriptions mLifelong;
};
