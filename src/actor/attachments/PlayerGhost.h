#pragma once
// One after-image: on the copy of a character's model, it tints the copy with materials of its
// own and fades it from the start colour to the end colour (and size) over its life, then
// destroys the copy. Stepped by the engine on the frame time. Main thread only.
#include <memory>
#include <vector>

#include "actor/PlayerBody.h"
#include "actor/PlayerGhostStartParam.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

class PlayerGhost : public engine::Component {
 public:
  static constexpr const char* kShaderColor = "Player/Alpha Color";
  static constexpr const char* kShaderColorTex = "Player/Alpha Color Ori";

  // Prepares the copy from the source model and starts fading; a copy without visible
  // renderers is destroyed instead.
  void Play(const PlayerGhostStartParam& param, engine::GameObject* source, PlayerBody* follow);

  engine::Vector3 vOriScale{1, 1, 1};
  PlayerGhostStartParam mStartParam;  // a copy: the act table it came from may be redelivered
  // The followed body; the ghost may outlive it.
  BodyHandle plFollow;
  float fTimeEllaps = 0;
  bool m_bIsPlaying = false;
  int m_iNumMaterial = 0;
  std::vector<std::shared_ptr<engine::Material>> m_aMaterial;  // a slot may be empty

 protected:
  void Update() override;

 private:
  void SetColor(engine::Color c);
};
