#pragma once
// The sweep panel inside the stage detail: sweep once or many rounds of a three-star stage,
// each round paid with a sweep ticket while tickets last, then with premium currency after a
// confirmation; no entries left offers to buy entries. A sweep runs in the hub's sweep
// report form. Owned by its object; main thread.
#include <cstdint>
#include <string_view>

#include "features/pve/AutoBattleStartParam.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/UIMessageBox.h"

class UISelectBattleDetail;

class UIBattleAutoPl : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t ITEM_AUTOLEVEL = 201002;
  static constexpr int32_t EVENT_SCENE_RESET = 301000;

  engine::Handle<engine::GameObject> plOP;
  engine::Handle<widgets::Label> txtCurTicket;
  engine::Handle<widgets::Button> btnAuto1;
  engine::Handle<widgets::Label> txtAuto10;
  engine::Handle<widgets::Button> btnAuto10;
  engine::Handle<engine::GameObject> goCant;
  engine::Handle<UISelectBattleDetail> mParent;
  int32_t nAutoCount = 10;

  void RefreshUI();
  void OnAutoBattle1();
  void OnAutoBattle10();
  void OnClose();
  void OnConfirmAutoBattle(UIMessageBox::Message& m);
  void OnConfirmResetTimes(UIMessageBox::Message& m);
  void OnConfirmCharge(UIMessageBox::Message& m);

  // The split of n rounds over the tickets held: tickets first, the rest paid.
  static AutoBattleStartParam Split(int32_t stage, int32_t n, int32_t tickets);
  // The sweep ticket's price in premium currency (1 without its item row).
  static int32_t TicketPrice();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleAutoPl>& b) {
    b.Field("plOP", &UIBattleAutoPl::plOP)
        .Field("txtCurTicket", &UIBattleAutoPl::txtCurTicket)
        .Field("btnAuto1", &UIBattleAutoPl::btnAuto1)
        .Field("txtAuto10", &UIBattleAutoPl::txtAuto10)
        .Field("btnAuto10", &UIBattleAutoPl::btnAuto10)
        .Field("goCant", &UIBattleAutoPl::goCant);
  }

 private:
  void _DoAutoBattle(int32_t n);
  bool _CheckRemainNum() const;
  void _BeginAutoBattle(const AutoBattleStartParam& param);
};
