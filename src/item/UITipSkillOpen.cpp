/*
 * Starts the animation, fills in icon and name from the item table, and removes the object after a
 * wait. A direct call and the ShowSkill message lead to the same coroutine, whose end destroys the
 * object, so one instance serves one announcement.
 */
#include "item/UITipSkillOpen.h"

#include <string>

#include "core/LogMgr.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIUtils.h"

void UITipSkillOpen::RegisterFields(engine::ComponentTypeBuilder<UITipSkillOpen>& b) {
  b.Field("picIcon", &UITipSkillOpen::picIcon).Field("txtName", &UITipSkillOpen::txtName).Field("ant", &UITipSkillOpen::ant);
}

void UITipSkillOpen::ShowSkill(int32_t idx) {
  if (widgets::Animator* a = ant.Get()) a->Play("Show", 0, 0);
  StartCoroutine(crShowSkill(idx));
}

engine::Routine UITipSkillOpen::crShowSkill(int32_t idx) {
  const ItemProMgr::Row row = ItemProMgr::Instance().Find(idx);
  // An unknown index leaves the template's icon and name as they are; the log then carries the
  // number, and the wait and removal still follow.
  if (txtName && picIcon && row) {
    UIUtils::SetAtlasAndSprite(picIcon.Get(), row->icon());
    txtName->SetText(row->name());
  }
  // Headless, the log is the screen.
  LogMgr::Log(LogMgr::LOG_UI, "tip: skill open " + (row ? row->name() : std::to_string(idx)));
  co_await engine::WaitForSeconds(3);
  engine().Destroy(gameObject());
}

bool UITipSkillOpen::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "ShowSkill") return false;
  ShowSkill(widgets::ArgOr<int>(arg, 0));
  return true;
}
