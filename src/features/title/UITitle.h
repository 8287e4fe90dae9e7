#pragma once
// The title forms: the title form (overview of the role with its shown title, attribute
// totals and combat value; three tabs of title kinds), its detail panel (the kind's list, the
// selected title's tip and the button that shows an owned title or leads to where a missing
// one is earned) and one row of that list. Rows are shared title rows; the shown form and
// panel are held by handle. Opened by the hub from the bundle "UITitle"; main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "actor/MainRoleNotifier.h"
#include "actor/PlayerMainForGUI.h"
#include "fx/ui/UI3DMiniScene.h"
#include "item/EquipmentList.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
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

class Player;

class UITitleDetailItem : public UIListItem {
 public:
  engine::Handle<widgets::Sprite> titleIcon, titleStatus;
  engine::Handle<engine::GameObject> titleNoHave;
  engine::Handle<widgets::Label> titleName;
  ItemProMgr::Row _item;

  void ShowItem(const ItemProMgr::Row& row);
  // The animated icon of a kind-4203 row dropped, and loaded again when `show`.
  void TitlteCIsShow(bool show);
  static void RegisterFields(engine::ComponentTypeBuilder<UITitleDetailItem>& b);
};

class UITitleDetail : public UIForm, public widgets::MessageReceiver {
 public:
  engine::Handle<UIList> uilst;
  engine::Handle<UIGrid> gr;
  engine::Handle<widgets::ScrollView> svMyView;
  std::vector<ItemProMgr::Row> m_listItem;
  engine::Handle<widgets::Label> myFightLabelOfSub, haveCountLabel, attr, desc, FightLabel, buttonStatus;
  engine::Handle<engine::GameObject> GoTitleTip, haveLabel;
  engine::Handle<widgets::Button> btn;
  ItemPtr curTitleItem;
  ItemProMgr::Row itemConf;
  static inline engine::Handle<UITitleDetail> instance_;

  void showDetail(const std::vector<ItemProMgr::Row>& rows, int32_t kind);
  static void showTip(const ItemProMgr::Row& row);
  std::string getTitleStatusStr(const ItemProMgr::Row& row) const;
  void OnActivate(widgets::Toggle* toggle);
  void ReqTitle();
  // At most three animated icons: the rows from the first one in view.
  void RefreshAnimatedIcons();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITitleDetail>& b);

 protected:
  void _OnAwake() override;
  void Update() override;

 private:
  void _ShowTip(const ItemProMgr::Row& row);
};

class UITitle : public UIForm,
                public EquipmentList::Listener,
                public ItemPackage::Listener,
                public MainRoleNotifier::Listener,
                public widgets::MessageReceiver {
 public:
  static constexpr const char* titleTotal = "titleTotal";
  static constexpr const char* titleA = "titleA";
  static constexpr const char* titleB = "titleB";
  static constexpr const char* titleC = "titleC";
  static inline engine::Handle<UITitle> _instance;

  engine::Handle<widgets::Toggle> tgTotal, tgTitleB, tgTitleC;
  engine::Handle<UIToggleGroup> tggTabs;
  engine::Handle<engine::GameObject> GoTotal, GoDetail, GoFragrance;
  engine::Handle<widgets::Label> txtFragrance, txtName, txtAttr, fightValueLabel;
  engine::Handle<widgets::Sprite> titleIcon;
  // The mini scene's "RoleRoot", carrying the model.
  engine::Handle<engine::GameObject> trPlayerModel;
  float fLastRoleRotate = 90;

  UITitle();
  ~UITitle() override;
  void displayMainRole();
  void showDetail(int32_t kind);
  void OnSelTab(widgets::Toggle* tab);
  void OnClose();
  void OnBack() { OnClose(); }
  PlayerMainForGUI* mPlayerDisplay() const { return mDisplay.Get(); }

  void OnEquipUpdate(const ItemPtr&, const ItemPtr&) override { _Refresh(); }
  void OnItemAdd(const ItemPtr&, int32_t) override { _Refresh(); }
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override { _Refresh(); }
  void OnItemDel(const ItemPtr&, int32_t) override { _Refresh(); }
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
  void OnCounterUpdate(const Def::Counter*, const Def::Counter&) override { _Refresh(); }

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITitle>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  engine::Routine crShow();
  void _Refresh();
  void _ReleaseModel();
  void _ShowTotal();

  std::unique_ptr<Player> mTargetPlayer;
  engine::Handle<PlayerMainForGUI> mDisplay;
  engine::Handle<UI3DMiniScene> mMiniScene;
  FormKit::ShownSubscriptions mShown;
};
