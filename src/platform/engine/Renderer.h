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
#include "platform/engine/FrameText.h"
#include "platform/engine/MaterialPropertyBlock.h"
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

  // Named colours, texture names and texture offsets/scales of the effect components.
  // An unset colour reads white, an unset offset (0, 0), an unset scale (1, 1).
  Color GetColor(std::string_view prop) const {
    auto it = mColors.find(prop);
    return it == mColors.end() ? Color{} : it->second;
  }
  void SetColor(std::string_view prop, Color c) { mColors.insert_or_assign(std::string(prop), c); }
  bool HasColor(std::string_view prop) const { return mColors.find(prop) != mColors.end(); }
  std::string GetTexture(std::string_view prop) const {
    auto it = mTextures.find(prop);
    return it == mTextures.end() ? std::string() : it->second;
  }
  void SetTexture(std::string_view prop, std::string texture) {
    if (prop == "_MainTex") mainTexture = texture;
    mTextures.insert_or_assign(std::string(prop), std::move(texture));
  }
  Vector2 GetTextureOffset(std::string_view prop) const {
    auto it = mTexOffsets.find(prop);
    return it == mTexOffsets.end() ? Vector2() : it->second;
  }
  void SetTextureOffset(std::string_view prop, Vector2 v) { mTexOffsets.insert_or_assign(std::string(prop), v); }
  Vector2 GetTextureScale(std::string_view prop) const {
    auto it = mTexScales.find(prop);
    return it == mTexScales.end() ? Vector2(1, 1) : it->second;
  }
  void SetTextureScale(std::string_view prop, Vector2 v) { mTexScales.insert_or_assign(std::string(prop), v); }
  // Whether the material has the property: a named colour or float set on it (headless
  // shaders declare nothing of their own).
  bool HasProperty(std::string_view prop) const { return mColors.count(prop) != 0 || mFloats.count(prop) != 0; }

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
  std::map<std::string, Color, TextLess> mColors;
  std::map<std::string, std::string, TextLess> mTextures;
  std::map<std::string, Vector2, TextLess> mTexOffsets, mTexScales;

  int mRenderQueue = -1;
  std::map<std::string, float, TextLess> mFloats;
  std::map<std::string, Vector4, TextLess> mVectors;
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
  static void RegisterFields(ComponentTypeBuilder<Renderer>& b) {
    b.Field("shaders", &Renderer::shaders).Field("tintColor", &Renderer::tintColor).Field("mainColor", &Renderer::mainColor);
  }

  // ---- per-renderer property block and template colours, for effects.
  // Copies this renderer's block into `out` (empty when none was set); SetPropertyBlock
  // replaces it.
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = mBlock; }
  void SetPropertyBlock(const MaterialPropertyBlock& b) { mBlock = b; }
  // Template form: the materials' "_TintColor" and "_Color" when given (alpha < 0: not given).
  Color tintColor{0, 0, 0, -1};
  Color mainColor{0, 0, 0, -1};

 protected:
  void Awake() override;

 private:
  std::vector<std::shared_ptr<Material>> mShared;
  bool mInstanced = false;
  MaterialPropertyBlock mBlock;
};

}  // namespace engine
