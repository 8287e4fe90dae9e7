#pragma once
// The skill form's first panel: filter tabs over the catalogue of the role's class, a grid of
// skill cells (usable skills first), the detail panel of the selected skill, the editor
// button's dot and lock. Remembers the last selected skill for the process. Main thread.
#include <cstdint>
#include <memory>

#include "item/SkillItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/Widget.h"
#include "ui/UIWidgetRepositioner.h"

class UISkill;
class UISkillBtn;
class UIList;
class UIToggleGroup;
namespace widgets {
class ScrollView;
class Sprite;
}  // namespace widgets

class UISkillListPanel : public engine::Component, public widgets::MessageReceiver {
 public:
  using SkillPtr = std::shared_ptr<SkillItem>;

  engine::Handle<UISkill> mOwner;
  engine::Handle<UIToggleGroup> tggSkType;
  engine::Handle<widgets::Toggle> tgSkTypeCombo, tgSkTypeCombo1, tgSkTypeCombo2, tgSkTypeCombo3;
  engine::Handle<UIList> uilstSkillBtns;
  engine::Handle<UIGrid> grSkillBtns;
  engine::Handle<widgets::ScrollView> svSkillScroll;
  engine::Handle<engine::GameObject> btnEditSkAndPreview;
  engine::Handle<widgets::Sprite> picEditSkLock;
  engine::Handle<engine::GameObject> picNotifyEditSk;
  // The detail panel's object; what it shows is kept in mShownSkill / mShownRow.
  engine::Handle<engine::GameObject> plSkillPop;
  engine::Handle<engine::GameObject> goDetailPanel;
  engine::Handle<engine::GameObject> goBtnChangePanel;
  engine::Handle<engine::GameObject> goSelSk;
  static inline int32_t nLastSelSkillIdx = 0;

  int eFilter() const;
  void InitShow();
  void OnHide();
  void OnSkillChange(const SkillPtr& pskold, const SkillPtr& psk);
  void OnSelectSkillBtn(UISkillBtn* btn);
  void OnSelSkillType();
  const SkillPtr& ShownSkill() const { return mShownSkill; }

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillListPanel>& b);

 protected:
  void OnEnable() override;

 private:
  void _RefreshSkillItems();
  void _RefreshNotifyPic();
  void _ShowInDetail(UISkillBtn* cell);

  SkillPtr mShownSkill;
  std::shared_ptr<const Config::ItemBase::Item> mShownRow;
};
