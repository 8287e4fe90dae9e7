/*
 * Fills an engine's component registry, which ties the type names written in templates to C++
 * component classes. It runs as one straight pass over the registry and ends by naming the physics
 * layers, so the engine passed in needs both its registry and its physics in place. Call it before
 * any character template that uses these names is read.
 */
#include "actor/ActorComponents.h"

#include "actor/attachments/PlayerAttachments.h"
#include "actor/attachments/pet/PetModelInfo.h"
#include "actor/act/PlayerAttackBox.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerInfoBoard.h"
#include "actor/PlayerModel.h"
#include "actor/npc/NPCMain.h"
#include "actor/npc/UINPCButton.h"
#include "core/ProjectLayers.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Audio.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"

void RegisterActorComponents(engine::Engine& eng) {
  engine::ComponentRegistry& reg = eng.components();
  reg.RegisterWithFields<engine::CharacterController>("CharacterController");
  // An entry already held under this name is kept, so a registration made earlier elsewhere stays
  // in force. Renderer, AudioSource and Animator are guarded the same way.
  if (!reg.Find("Animation")) reg.RegisterWithFields<engine::Animation>("Animation");
  if (!reg.Find("Renderer")) reg.RegisterWithFields<engine::Renderer>("Renderer");
  if (!reg.Find("AudioSource")) reg.Register<engine::AudioSource>("AudioSource");
  // The string must match the type a template writes, so a renamed entry breaks the assets that
  // use it. A template can also give values, such as fRoleHeight 1.8 and fRoleRadius 0.4 for this
  // type.
  reg.RegisterWithFields<PlayerModelInfo>("PlayerModelInfo");
  reg.RegisterWithFields<ModelTagPoint>("ModelTagPoint");
  reg.Register<PlayerShadow>("PlayerShadow");
  reg.Register<PlayerWeapon>("PlayerWeapon");
  reg.RegisterWithFields<PlayerWeaponRebind>("PlayerWeaponRebind");
  reg.RegisterWithFields<PlayerWing>("PlayerWing");
  reg.Register<PlayerGhostMgr>("PlayerGhostMgr");
  reg.Register<PetMain>("PetMain");
  reg.Register<PetModelInfo>("PetModelInfo");
  reg.Register<RideMain>("RideMain");
  reg.RegisterWithFields<RideModelInfo>("RideModelInfo");
  // Non-player characters' extra boxes, material states and NPC portraits.
  if (!reg.Find("Animator")) reg.RegisterWithFields<engine::Animator>("Animator");
  reg.RegisterWithFields<PlayerAdditionalHitBox>("PlayerAdditionalHitBox");
  reg.RegisterWithFields<PlayerMaterialConf>("PlayerMaterialConf");
  reg.RegisterWithFields<UINPCButton>("UINPCButton");
  // Attack boxes.
  reg.Register<PlayerAttackBoxMgr>("PlayerAttackBoxMgr");
  reg.RegisterWithFields<PlayerAttackBox>("PlayerAttackBox");
  // Over-head boards and their roots.
  reg.RegisterWithFields<PlayerInfoBoardContainer>("PlayerInfoBoardContainer");
  reg.RegisterWithFields<PlayerInfoBoard>("PlayerInfoBoard");
  // The fight's box layers: characters and scene objects.
  ProjectLayers::Name(eng.physics());
}
