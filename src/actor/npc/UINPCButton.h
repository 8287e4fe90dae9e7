#pragma once
// One portrait in the NPC list of a stage's detail form: shows a scene NPC's face, enlarges
// bosses (group 99 or NPC type "4") by fBossScale with goBoss shown, and while enabled
// relays presses and releases as the message sEvent (with this component) to goEvent.
// Reused by its list: every ShowNPC resets it; disabling it drops a held press. Missing
// widgets are skipped. Main thread only.
#include <optional>
#include <string>
#include <string_view>

#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"

class UINPCButton : public engine::Component, public widgets::MessageReceiver {
 public:
  void ShowNPC(const Config::SceneNPC::Item& scenenpc);
  void OnPress(bool isPressed);
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Sprite> picNPC;
  engine::Handle<engine::GameObject> goBoss;
  float fBossScale = 1.5f;
  engine::Handle<engine::GameObject> goEvent;
  std::string sEvent;
  bool bPressed = false;
  std::optional<Config::SceneNPC::Item> src;
  std::optional<Config::RoleNPC::Item> conf;

  static void RegisterFields(engine::ComponentTypeBuilder<UINPCButton>& b);

 protected:
  void OnDisable() override { bPressed = false; }
};
