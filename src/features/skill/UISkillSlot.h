#pragma once
// One slot of the chain editor: shows the skill put into an item field, or the field's
// opening level when empty, and flies the skill's icon in from (or back to) its list cell.
// A click sends "OnSelectSkillSlot" with the slot to its event object. Owned by its object;
// main thread.
#include <cstdint>
#include <memory>

#include "item/SkillItem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"
#include "ui/UIList.h"

class UIEffectObjSpawn;
namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class UISkillSlot : public UIListItem, public widgets::MessageReceiver {
 public:
  using SkillPtr = std::shared_ptr<SkillItem>;

  engine::Handle<engine::GameObject> goEvent;
  SkillPtr mSkItem;
  int32_t nSlotField = 0;
  engine::Handle<widgets::Sprite> picIcon;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Label> txtLv;
  engine::Handle<widgets::Label> txtOpenLvl;
  engine::Handle<engine::GameObject> goArrow;
  engine::Handle<widgets::Sprite> picIconRemove;
  engine::Handle<UIEffectObjSpawn> effEquiping;
  // The component that says where list icons are (an ItemSlotPositionProvider), if any.
  engine::Handle<engine::Component> mPosProvider;
  bool bSel = false;
  engine::Vector3 vIconOriPos;

  void ShowSkill(const SkillPtr& sk);
  void ShowNullSkill();
  void SkillInsert(const SkillPtr& skit);
  void SkillRemove();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillSlot>& b);

 protected:
  void Awake() override;

 private:
  void _RefreshOpenLvl();
  engine::Routine crPlayEffOnSlot();
  bool _ProviderPos(int64_t id, engine::Vector3& out) const;
};
