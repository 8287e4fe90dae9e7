/*
 * Fills one row of the role list in one of two forms, an existing role or the slot for a new one.
 * ShowRole and ShowCreateRole both store what the row stands for in mRolePub and roleNumber,
 * switch the two root objects against each other, and finish by placing the row through _Shift.
 */
#include "login/UILoginSelRoleContent.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

void UILoginSelRoleContent::RegisterFields(engine::ComponentTypeBuilder<UILoginSelRoleContent>& b) {
  b.Field("txtName", &UILoginSelRoleContent::txtName)
      .Field("txtName2", &UILoginSelRoleContent::txtName2)
      .Field("txtLv", &UILoginSelRoleContent::txtLv)
      .Field("txtLv2", &UILoginSelRoleContent::txtLv2)
      .Field("picFace", &UILoginSelRoleContent::picFace)
      .Field("picFace2", &UILoginSelRoleContent::picFace2)
      .Field("goRoleRoot", &UILoginSelRoleContent::goRoleRoot)
      .Field("goCreateRole", &UILoginSelRoleContent::goCreateRole)
      .Field("trMove", &UILoginSelRoleContent::trMove);
}

void UILoginSelRoleContent::ShowRole(const std::optional<Def::Role>& role, int32_t n) {
  mRolePub = role;
  roleNumber = n;
  // Must come before the lines below, which read the role without a further check.
  if (!role) {
    gameObject()->SetActive(false);
    _Shift(n);
    return;
  }
  for (const auto* l : {&txtName, &txtName2})
    if (widgets::Label* lb = l->Get()) lb->SetText(role->name());
  // The portraits are set only as a pair. Class 101 gives the sprites "Role101" and "Role101d".
  if (picFace && picFace2) {
    picFace->gameObject()->SetActive(true);
    picFace2->gameObject()->SetActive(true);
    picFace->SetSpriteName("Role" + std::to_string(role->cls()));
    picFace2->SetSpriteName("Role" + std::to_string(role->cls()) + "d");
  }
  for (const auto* l : {&txtLv, &txtLv2})
    if (widgets::Label* lb = l->Get()) lb->SetText(std::to_string(role->lvl()));
  if (engine::GameObject* go = goCreateRole.Get()) go->SetActive(false);
  if (engine::GameObject* go = goRoleRoot.Get()) go->SetActive(true);
  _Shift(n);
}

void UILoginSelRoleContent::ShowCreateRole(int32_t n) {
  // An empty mRolePub keeps an earlier role from being read off a row that now offers creation.
  mRolePub.reset();
  roleNumber = n;
  if (engine::GameObject* go = goCreateRole.Get()) go->SetActive(true);
  if (engine::GameObject* go = goRoleRoot.Get()) go->SetActive(false);
  _Shift(n);
}

// Positions 1, 3 and 5 move to x 83; even positions stay where they are.
void UILoginSelRoleContent::_Shift(int32_t n) {
  if (n % 2 == 1 && trMove) trMove->SetLocalPosition({83, 0, 0});
}
