#pragma once
// The card atlas list form: one entry per atlas of table 906 with its artwork, name and
// activated groups, locked until its stage counter is set; an unlocked entry opens the atlas's
// detail form, a locked one the unlock conditions. Template "UIDungeon", opened by the hub;
// entries keep copies of their rows. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Cfg/AtlasBase.pb.h"
#include "actor/MainRoleNotifier.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/TextureWidget.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIDungeonAtlasItem : public UIListItem, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> goEvent;
  std::string sEvent = "ClickEvent";
  engine::Handle<engine::GameObject> goLock;
  engine::Handle<widgets::TextureWidget> uiTextureBG;
  engine::Handle<widgets::Label> lblTitle, lblNum;
  std::string sFormatTxt = "[00FF60]{0}[-]/{1}";
  engine::Handle<widgets::Animator> itemAnim;
  bool BUnLocked = false;
  // A copy: the entry outlives a redelivery of the table.
  std::optional<Config::AtlasBase::Item> CurItem;

  void ShowItemContent(const Config::AtlasBase::Item* it);
  void _CHeckItemLockStatus();
  void OnClick();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIDungeonAtlasItem>& b);
};

class UIDungeon : public UIForm, public widgets::MessageReceiver, public MainRoleNotifier::Listener {
 public:
  static constexpr int32_t ITEM_ATLAS_TICKET = 203028;

  engine::Handle<UIGrid> grLevel;
  engine::Handle<UIList> uilstLevel;
  engine::Handle<engine::GameObject> goMessage, goDesc;
  engine::Handle<widgets::Label> lblTime, txtOpenCondition, txtMessageTitle;
  engine::Handle<engine::GameObject> trBtnTicket;

  void OnClose();
  void OnShowDesc();
  void OnHideDesc();
  void OnClickMessageBtnOK();
  void OnClickDungeonItemButton(UIDungeonAtlasItem* btn);
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  std::vector<UIDungeonAtlasItem*> ShownItems() const;
  // The time label's text number for an hour of the server's day.
  static int32_t RecoverTimeText(int32_t hour);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIDungeon>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  engine::Routine crHide() override;

 private:
  void _InitDungeonItems();
  void _ShowRecoverTime();
  void _ShowLeftTickets();
  engine::Routine _crPlayItems();

  FormKit::ShownSubscriptions mShown;
};
