#pragma once
// The reward tip: a text over a row of item cells, with an optional rule button, a rank panel
// and a count-down. Two variants, each one object under "Anchor_Center_Up" made on first use
// and living with its scene: the normal one (bundle file "UIMessageTipReward.bytes") and the
// world boss's ("UIMessageTipBossReward.bytes"). Not a form. Headless, a shown tip is its
// "tip:" info line. Main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "item/Item.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

class UICountDown;
class UIItemButton;
class UIList;
class UIWidgetRepositioner;
namespace widgets {
class Button;
class Label;
}  // namespace widgets

class UIMessageTipReward : public engine::Component, public widgets::MessageReceiver {
 public:
  // The count-down argument that means no count-down.
  static constexpr int32_t kNoCountDown = -1000000;

  engine::Handle<widgets::Label> txtContent;
  engine::Handle<widgets::Label> txtTitle;
  std::string mPrefsTip;
  engine::Handle<UIWidgetRepositioner> ur;
  engine::Handle<UIList> uilst;
  engine::Handle<widgets::Button> btnRank;
  engine::Handle<engine::GameObject> plRank;
  engine::Handle<widgets::Button> BtnRule;
  engine::Handle<widgets::Label> textReward;
  engine::Handle<engine::GameObject> plTime;
  engine::Handle<UICountDown> cd;
  engine::Handle<engine::GameObject> playDescPanel;

  static UIMessageTipReward* Cur() { return mInstance.Get(); }
  static UIMessageTipReward* CurWorldBoss() { return mInstanceWorldBoss.Get(); }

  static void ShowMessageTip(const std::string& tip, const std::vector<ItemPtr>& listitem, bool withRule,
                             int32_t cdTime);
  // The buttons stay as they are; `withRule` is not used.
  static void ShowMessageTipWorldBoss(const std::string& tip, const std::vector<ItemPtr>& listitem, bool withRule,
                                      int32_t cdTime);

  void OnPressItem(UIItemButton* btn);
  void ShowRank();
  void CloseRank();
  void ShowDescPanel();
  void HideDescPanel();
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIMessageTipReward>& b);

 protected:
  void OnDestroy() override;

 private:
  static UIMessageTipReward* _MakeSure(engine::Handle<UIMessageTipReward>& inst, const char* asset);
  void _ShowMessageTip(const std::string& tip, const std::vector<ItemPtr>& items, int32_t cdTime);
  static inline engine::Handle<UIMessageTipReward> mInstance;
  static inline engine::Handle<UIMessageTipReward> mInstanceWorldBoss;
};
