#pragma once
// The money purchase form: sells gold or energy for premium currency a limited number of
// times a day (the limit by VIP level, the price by purchases made, both from the counter
// tables). A purchase is one counter request; the server's counter and bag changes come back
// through the response routing and the bag. Opened by the town's hub; main thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "actor/MainRoleNotifier.h"
#include "item/ItemPackage.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"

class UIBuyMoney : public UIForm,
                   public MainRoleNotifier::Listener,
                   public ItemPackage::Listener,
                   public widgets::MessageReceiver {
 public:
  enum class eBuyType : int { NONE = 0, GOLD = 1, ENERGY = 2 };
  static constexpr int32_t kCounterEnergy = 15001, kCounterGold = 15002;

  engine::Handle<widgets::Sprite> picGold, picEnergy;
  engine::Handle<widgets::Label> txtDesc, txtLastCount, txtGetNum, txtCostYB;
  std::string strGold, strEnergy, strLastTimes, strTypeName;
  eBuyType mCurType = eBuyType::NONE;
  int32_t nCounterType = 0;
  int32_t nCostNum = 0;
  int32_t nBuyCountCur = 0;

  void ShowType(eBuyType type);
  void GetBuyCounter();
  void RefreshForm() { ShowType(mCurType); }
  void OnBtnOK();
  void OnBtnClose();

  void OnPlayerVipInfoChange() override { ShowType(mCurType); }
  void OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) override;
  void OnItemAdd(const ItemPtr&, int32_t) override {}
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override {}
  void OnItemDel(const ItemPtr&, int32_t) override {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBuyMoney>& b) {
    b.Field("lstTag", &UIForm::lstTag)
        .Field("picGold", &UIBuyMoney::picGold)
        .Field("picEnergy", &UIBuyMoney::picEnergy)
        .Field("txtDesc", &UIBuyMoney::txtDesc)
        .Field("txtLastCount", &UIBuyMoney::txtLastCount)
        .Field("txtGetNum", &UIBuyMoney::txtGetNum)
        .Field("txtCostYB", &UIBuyMoney::txtCostYB);
  }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  // The counter's limit at the role's VIP level and the purchases made; false without a role.
  bool _ReadCounter(int32_t& total, int32_t& made) const;

  FormKit::ShownSubscriptions mShown;
};
