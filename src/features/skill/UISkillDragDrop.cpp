/*
 * Settles the slot under a finished drag before reporting it, so the receiver of sEvent can read
 * mDragTarget straight away.
 */
#include "features/skill/UISkillDragDrop.h"

#include "features/skill/UISkillSlot.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Message.h"

UISkillSlot* UISkillDragDrop::mDragTarget() const { return mTarget.Get(); }

void UISkillDragDrop::OnDragDropRelease(engine::GameObject* surface) {
  widgets::DragDropItem::OnDragDropRelease(surface);
  // Cleared first, so a drop outside a slot still sends the event, with a null target.
  mTarget = {};
  for (engine::Transform* t = surface ? surface->transform() : nullptr; t; t = t->parent())
    if (UISkillSlot* slot = t->gameObject()->GetComponent<UISkillSlot>()) {
      mTarget = engine::Handle<UISkillSlot>(slot);
      break;
    }
  if (engine::GameObject* go = goEvent.Get()) widgets::SendMessage(go, sEvent, static_cast<engine::Component*>(this));
}
