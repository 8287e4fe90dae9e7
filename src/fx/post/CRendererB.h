#pragma once
// The post-effect quads' material drivers: CRendererB gives the blur quad the material of its
// mode (made once per mode) and its centre and strength; CRendererG gives the grayscale quad
// its factor. Both sample the manager's back buffer while on. Main thread only.
#include <array>
#include <memory>

#include "fx/post/CBlur.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector4.h"

namespace engine {
class Material;
}

class CRendererB : public engine::Component {
 public:
  CBlur::BLURMODE m_eBlurMode = CBlur::BM_NONE;
  std::unique_ptr<std::array<std::shared_ptr<engine::Material>, CBlur::BM_NUM>> m_aMaterials;
  engine::Vector4 m_Parameter;

  void Initialize(CBlur::BLURMODE mode);

 protected:
  // Where the quad is drawn from: the shader parameters follow the frame's values.
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void _Apply();
};

class CRendererG : public engine::Component {
 public:
  std::shared_ptr<engine::Material> m_Material;
  float m_Parameter = 0;

  void Initialize();

 protected:
  void LateUpdate() override;
  void OnDisable() override;
};
