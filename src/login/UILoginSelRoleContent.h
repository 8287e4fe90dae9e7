#pragma once
// One row of the role selection list: a candidate's names, levels and class portraits, or
// the slot for a new role. Rows at odd positions are shifted right. A list row cloned
// from the template row of the selection form; parts it lacks are skipped. Main thread.
#include <cstdint>
#include <optional>

#include "Def/Role.pb.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "ui/UIList.h"

namespace engine {
class Transform;
}
namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class UILoginSelRoleContent : public UIListItem {
 public:
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Label> txtName2;
  engine::Handle<widgets::Label> txtLv;
  engine::Handle<widgets::Label> txtLv2;
  engine::Handle<widgets::Sprite> picFace;
  engine::Handle<widgets::Sprite> picFace2;
  engine::Handle<engine::GameObject> goRoleRoot;
  engine::Handle<engine::GameObject> goCreateRole;
  engine::Transform* trMove = nullptr;
  std::optional<Def::Role> mRolePub;
  int32_t roleNumber = 0;

  // A row without a role hides itself.
  void ShowRole(const std::optional<Def::Role>& role, int32_t n);
  void ShowCreateRole(int32_t n);

  static void RegisterFields(engine::ComponentTypeBuilder<UILoginSelRoleContent>& b);

 private:
  void _Shift(int32_t n);
};
