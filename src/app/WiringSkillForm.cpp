/*
 * Connects the skill form with its buttons, slots and panels by filling static hooks that take a
 * game object and look up the component wanted on it. Calls run both ways: panels reach the form,
 * its buttons and its slots, and the form reaches its detail, upgrade and preview parts. An object
 * that is null or lacks the component makes a hook do nothing or return a neutral value, so
 * callers get no error. The hooks keep no state, but they must be set before the form is used.
 */
#include "app/Wiring.h"

#include "battle/MiniBattle.h"
#include "features/skill/SkillPreviewMiniScene.h"
#include "features/skill/SkillViewParts.h"
#include "features/skill/UISkill.h"
#include "features/skill/UISkillBtn.h"
#include "features/skill/UISkillInfoDetail.h"
#include "features/skill/UISkillSlot.h"
#include "features/skill/UISkillSpecPanel.h"
#include "features/skill/UISkillUpgradeOP.h"
#include "platform/engine/GameObject.h"

namespace {
// A null object and an object without the component both come back as null, so the hooks need only
// one check. The two helpers below work the same way.
UISkillBtn* SkillFormBtnOf(engine::GameObject* go) { return go ? go->GetComponent<UISkillBtn>() : nullptr; }
UISkillSlot* SkillFormSlotOf(engine::GameObject* go) { return go ? go->GetComponent<UISkillSlot>() : nullptr; }
UISkill* SkillFormOf(engine::GameObject* go) { return go ? go->GetComponent<UISkill>() : nullptr; }
}  // namespace

