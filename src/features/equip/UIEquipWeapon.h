#pragma once
// The full-screen weapon form: the worn weapon by name and as a model the player turns, the
// two worn add-ons with their locks and awakening stars, the bag's weapons and add-ons (rank
// order, wear and inherit tags), the material row and the fight-soul fragments; it opens the
// development form, the strengthen panels and the recycle panel. It refreshes from the bag,
// the worn list and the operation answers. Widgets by handle. Main thread.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "features/equip/UIEquipWeaponRecycle.h"
#include "features/equip/UIEquipWeaponStr.h"
#include "features/equip/UIEquipWeaponStrEx.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "item/EquipmentList.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "item/UIItemButton.h"
#include "item/WeaponItem.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWidgetRepositioner.h"

class UIEquipWeapon : public UIForm,
                      public EquipmentList::Listener,
                      public ItemPackage::Listener,
                      public ItemOPNotifier::Listener,
                      public widgets::MessageReceiver {
 public:
  static constexpr int32_t kFieldWeapon = 1, kFieldFightSoul = 35, kFieldDefence = 36;
  static constexpr int32_t kSubclassWeapon = 1, kSubclassFragment = 286;
  static constexpr int32_t kEventWeaponInherit = 203009, kEventItemFuse = 200212;
  static constexpr int32_t kCounterExtraOpen = 520015;
  static constexpr const char* kWeaponAnimController = "Object/GUI/UIAnimation/WeaponUI";

  // The shown weapon form, by handle; empty while it is hidden.
  static inline engine::Handle<UIEquipWeapon> _instance;
  int32_t arMtrlIdx[3] = {202001, 202002, 202003};
  engine::Vector3 vDefaultCamOffset{0, 0, -19.56f};
  engine::Vector3 v103CamOffset{-0.69f, 0, -8.52f};
  int32_t nMinItemBtn = 25;
  float fLastRoleRotate = 90;
  std::shared_ptr<WeaponItem> mEquippedWeapon;
  engine::Handle<engine::GameObject> goWeaponModel;

  engine::Handle<UIList> uilstPackItem;
  engine::Handle<UIGrid> grPackItem;
  engine::Handle<widgets::ScrollView> svPackItem;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<UIList> uilstMtrl;
  engine::Handle<UIGrid> grMtrl;
  engine::Handle<engine::GameObject> plViewRules;
  engine::Handle<engine::GameObject> trWeaponModelRoot;
  engine::Handle<engine::Camera> mMiniSceneCam;
  engine::Handle<UIEquipWeaponStr> plStr;
  engine::Handle<UIEquipWeaponStrEx> plStrEx;
  engine::Handle<UIEquipWeaponRecycle> plRecycle;
  engine::Handle<UIItemButton> btnFightSoul, btnInDefence;
  engine::Handle<widgets::Sprite> picFightSoulLock, picInDefenceLock;
  engine::Handle<widgets::Label> txtFightSoulOpenLvl, txtInDefenceOpenLvl;
  engine::Handle<UIEffectObjSpawn> effFightSoulLv10, effInDefenceLv10;
  engine::Handle<UIGrid> m_fightSoulGrid, m_defenceGrid;
  engine::Handle<UIList> m_fightSOulList, m_defenceList;
  engine::Handle<engine::GameObject> goNotifDevelop, m_NotifyDefence, m_NotifyFightSoul, m_NotifyMtr;
  engine::Handle<UIToggleGroup> m_TgAll;
  engine::Handle<widgets::Toggle> m_cbWeapon, m_cbWeaponMtr;
  engine::Handle<UIList> m_ListMtr;
  engine::Handle<UIGrid> m_GridMtr;
  engine::Handle<widgets::ScrollView> m_ScrollView;

  // The bag's weapons, fight souls and defences, each group in rank order.
  static std::vector<ItemPtr> SortedPackItems();
  static bool _CompareRank(const Item& a, const Item& b);
  // The tag of a bag cell: wear (619), inherit (620) or add-on wear (621), else empty.
  static std::string RecommendTag(const Item& it);
  // An add-on's awakening level: the first type-10001 dimension of its record, else 0.
  static int32_t AwakenLevel(const Item& it);

  void OnClose();
  void OnBtnStrLvl();
  void showUIStrlvl();
  void OnBtnStrExtra();
  // The recycle button: opens the recycle panel with its rank rows.
  void OnBtnShowRecycle();
  void OnBtnFuse();
  void OnBtnCurWeapon();
  void OnBtnFightSoulLock();
  void OnBtnInDefenceLock();
  void OnBtnViewRules();
  void OnBtnHideRules();
  void InvokeViewItem(UIItemButton* btn);
  void InvokeViewLeftItem();
  void InvokeViewRightItem();
  void OnViewItem(UIItemButton* btn);
  void OnSelectTab(widgets::Toggle* tg);
  void OnWeaponDrag(engine::Vector2 voffset);
  void InvokeUIStrLvl(const ItemPtr& it);

  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;
  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& itnew, int32_t oper) override;
  void OnItemDel(const ItemPtr& it, int32_t oper) override;
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
  void OnItemCombine(const Msg::CombineItem::Res& res) override;
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnGainItemList(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipWeapon>& b);

 protected:
  engine::Routine crHide() override;
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  void _ReadWornWeapon();
  void _RefreshPackItems();
  void _RefreshMtrlItem();
  void _RefreshEquippedWeapon();
  void _RefreshAddOnEquip();
  void _RefreshAddOn(int32_t field, int32_t lockText, UIItemButton* btn, widgets::Sprite* lock, widgets::Label* openLvl,
                     UIEffectObjSpawn* eff, UIList* stars, UIGrid* starGrid);
  void _RefreshNotif();
  void _RefreshMtrItem();
  void _SelectBagTabSilently();
  void _DestroyWeaponModel();
  FormKit::ShownSubscriptions mShown;
};
