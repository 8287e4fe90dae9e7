#pragma once
// The slots of the material picker: item cells that fly their icon in from the candidate that
// offered the item and out back to it. ItemSlotPositionProvider tells where an item's icon is;
// a slot keeps its provider by handle, so a provider that is gone reads as none.
// UIItemSlotAndEffect is the slot kind placed where the slot carries an effect. Owned by their
// objects; main thread.
#include <cstdint>

#include "item/UIItemButton.h"
#include "platform/engine/Math.h"

class ItemSlotPositionProvider {
 public:
  virtual ~ItemSlotPositionProvider() = default;
  // The world position of the icon that shows the item with that id.
  virtual engine::Vector3 GetItemIconPosGlobal(int64_t content) = 0;
};

class UIItemSlot : public UIItemButton {
 public:
  static constexpr float kFlySeconds = 0.2f;
  static constexpr float kFaintAlpha = 0.01f;

  engine::Handle<widgets::Sprite> picSelect;      // kept for the forms
  engine::Handle<widgets::Sprite> picIconRemove;  // the leaving icon
  engine::Handle<engine::Component> mPosProvider;  // a component that is an ItemSlotPositionProvider
  engine::Vector3 vIconOriPos;

  // Shows the item with the incoming flight; nothing for none.
  void InsertItem(const ItemPtr& itm);
  // Empties the slot with the leaving flight; nothing when empty.
  void RemoveItem();

  static void RegisterFields(engine::ComponentTypeBuilder<UIItemSlot>& b) { AddSlotFields(b); }
  template <class T>
  static void AddSlotFields(engine::ComponentTypeBuilder<T>& b) {
    AddFields(b);
    b.Field("picSelect", &UIItemSlot::picSelect).Field("picIconRemove", &UIItemSlot::picIconRemove);
  }

 protected:
  // Takes the place of the cell's own creation step: a slot measures no star width.
  void Awake() override;

 private:
  ItemSlotPositionProvider* _Provider() const;
};

class UIItemSlotAndEffect : public UIItemSlot {
 public:
  static void RegisterFields(engine::ComponentTypeBuilder<UIItemSlotAndEffect>& b) { AddSlotFields(b); }
};
