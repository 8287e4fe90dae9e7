#pragma once
// The artifact level-up result tip: the artifact as it was and one level higher side by
// side (UIArtifactUpItem cells) over the old and new attribute values. Main thread.
#include <string_view>

#include "item/Item.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIArtifactUpItem : public UIListItem {
 public:
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Sprite> picIcon;

  // Name, " +level" above level 0, and the row's icon.
  void ShowItem(const ItemPtr& item);
  static void RegisterFields(engine::ComponentTypeBuilder<UIArtifactUpItem>& b) {
    b.Field("txtName", &UIArtifactUpItem::txtName).Field("picIcon", &UIArtifactUpItem::picIcon);
  }
};

class UIArtifactUpStarTip : public engine::Component, public widgets::MessageReceiver {
 public:
  ItemPtr mItem;
  engine::Handle<UIArtifactUpItem> btnItemOld, btnItemNew;
  engine::Handle<UIList> uilstAttr;
  engine::Handle<UIGrid> grAttr;

  // Fills the tip with the artifact before its level-up; hides it when no next level exists.
  void ShowDetail(const ItemPtr& item);
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIArtifactUpStarTip>& b) {
    b.Field("btnItemOld", &UIArtifactUpStarTip::btnItemOld)
        .Field("btnItemNew", &UIArtifactUpStarTip::btnItemNew)
        .Field("uilstAttr", &UIArtifactUpStarTip::uilstAttr)
        .Field("grAttr", &UIArtifactUpStarTip::grAttr);
  }
};

// One quest of an artifact's unlock chain: goal, progress, done mark and the not-done label.
class UIArtifactQuestItem : public UIListItem {
 public:
  engine::Handle<widgets::Sprite> statusIcon;
  engine::Handle<widgets::Label> questString, myValue, unGet;

  static void RegisterFields(engine::ComponentTypeBuilder<UIArtifactQuestItem>& b) {
    b.Field("statusIcon", &UIArtifactQuestItem::statusIcon)
        .Field("questString", &UIArtifactQuestItem::questString)
        .Field("myValue", &UIArtifactQuestItem::myValue)
        .Field("unGet", &UIArtifactQuestItem::unGet);
  }
};
