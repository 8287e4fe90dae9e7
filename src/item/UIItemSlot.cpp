/*
 * Flies a slot's icon between its resting place and the spot the provider reports, once on filling
 * and once on emptying. Both flights use the local position that Awake records, and the leaving
 * one runs on a second sprite, so the slot's own icon can take another item meanwhile.
 */
#include "item/UIItemSlot.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/UIUtils.h"

void UIItemSlot::Awake() {
  if (widgets::Sprite* s = picIconRemove.Get()) s->gameObject()->SetActive(false);
  if (widgets::Sprite* icon = picIcon.Get()) vIconOriPos = icon->transform()->localPosition();
}

ItemSlotPositionProvider* UIItemSlot::_Provider() const {
  return dynamic_cast<ItemSlotPositionProvider*>(mPosProvider.Get());
}

void UIItemSlot::InsertItem(const ItemPtr& itm) {
  if (!itm) return;
  ShowItemContent(itm);
  // Looked up only after the content is shown, so without a provider the item still appears, just
  // without its flight.
  ItemSlotPositionProvider* from = _Provider();
  widgets::Sprite* icon = picIcon.Get();
  if (!from || !icon) return;
  icon->transform()->SetPosition(from->GetItemIconPosGlobal(itm->src.id()));
  UIUtils::BeginTweenPosition(icon->gameObject(), kFlySeconds, vIconOriPos, false);
  icon->SetAlpha(kFaintAlpha);
  UIUtils::BeginTweenAlpha(icon->gameObject(), kFlySeconds, 1);
}

void UIItemSlot::RemoveItem() {
  if (!mItem) return;
  const int64_t id = mItem->src.id();
  ShowNullItem();
  widgets::Sprite* gone = picIconRemove.Get();
  if (!gone) return;
  if (widgets::Sprite* icon = picIcon.Get()) {
    gone->SetAtlas(icon->atlas());
    gone->SetSpriteName(icon->spriteName());
  }
  ItemSlotPositionProvider* to = _Provider();
  if (!to) return;
  gone->gameObject()->SetActive(true);
  gone->transform()->SetLocalPosition(vIconOriPos);
  // The provider answers in world space, while the tween's end is local like vIconOriPos.
  UIUtils::BeginTweenPosition(gone->gameObject(), kFlySeconds, transform()->InverseTransformPoint(to->GetItemIconPosGlobal(id)),
                              false);
  gone->SetAlpha(1);
  UIUtils::BeginTweenAlpha(gone->gameObject(), kFlySeconds, kFaintAlpha);
}
