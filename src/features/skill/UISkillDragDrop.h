#pragma once
// A skill drag item: after the toolkit's own release it finds the chain slot under the drop
// (on the surface or one of its parents) and tells its event object by name; the skill form
// arms the dragged skill into that slot's field at once. Owned by its object; main thread.
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/DragDropItem.h"

class UISkillSlot;

class UISkillDragDrop : public widgets::DragDropItem {
 public:
  engine::Handle<engine::GameObject> goEvent;
  std::string sEvent;
  engine::Handle<engine::GameObject> goDragFrom;

  // The slot under the last drop, or null.
  UISkillSlot* mDragTarget() const;

  static void RegisterFields(engine::ComponentTypeBuilder<UISkillDragDrop>& b) {
    b.Field("goEvent", &UISkillDragDrop::goEvent).Field("sEvent", &UISkillDragDrop::sEvent).Field("goDragFrom", &UISkillDragDrop::goDragFrom);
  }

 protected:
  void OnDragDropRelease(engine::GameObject* surface) override;

 private:
  engine::Handle<UISkillSlot> mTarget;
};
