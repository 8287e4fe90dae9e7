#pragma once
// The weapon model a character holds (on the weapon model's root) and the parts of it that
// hang on the character's bones instead (PlayerWeaponRebind). Set up by the character when
// its equipment is built; released before the character destroys the weapon object.
// Main thread only.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class PlayerBody;
class PlayerModel;
namespace engine {
class Renderer;
}

// A weapon part that hangs on a model bone; both names come from the weapon template.
class PlayerWeaponRebind : public engine::Component {
 public:
  std::string sBindBone;
  std::string sBindBone2;  // tried when the first is not found
  static void RegisterFields(engine::ComponentTypeBuilder<PlayerWeaponRebind>& b) {
    b.Field("sBindBone", &PlayerWeaponRebind::sBindBone).Field("sBindBone2", &PlayerWeaponRebind::sBindBone2);
  }
  // Hangs the part on the bone of the character's model; a missing bone leaves it where it is.
  void BindToBone(const PlayerModel* model);
};

class PlayerWeapon : public engine::Component {
 public:
  // False without a character; else keeps it, validates the renderers' shaders, collects the
  // rebound parts and becomes the character's child at its origin.
  bool Init(PlayerBody* owner);
  // Hangs the rebound parts on the bones of the character's model.
  void BindToBone(const PlayerModel* model);
  // Destroys the rebound parts (they no longer lie below the weapon).
  void Release();

  engine::Handle<engine::Component> mOwner;  // the character's body
  std::vector<engine::Handle<PlayerWeaponRebind>> arRebind;
  std::vector<engine::Handle<engine::Renderer>> arRenderer;
};
