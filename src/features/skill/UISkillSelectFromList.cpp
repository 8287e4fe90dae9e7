/*
 * Fills a popup with one cell per offered skill, moves it beside the control that opened it and
 * arms the picked skill through the owning form. ShowSkills records the destination field and
 * makes this object the cells' event target, so a click comes back through ReceiveMessage to
 * OnSelectSkillBtn, which uses that field and hides the popup.
 */
#include "features/skill/UISkillSelectFromList.h"

#include "actor/PlayerManager.h"
#include "features/skill/UISkill.h"
#include "features/skill/UISkillBtn.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/WidgetBounds.h"
#include "ui/UIList.h"

void UISkillSelectFromList::ShowSkills(const std::vector<SkillPtr>& lstItems, const SkillPtr& curItem,
                                       int32_t nDestField, engine::Transform* trInvoker) {
  if (!PlayerManager::CurMainRole()) return;
  nSkillField = nDestField;
  mCurSkill = curItem;
  if (UIList* l = uilstSkillBtns.Get()) {
    l->Duplicate(static_cast<int>(lstItems.size()));
    for (size_t i = 0; i < lstItems.size(); ++i)
      if (auto* btn = dynamic_cast<UISkillBtn*>(l->At(static_cast<int>(i)))) {
        btn->goEvent = gameObject();
        btn->ShowSkill(lstItems[i]);
        // Compared by pointer; a null entry is never marked, even when curItem is null too.
        btn->SelSelection(lstItems[i] && lstItems[i] == curItem);
      }
  }
  if (UIGrid* g = grSkillBtns.Get()) g->Reposition();
  _RepositionPanel(trInvoker);
}

void UISkillSelectFromList::_RepositionPanel(engine::Transform* trInvoker) {
  engine::Transform* me = transform();
  if (!trInvoker) return;
  // Measured in the parent's space, the same space as the localPosition changed below; bg is
  // measured in the panel's own space.
  const widgets::Bounds inv = widgets::RelativeWidgetBounds(me->parent(), trInvoker);
  widgets::Bounds bg;
  if (widgets::Sprite* pic = picBG.Get()) bg = widgets::RelativeWidgetBounds(me, pic->transform());
  engine::Vector3 p = me->localPosition();
  // Puts the background edge to edge with the invoker, on its right when its world x is negative,
  // otherwise on its left. At scale 1, inv.max().x = -200 and bg.min().x = -150 give p.x = -50, so
  // the background's left edge lands on -200.
  p.x = trInvoker->position().x < 0 ? inv.max().x - bg.min().x : inv.min().x - bg.max().x;
  me->SetLocalPosition(p);
}

void UISkillSelectFromList::OnSelectSkillBtn(UISkillBtn* skbtn) {
  if (!skbtn) return;
  if (UIList* l = uilstSkillBtns.Get())
    for (int i = 0; i < l->ActiveCount(); ++i)
      if (auto* btn = dynamic_cast<UISkillBtn*>(l->At(i))) btn->SelSelection(btn == skbtn);
  if (UISkill* owner = mOwner.Get()) owner->_ArmSkillIntoSlot(skbtn->mSkItem, nSkillField);
  OnClose();
}

bool UISkillSelectFromList::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // A payload of another type becomes null, which the handler ignores, yet the message still
  // counts as handled.
  if (name == "OnSelectSkillBtn") OnSelectSkillBtn(dynamic_cast<UISkillBtn*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  else if (name == "OnClose") OnClose();
  else if (name == "OnClickBG") OnClickBG();
  else return false;
  return true;
}

void UISkillSelectFromList::RegisterFields(engine::ComponentTypeBuilder<UISkillSelectFromList>& b) {
  b.Field("uilstSkillBtns", &UISkillSelectFromList::uilstSkillBtns)
      .Field("grSkillBtns", &UISkillSelectFromList::grSkillBtns)
      .Field("svSkillScroll", &UISkillSelectFromList::svSkillScroll)
      .Field("picBG", &UISkillSelectFromList::picBG);
}
