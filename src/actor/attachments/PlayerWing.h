#pragma once
// The wing model on a character (on the wing model's root): hung on the model's tag point,
// it plays the clip of the character's current wing state, stepped by the character each
// visual frame. Its id, tag point and animation come from the wing template. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Animation.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class PlayerBody;
class PlayerModel;
struct PlayerWingConf;
namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

class PlayerWing : public engine::Component {
 public:
  // False without a character. Otherwise finds its configuration, validates the renderers'
  // shaders and hangs on the tag point `sBindBone` when the character's model has it.
  bool Init(PlayerBody* owner, const PlayerModel* model);
  // Plays the wing state the character's act asks for now.
  void DoUpdate(float t, int32_t wingState);
  // Nothing to undo: the character destroys the wing object.
  void Release() {}

  engine::Handle<engine::Component> mOwner;  // the character's body
  engine::Handle<engine::Animation> anmMain;
  int32_t nConfId = 0;
  std::string sBindBone;
  // The configuration found at set-up; none when the id has none.
  std::shared_ptr<const PlayerWingConf> mConf;
  int32_t nCurWingState = 0;
  engine::Handle<engine::GameObject> trBind;  // the tag point hung on, or none
  std::vector<engine::Handle<engine::Renderer>> arRenderer;

  static void RegisterFields(engine::ComponentTypeBuilder<PlayerWing>& b) {
    b.Field("anmMain", &PlayerWing::anmMain).Field("nConfId", &PlayerWing::nConfId).Field("sBindBone", &PlayerWing::sBindBone);
  }

 private:
  void ChangeState(int32_t state);
};
