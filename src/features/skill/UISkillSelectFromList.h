#pragma once
// A popup list of skills for one slot field, placed beside the control that opened it;
// picking a skill arms it into that field at once through the skill form. Owned by its
// object; main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "item/SkillItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Widget.h"
#include "ui/UIWidgetRepositioner.h"

class UISkill;
class UISkillBtn;
class UIList;
namespace widgets {
class ScrollView;
class Sprite;
}  // namespace widgets

class UISkillSelectFromList : public engine::Component, public widgets::MessageReceiver {
 public:
  using SkillPtr = std::shared_ptr<SkillItem>;

  engine::Handle<UISkill> mOwner;
  engine::Handle<UIList> uilstSkillBtns;
  engine::Handle<UIGrid> grSkillBtns;
  engine::Handle<widgets::ScrollView> svSkillScroll;
  engine::Handle<widgets::Sprite> picBG;
  int32_t nSkillField = 0;
  SkillPtr mCurSkill;

  void ShowSkills(const std::vector<SkillPtr>& lstItems, const SkillPtr& curItem, int32_t nDestField,
                  engine::Transform* trInvoker);
  void OnSelectSkillBtn(UISkillBtn* skbtn);
  void OnClose() { gameObject()->SetActive(false); }
  void OnClickBG() { OnClose(); }

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillSelectFromList>& b);

 private:
  void _RepositionPanel(engine::Transform* trInvoker);
};
