#pragma once
// The escort's cart choice: three carts to pick or a random one, paid in diamonds and started
// by using the cart item that the purchase brings. Template "UITransportSelect" of the escort
// bundle, held by the escort lobby's hub. Only a received cart of the awaited kind ends a wait,
// and every wait gives up after kWaitSeconds. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "Cfg/ItemMall.pb.h"
#include "features/quest/RoleQuestMgr.h"
#include "item/ItemPackage.h"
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

using CartRow = Config::ItemMall::Item;

class UITransportSelectItem : public UIListItem {
 public:
  engine::Handle<UIList> uilstProfit;
  engine::Handle<UIGrid> grProfit;
  engine::Handle<widgets::Label> txtCost, txtName;
  engine::Handle<widgets::Sprite> picIcon, picSelectStatus;
  // A copy: a new mall table leaves it as it was shown.
  std::optional<CartRow> CurItem;

  void ShowItem(const CartRow& cart, int32_t nPos);
  // The load of a cart: one cell per row of its item group, the row's fixed item and top count.
  static void ShowProfit(UIList* list, UIGrid* grid, int32_t nGroup);
  static void RegisterFields(engine::ComponentTypeBuilder<UITransportSelectItem>& b);
};

class UITransportSelect : public UIForm,
                          public widgets::MessageReceiver,
                          public RoleQuestMgr::Listener,
                          public ItemPackage::Listener {
 public:
  static constexpr int32_t EVENT_MALL_BUY = 103102, EVENT_ITEM_USE = 200103, EVENT_ITEM_DEL = 200102;
  static constexpr float kWaitSeconds = 10.0f;        // a purchase not answered by then is given up
  static constexpr float kPreviewStepMax = 0.32f;     // the preview's redraw never waits longer
  static constexpr int32_t kTextGiveUp = 9460;        // the cart did not come

  // The rows of the main shop (assigned by the wiring; none unassigned).
  static inline std::function<std::vector<CartRow>()> fnMainShopItems;

  engine::Handle<widgets::ScrollView> svMyJournal, svProfit;
  engine::Handle<UIGrid> grJournal, grProfit;
  engine::Handle<UIList> uilstJournal, uilstProfit;
  engine::Handle<widgets::Label> txtRemainTimes, txtCost, txtPlRemainTimes, txtName, txtPlCost;
  engine::Handle<widgets::Sprite> picIcon;
  engine::Handle<engine::GameObject> plRandom, effCur;

  std::vector<CartRow> shopItems;
  std::optional<CartRow> CurSelectItem;
  // The id of the cart item received while a purchase waits; 0 for none.
  int64_t _RandomSelectItem = 0;

  void ShowSelect();
  void OnSelTab(engine::Component* toggle);
  void OnBuy();
  void OnRandomBuy();
  void OnUse();
  void HidePanel();
  void OnClose();
  // The cart shown in the random panel: its position (1 or 2 while the preview runs), 0 none.
  int32_t nPreviewPos = 0;
  bool IsWaiting() const { return mWait != Wait::none; }
  std::vector<UITransportSelectItem*> ShownItems() const;

  void OnQuestChanged() override;
  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override {}
  void OnItemDel(const ItemPtr&, int32_t) override {}
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITransportSelect>& b);
  // The escort mall's carts for a section level, in table order, the last four kept.
  static std::vector<CartRow> CartsFor(const std::vector<CartRow>& rows, int32_t nSectionLevel);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Wait { none, buy, preview };
  bool _EnoughDiamonds() const;
  bool _CheckEscortState();
  void _SendBuy(const CartRow& cart);
  void _SendItemOper(const Item& it, int32_t oper);
  void _DeletePackage();
  void _ShowRandomBuy();
  void _ShowCartInPanel(const CartRow& cart, int32_t nPos);
  void _ConfirmRandomBuy();
  void _StartWait(Wait w, std::set<int32_t> idxs);
  void _StopWait();
  void _ShowRemain();

  Wait mWait = Wait::none;
  std::set<int32_t> setAwaited;  // the cart items a wait takes
  float fWaited = 0, fStep = 0, fNextPreview = 0;
  FormKit::ShownSubscriptions mShown;
};