// The skill form and the panels it hosts reach each other by their objects: the pops and
// editors call the form's buttons and slots, the form calls its detail, upgrade and preview.
void WireSkillForm() {
  SkillBtnSeam::fnShowSkill = [](engine::GameObject* go, const SkillBtnSeam::SkillPtr& sk) {
    if (UISkillBtn* b = SkillFormBtnOf(go)) b->ShowSkill(sk);
  };
  // The view is copied into a string for the label. A button may lack a name label, and then the
  // text is dropped.
  SkillBtnSeam::fnSetName = [](engine::GameObject* go, std::string_view s) {
    if (UISkillBtn* b = SkillFormBtnOf(go); b && b->txtName) b->txtName->SetText(std::string(s));
  };
  SkillBtnSeam::fnSetLv = [](engine::GameObject* go, std::string_view s) {
    if (UISkillBtn* b = SkillFormBtnOf(go); b && b->txtLv) b->txtLv->SetText(std::string(s));
  };
  // Without a button the answer is the zero vector, which a caller can't tell from a star that
  // really is at the origin.
  SkillBtnSeam::fnStarGPos = [](engine::GameObject* go, int32_t i) {
    UISkillBtn* b = SkillFormBtnOf(go);
    return b ? b->GetUIStarGPos(i) : engine::Vector3::Zero();
  };
  // Null means either that there is no button or that the button holds no skill.
  SkillBtnSeam::fnCellSkill = [](engine::GameObject* go) {
    UISkillBtn* b = SkillFormBtnOf(go);
    return b ? b->mSkItem : nullptr;
  };
  SkillBtnSeam::fnShowEquipStatus = [](engine::GameObject* go, int32_t chain) {
    if (UISkillBtn* b = SkillFormBtnOf(go)) b->ShowEquipStatus(chain);
  };
  SkillBtnSeam::fnSetSelected = [](engine::GameObject* go, bool sel) {
    if (UISkillBtn* b = SkillFormBtnOf(go)) b->SelSelection(sel);
  };
  // A null skill is a valid request here: it puts the slot into its empty display. The insert hook
  // below makes no such choice and passes the skill on as it is.
  SkillBtnSeam::fnSlotShow = [](engine::GameObject* go, const SkillBtnSeam::SkillPtr& sk) {
    UISkillSlot* s = SkillFormSlotOf(go);
    if (!s) return;
    if (sk) s->ShowSkill(sk);
    else s->ShowNullSkill();
  };
  SkillBtnSeam::fnSlotInsert = [](engine::GameObject* go, const SkillBtnSeam::SkillPtr& sk) {
    if (UISkillSlot* s = SkillFormSlotOf(go)) s->SkillInsert(sk);
  };
  SkillBtnSeam::fnSlotRemove = [](engine::GameObject* go) {
    if (UISkillSlot* s = SkillFormSlotOf(go)) s->SkillRemove();
  };
  SkillBtnSeam::fnSlotSetProvider = [](engine::GameObject* go, ItemSlotPositionProvider* p) {
    // The provider interface is cast across to the engine component behind it, because the slot
    // keeps a component handle. A null provider, or one that is not a component, leaves the handle
    // empty.
    if (UISkillSlot* s = SkillFormSlotOf(go)) s->mPosProvider = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(p));
  };

  UISkillInfoDetail::fnShowSkillUpgradeOP = [](engine::GameObject* form, const std::shared_ptr<SkillItem>& sk) {
    if (UISkill* f = SkillFormOf(form)) f->ShowSkillUpgradeOP(sk);
  };
  UISkillInfoDetail::fnPreviewSkill = [](engine::GameObject* form, int32_t idx) {
    if (UISkill* f = SkillFormOf(form)) f->OnBtnPreviewSkill(idx);
  };
  // The panel gets its own copy of the list, so changing it doesn't alter the form's. The empty
  // vector is spelled out because every return of the lambda must have the same type.
  UISkillSlotPanelBase::fnCatalogue = [](engine::GameObject* form, bool bUltra) {
    UISkill* f = SkillFormOf(form);
    if (!f) return std::vector<UISkillSlotPanelBase::ProRow>{};
    return bUltra ? f->lstUltraSkillPro : f->lstHelperSkillPro;
  };
  // The flag must be the one used for the catalogue: true is the ultra list, false the helper
  // list.
  UISkillSlotPanelBase::fnSaveDone = [](engine::GameObject* form, bool bUltra) {
    if (UISkill* f = SkillFormOf(form)) bUltra ? f->OnSaveUltraSkillDone() : f->OnSaveHelperSkillDone();
  };
  UISkillSlotPanelBase::fnSwitchToAllSkillTab = [](engine::GameObject* form) {
    if (UISkill* f = SkillFormOf(form)) f->SwitchToAllSkillTab();
  };

  // The form passes itself too, but the parameter is unnamed because the panel's object is enough
  // to find the component.
  UISkill::fnUpgradeOPShowFresh = [](engine::GameObject* pl, UISkill*, const std::shared_ptr<SkillItem>& sk) {
    if (auto* up = pl ? pl->GetComponent<UISkillUpgradeOP>() : nullptr) up->ShowFresh(sk);
  };
  UISkill::fnUpgradeOPSkChanged = [](engine::GameObject* pl, const std::shared_ptr<SkillItem>& before,
                                     const std::shared_ptr<SkillItem>& after) {
    if (auto* up = pl ? pl->GetComponent<UISkillUpgradeOP>() : nullptr) up->OnSkChanged(before, after);
  };
  // The skill item decides the view. When it is null the role doesn't have the skill, and the
  // detail is filled from the configuration row instead; otherwise the row is ignored.
  UISkill::fnInfoDetailShow = [](engine::GameObject* info, const std::shared_ptr<SkillItem>& sk, const UISkill::Row& row) {
    auto* d = info ? info->GetComponent<UISkillInfoDetail>() : nullptr;
    if (!d) return;
    if (sk) d->ShowSkill(sk);
    else d->ShowUngotSkill(row);
  };
  // The refresh runs the detail's own skill update handler, so no skill needs to be passed.
  UISkill::fnInfoDetailRefreshUI = [](engine::GameObject* info) {
    if (auto* d = info ? info->GetComponent<UISkillInfoDetail>() : nullptr) d->OnSkillUpdate();
  };
  // The preview plays in a mini battle of its own, made before the scene shows the skill; the
  // scene releases it when the skill has played out.
  UISkill::fnPreviewShowSkill = [](UI3DMiniScene* scene, int32_t idx) {
    // The scene's type is checked before the mini battle is made, so a null scene or one of
    // another kind returns false without leaving a battle behind. True means the preview was
    // started, not that it has finished.
    auto* preview = dynamic_cast<SkillPreviewMiniScene*>(scene);
    if (!preview) return false;
    MiniBattle::CreateInstance();
    preview->ShowSkill(idx);
    return true;
  };
}
