#pragma once
// The HUD's row of gained-item icons: gains are cut into batches of at most 5, shown one
// batch after another, the icons popping in 0.07 s apart and the batch staying
// min(0.3 x count + 1, 3) s after its last icon; a list handed in while a batch shows only
// waits. UIHUDGainIconNode is one icon cell of the row. On the HUD object; times are scaled
// game time; main thread.
#include <deque>
#include <vector>

#include "item/ItemDef.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"
#include "ui/UIList.h"

namespace widgets {
class Animator;
class Label;
class Sprite;
}  // namespace widgets

class UIHUDGainIconNode : public UIListItem, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Sprite> picIcon;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Label> txtNum;

  // An index without an item row shows no icon and no name, but the count.
  void ShowItem(int32_t idx, int32_t num);
  // The cell animation's sound event.
  void OnAnmSound();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIHUDGainIconNode>& b);
};

class UIHUDGainIcon : public engine::Component {
 public:
  static constexpr size_t kBatchSize = 5;

  struct ItemBatch {
    float fTotalTime = 3;
    std::vector<ItemIdxNumPair> lstItem;
  };

  engine::Handle<UIList> uilstIcons;
  engine::Handle<widgets::Animator> ant;
  float fSpaceX = 200;
  bool bIsShowing = false;
  std::deque<ItemBatch> qBatches;

  void ShowGainList(const std::vector<ItemIdxNumPair>& lst);

  static void RegisterFields(engine::ComponentTypeBuilder<UIHUDGainIcon>& b);

 protected:
  void Awake() override;

 private:
  engine::Routine crShowOneBatch();
  void _SetRowActive(bool on);
};
