#pragma once
// The bag panel of the role view: tabs of item kinds over a scrolling grid of bag cells,
// padded with empty cells, and a mark while the bag holds equipment better than the worn
// piece. Its form forces a rebuild when it opens and calls RefreshItemList on every bag
// change; the panel then rebuilds once, on the next frame, however many changes came. It
// rebuilds at once when enabled; the first enable, inside the instantiation of its template,
// cannot clone cells yet, so that rebuild waits for the next frame (or the form's forced one).
// The equipment tab has no list of its own: it draws the last
// list again. Each rebuild is logged with what the cells show. Owned by its object; main thread.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "item/Item.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIList.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWidgetRepositioner.h"

class UIItemButton;

class UIPackage : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t gachaJarItemIdx = 301347;  // left out of the goods tab

  int nItemPerPage = 20;  // kept for the templates
  engine::Handle<UIGrid> grList;
  engine::Handle<UIList> uilstItems;
  engine::Handle<widgets::ScrollView> svItems;
  engine::Handle<UIToggleGroup> tggType;
  engine::Handle<widgets::Toggle> tgGoods, tgEquip, tgMtrl, tgSkill;
  std::optional<std::vector<ItemPtr>> lstItems;  // none before the first list
  engine::Handle<widgets::Sprite> picNotifyEquip;
  int nMinItemBtn = 16;
  bool bItemListDirty = false;

  void ShowItemList(bool bForceDo);
  void RefreshItemList() { bItemListDirty = true; }
  void OnSelectTab(widgets::Toggle* toggle);
  // The first shown cell whose item has that index, with its position; none and -1 without.
  UIItemButton* GetButtonByItemIdx(int32_t idx, int& ibtn) const;
  ItemPtr GetSelectItem() const { return nullptr; }
  static int SortItemByPos(const Item& a, const Item& b);
  static int SortItemByClass(const Item& a, const Item& b);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIPackage>& b);

 protected:
  void OnEnable() override;
  void Start() override { bStarted = true; }
  void Update() override;

 private:
  void _Rebuild();
  void _LogShown(const char* tab, int nCells) const;
  bool bStarted = false;
};
