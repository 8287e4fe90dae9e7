#pragma once
// Renderers, materials and shaders, headless: what is drawn is state that tests read.
// Shaders are found by name in one engine-wide table; every shader is supported on this
// device. A material names its shader and render queue (-1: the shader's queue). A
// renderer shares its materials until `materials()` is asked for, which gives it copies of
// its own, once. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Vector4.h"

namespace engine {

struct Shader {
  std::string name;
  int renderQueue = 2000;
  bool isSupported = true;
  // The shader of that name, made on first use; null for an empty name.
  static std::shared_ptr<Shader> Find(std::string_view name);
};

class Material {
 public:
  Material() = default;
  explicit Material(std::shared_ptr<Shader> s) : shader(std::move(s)) {}
  // A copy that shares nothing with the source but the shader.
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  int renderQueue() const { return mRenderQueue >= 0 ? mRenderQueue : (shader ? shader->renderQueue : 2000); }
  void SetRenderQueue(int q) { mRenderQueue = q; }

  std::string name;
  std::shared_ptr<Shader> shader;
  Color color{1, 1, 1, 1};
  // The name of the main texture; empty: none.
  std::string mainTexture;
  // Named float properties; an unset one reads 0.
  float GetFloat(std::string_view prop) const {
    auto it = mFloats.find(prop);
    return it == mFloats.end() ? 0.0f : it->second;
  }
  void SetFloat(std::string_view prop, float v) { mFloats.insert_or_assign(std::string(prop), v); }

  // ---- vector properties and the material made from a shader name ----
  Vector4 GetVector(std::string_view prop) const {
    auto it = mVectors.find(prop);
    return it == mVectors.end() ? Vector4{} : it->second;
  }
  void SetVector(std::string_view prop, Vector4 v) { mVectors.insert_or_assign(std::string(prop), v); }
  // A new material of the shader of that name; null for an empty name.
  static std::shared_ptr<Material> FromShader(std::string_view shaderName) {
    auto sh = Shader::Find(shaderName);
    return sh ? std::make_shared<Material>(std::move(sh)) : nullptr;
  }

 private:
  int mRenderQueue = -1;
  std::map<std::string, float, std::less<>> mFloats;
  std::map<std::string, Vector4, std::less<>> mVectors;
};

class Renderer : public Component {
 public:
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return mShared; }
  std::shared_ptr<Material> sharedMaterial() const { return mShared.empty() ? nullptr : mShared[0]; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    mShared = std::move(m);
    mInstanced = false;
  }
  // This renderer's own copies (made on the first call).
  const std::vector<std::shared_ptr<Material>>& materials();
  std::shared_ptr<Material> material() {
    auto& m = materials();
    return m.empty() ? nullptr : m[0];
  }
  bool HasOwnMaterials() const { return mInstanced; }

  // Template form: one material per shader name.
  std::vector<std::string> shaders;
  static void RegisterFields(ComponentTypeBuilder<Renderer>& b) { b.Field("shaders", &Renderer::shaders); }

 protected:
  void Awake() override;

 private:
  std::vector<std::shared_ptr<Material>> mShared;
  bool mInstanced = false;
};

}  // namespace engine
