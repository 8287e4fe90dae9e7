#pragma once
// A character's HP as two textures drawn on the immediate-mode GUI layer, centred on the
// screen point 1.6 units above the character: the background, then the bar with its width
// and its horizontal texture range scaled by HP / hpmax. Sits on a character's object (its
// template carries it); takes that object's PlayerMain and the "Main Camera" when none is
// set. Draws nothing without character, camera or either texture, nor for a point behind
// the camera. Template type "UIHPBar" with the texture names "m_TexBG" and "m_TexBar".
// Main thread only.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class PlayerMain;
namespace engine {
class Camera;
}
namespace widgets {
struct Texture;
}

class UIHPBar : public engine::Component {
 public:
  static constexpr float HEAD_HEIGHT = 1.6f;

  engine::Handle<PlayerMain> m_Player;
  std::shared_ptr<widgets::Texture> m_TexBG;
  std::shared_ptr<widgets::Texture> m_TexBar;
  engine::Handle<engine::Camera> m_Cam;

  static void RegisterFields(engine::ComponentTypeBuilder<UIHPBar>& b);

 protected:
  void Awake() override { _TakeDefaults(); }
  // The character's component comes after the template's objects: looked for again.
  void Start() override { _TakeDefaults(); }
  void OnGUI() override;

 private:
  void _TakeDefaults();
};
