#pragma once
// The atlas detail form's card list: for every unlocked atlas the cards its groups need with
// what the player has (held and spent) against what they need, and the recycle panel that
// gathers the cards beyond every need and hands them back in one fusion request. Atlases are
// kept by number and looked up again. Main thread only.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Cfg/AtlasBase.pb.h"
#include "item/Item.h"
#include "item/ItemContainer.h"
#include "item/UIItemButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIDungeonAtlasDetail;

// One atlas's block of cards.
class UIDungeonAtlasPackageGroup : public UIListItem {
 public:
  int32_t heightPadding = 36;
  engine::Handle<widgets::Sprite> uiSpriteBG;
  engine::Handle<UIGrid> uiGridItems;
  engine::Handle<UIList> uilstItems;
  engine::Handle<widgets::Label> uilblAtlasName;
  // The atlas shown by number; 0 for none.
  int32_t atlasBelong2 = 0;

  void SetAtlasBelong2(const Config::AtlasBase::Item* it);
  std::vector<UIItemButton*> Cards() const;
  static void RegisterFields(engine::ComponentTypeBuilder<UIDungeonAtlasPackageGroup>& b);
};

// The recycle panel.
class UIDungeonCardRecycle : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t EVENT_ITEM_FUSE = 200212;
  static constexpr int32_t kTxtWait = 370;

  engine::Handle<UIGrid> uiGridRanks;
  engine::Handle<UIList> uilstRanks;
  std::vector<ItemPtr> lstItemRecy;

  void ShowItems(std::vector<ItemPtr> items);
  void OnBtnConfirm();
  void OnBtnCancel();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIDungeonCardRecycle>& b);
};

class UIDungeonCardList : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t ITEM_JINGPO = 201001;
  static constexpr int32_t kTxtNothing = 369;

  engine::Handle<UIDungeonAtlasDetail> mParent;
  engine::Handle<widgets::Label> txtUnlockProgress;
  engine::Handle<UIItemButton> btnJB;
  engine::Handle<UIList> uilstPackage;
  engine::Handle<UIWidgetRepositioner> uiszPackage;
  engine::Handle<UIDungeonCardRecycle> plRecycle;

  void ShowAtlasPackageInfo(const Config::AtlasBase::Item* atconf);
  void CheckRecycleBatch();
  void OnBtnRecycleBatch();
  void OnClickOnKeyHuaHunCloseBtn();
  // The cards beyond what all groups of their unlocked atlas need, each with its surplus.
  static std::vector<ItemPtr> Surplus();
  std::vector<UIDungeonAtlasPackageGroup*> Blocks() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIDungeonCardList>& b);

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  bool _RecycleOpen() const;
  void _OpenRecycle(std::vector<ItemPtr> items);
};
