#pragma once
// The arena's start effect: both fighters' names, combat powers, ranks and faces; the end of
// its start animation starts the owner's arena fight. Loaded by the arena view under its form
// anchor; main thread.
#include "fx/ui/UIEffectObjSpawn.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

class UIBattleArena;
namespace widgets {
class Animator;
class Label;
class Sprite;
}  // namespace widgets

class UIBattleArenaEffect : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Animator> antStart;
  engine::Handle<widgets::Label> txtSelfName, txtSelfCombat, txtSelfRank;
  engine::Handle<widgets::Sprite> picSelfFace;
  engine::Handle<widgets::Label> txtTargName, txtTargCombat, txtTargRank;
  engine::Handle<widgets::Sprite> picTargFace;
  // The spark between the two sides, played and cleared by the start animation.
  engine::Handle<UIEffectObjSpawn> effVS;
  engine::Handle<UIBattleArena> mOwner;

  void DoStart();
  // The start animation's events: "OnAnmEnd", "OnVSSmash", "OnVSLeave".
  void OnAnmEvent(std::string_view sEvent);
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleArenaEffect>& b);
};
