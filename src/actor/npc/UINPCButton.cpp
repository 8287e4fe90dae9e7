/*
 * Fills a portrait button from a scene NPC row and passes its presses on as messages. ShowNPC
 * keeps its own copies of both rows, and ReceiveMessage feeds press events to OnPress, which sends
 * the component itself so that the receiver can read src, conf and bPressed.
 */
#include "actor/npc/UINPCButton.h"

#include "actor/npc/NPCRoleConf.h"
#include "platform/engine/Transform.h"
#include "ui/UIUtils.h"

void UINPCButton::RegisterFields(engine::ComponentTypeBuilder<UINPCButton>& b) {
  b.Field("txtName", &UINPCButton::txtName)
      .Field("picNPC", &UINPCButton::picNPC)
      .Field("goBoss", &UINPCButton::goBoss)
      .Field("fBossScale", &UINPCButton::fBossScale)
      .Field("goEvent", &UINPCButton::goEvent)
      .Field("sEvent", &UINPCButton::sEvent);
}

void UINPCButton::ShowNPC(const Config::SceneNPC::Item& scenenpc) {
  src = scenenpc;
  conf.reset();
  if (const Config::RoleNPC::Item* row = NPCRoleConf::Instance().Find(scenenpc.npcidx())) conf = *row;
  widgets::Sprite* pic = picNPC.Get();
  if (!pic) return;
  if (conf) UIUtils::SetAtlasAndSprite(pic, conf->face());
  else pic->SetSpriteName("");
  bPressed = false;
  // Group 99 makes a boss even when no NPC row was found; the type is read only when conf is set.
  const bool boss = scenenpc.group_id() == 99 || (conf && conf->type() == "4");
  const float s = boss ? fBossScale : 1.0f;
  transform()->SetLocalScale(engine::Vector3(s, s, s));
  if (engine::GameObject* g = goBoss.Get()) g->SetActive(boss);
}

void UINPCButton::OnPress(bool isPressed) {
  engine::GameObject* target = goEvent.Get();
  if (!enabled() || !target) return;
  // Set before sending, so the receiver can tell a press from a release by bPressed.
  bPressed = isPressed;
  widgets::SendMessage(target, sEvent, static_cast<engine::Component*>(this));
}

bool UINPCButton::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != widgets::kOnPress) return false;
  OnPress(widgets::ArgOr(arg, false));
  return true;
}
