#pragma once
// The duel's start effect: the two fighters' names, wins and faces, and the seconds left
// before the synchronised start counted down from the frame clock; its animation's end
// removes it. Loaded by the PVP view under its form anchor; main thread.
#include "fx/ui/UIEffectObjSpawn.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

class UIBattlePVP;
namespace widgets {
class Animator;
class Label;
class Sprite;
}  // namespace widgets

class UIBattleDuelEffect : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Animator> antStart;
  engine::Handle<widgets::Label> txtSelfName, txtSelfWin;
  engine::Handle<widgets::Sprite> picSelfFace;
  engine::Handle<widgets::Label> txtTargName, txtTargWin;
  engine::Handle<widgets::Sprite> picTargFace;
  // The spark between the two sides, played and cleared by the start animation.
  engine::Handle<UIEffectObjSpawn> effVS;
  engine::Handle<UIBattlePVP> mOwner;
  engine::Handle<widgets::Label> txtCountDown;
  bool bCountDownFinish = false;

  void DoStart();
  // The start animation's events: "OnAnmEnd", "OnVSSmash", "OnVSLeave".
  void OnAnmEvent(std::string_view sEvent);
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleDuelEffect>& b);

 protected:
  void Update() override;
};
