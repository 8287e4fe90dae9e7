#include "actor/ActorComponents.h"

#include "actor/PlayerAttachments.h"
#include "actor/PlayerAttackBox.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerModel.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Audio.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"

void RegisterActorComponents(engine::Engine& eng) {
  engine::ComponentRegistry& reg = eng.components();
  reg.RegisterWithFields<engine::CharacterController>("CharacterController");
  if (!reg.Find("Animation")) reg.RegisterWithFields<engine::Animation>("Animation");
  if (!reg.Find("Renderer")) reg.RegisterWithFields<engine::Renderer>("Renderer");
  if (!reg.Find("AudioSource")) reg.Register<engine::AudioSource>("AudioSource");
  reg.RegisterWithFields<PlayerModelInfo>("PlayerModelInfo");
  reg.RegisterWithFields<ModelTagPoint>("ModelTagPoint");
  reg.Register<PlayerShadow>("PlayerShadow");
  reg.Register<PlayerWeapon>("PlayerWeapon");
  reg.Register<PlayerWing>("PlayerWing");
  reg.Register<PetMain>("PetMain");
  reg.Register<RideMain>("RideMain");
  // Attack boxes.
  reg.Register<PlayerAttackBoxMgr>("PlayerAttackBoxMgr");
  reg.RegisterWithFields<PlayerAttackBox>("PlayerAttackBox");
  // The fight's box layers: characters and scene objects.
  engine::Physics& ph = eng.physics();
  if (ph.NameToLayer("Player") < 0) ph.SetLayerName(8, "Player");
  if (ph.NameToLayer("SceneObj") < 0) ph.SetLayerName(9, "SceneObj");
}
