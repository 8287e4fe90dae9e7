/*
 * Drives what materials show, either every frame or once at start. The scrolling and sheet
 * components write texture offsets: UVScroll adds up its own position from frame times, while the
 * other two compute theirs from the game clock and so keep no position. TextureAssign instead
 * fills a table of three layers with three slots each, from the template or through its setters,
 * and writes it to the materials in Start.
 */
#include "fx/helper/TextureHelpers.h"

#include <cmath>
#include <cstdint>

#include "data/TextureMgr.h"
#include "platform/widgets/TextureWidget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"

namespace {
// Negative values wrap upward, -0.25 to 0.75. A tiny negative one rounds to exactly 1 in float,
// hence the second check that keeps 1 out of the range.
float UVWrap01(float v) {
  v -= std::floor(v);
  return v >= 1.0f ? 0.0f : v;
}
}  // namespace

void UVScroll::Update() {
  auto* r = GetComponent<engine::Renderer>();
  if (!r || sTexture.empty() || nMtrlIndex < 0) return;
  const auto& mats = r->materials();
  if (size_t(nMtrlIndex) >= mats.size() || !mats[size_t(nMtrlIndex)]) return;
  const float dt = engine().time().deltaTime;
  vCurUV = engine::Vector2(UVWrap01(vCurUV.x + vUVSpeed.x * dt), UVWrap01(vCurUV.y + vUVSpeed.y * dt));
  mats[size_t(nMtrlIndex)]->SetTextureOffset(sTexture, vCurUV);
}

void AnimationScrollTexture::Update() {
  if (!mRenderer) mRenderer = GetComponent<engine::Renderer>();
  auto* r = mRenderer.Get();
  auto m = r ? r->material() : nullptr;
  if (!m) return;
  // Taken from absolute time, so renderers with the same Speed stay in step; at 0.25 the texture
  // passes once in 4 seconds.
  m->SetTextureOffset("_MainTex", engine::Vector2(0, -static_cast<float>(engine().time().time) * Speed));
}

// With the default 4 by 2 sheet at 24 fps, 0.25 s gives cell 6, which is column 2 of row 1, so the
// offset is (0.5, 0). Cell 0 has offset (0, 0.5), because v counts from the bottom while rows
// count from the top.
std::optional<AnimationSpriteSheet::Cell> AnimationSpriteSheet::CellAt(double time) const {
  if (uvX < 1 || uvY < 1) return std::nullopt;
  const int64_t cells = int64_t(uvX) * int64_t(uvY);
  int64_t cell = engine::Mathf::RoundToInt(static_cast<float>(time) * fps) % cells;
  // The remainder of a negative number is negative in C++; this brings it back into the sheet.
  if (cell < 0) cell += cells;
  const engine::Vector2 size(1.0f / float(uvX), 1.0f / float(uvY));
  return Cell{engine::Vector2(size.x * float(cell % uvX), 1.0f - size.y - size.y * float(cell / uvX)), size};
}

void AnimationSpriteSheet::Update() {
  if (!mRenderer) mRenderer = GetComponent<engine::Renderer>();
  auto* r = mRenderer.Get();
  auto m = r ? r->material() : nullptr;
  auto c = CellAt(engine().time().time);
  if (!m || !c) return;
  m->SetTextureOffset("_MainTex", c->offset);
  m->SetTextureScale("_MainTex", c->scale);
}

void TextureAssign::RegisterFields(engine::ComponentTypeBuilder<TextureAssign>& b) {
  // "MatTex": up to 9 [property, texture] pairs, layer-major; "arShaderName": up to 3 names.
  b.FieldWith("MatTex",
              [](TextureAssign& t, const nlohmann::json& j) {
                if (!j.is_array() || j.size() > 9) throw engine::TemplateError("expected at most 9 texture entries");
                for (size_t i = 0; i < j.size(); ++i) {
                  const auto& e = j[i];
                  if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string())
                    throw engine::TemplateError("expected [property, texture]");
                  // The size check above keeps i inside the array. Entry 4 lands in layer 1, slot
                  // 1.
                  t.MatTex[i] = TexInfo{e[0].get<std::string>(), e[1].get<std::string>()};
                }
              })
      .FieldWith("arShaderName", [](TextureAssign& t, const nlohmann::json& j) {
        if (!j.is_array() || j.size() > 3) throw engine::TemplateError("expected at most 3 shader names");
        for (size_t i = 0; i < j.size(); ++i) {
          if (!j[i].is_string()) throw engine::TemplateError("expected a shader name");
          t.arShaderName[i] = j[i].get<std::string>();
        }
      });
}

void TextureAssign::SetShaderName(int layer, std::string name) {
  if (layer >= 0 && layer < 3) arShaderName[size_t(layer)] = std::move(name);
}

// Takes the layer's first slot that lacks a name or already holds this property; returns false
// when there is none or the layer is out of range.
bool TextureAssign::SetTexInfo(int layer, const std::string& property, const std::string& texture) {
  if (layer < 0 || layer > 2) return false;
  for (int i = 0; i < 3; ++i) {
    TexInfo& e = MatTex[size_t(layer * 3 + i)];
    if (e.TexName.empty() || e.ProName.empty() || e.ProName == property) {
      e = TexInfo{property, texture};
      return true;
    }
  }
  return false;
}

const TextureAssign::TexInfo* TextureAssign::GetTexInfo(int layer, int index) const {
  if (layer < 0 || layer > 2 || index < 0 || index > 2) return nullptr;
  return &MatTex[size_t(layer * 3 + index)];
}

const TextureAssign::TexInfo* TextureAssign::GetTexInfoByName(int layer, const std::string& property) const {
  // Unset slots have an empty property name, so an empty request would match one of them.
  if (property.empty() || layer < 0 || layer > 2) return nullptr;
  for (int i = 0; i < 3; ++i)
    if (MatTex[size_t(layer * 3 + i)].ProName == property) return &MatTex[size_t(layer * 3 + i)];
  return nullptr;
}

// Layer i goes to material i. The materials are shared, so other renderers using them change as
// well. The first empty material ends the work, and an unknown shader leaves the current one in
// place.
void TextureAssign::ApplyDataToMaterial() {
  auto* r = GetComponent<engine::Renderer>();
  if (!r) return;
  const auto& mats = r->sharedMaterials();
  for (size_t i = 0; i < mats.size() && i < 3; ++i) {
    if (!mats[i]) break;
    if (auto s = engine::Shader::Find(arShaderName[i])) mats[i]->shader = s;
    for (size_t k = 0; k < 3; ++k) {
      const TexInfo& e = MatTex[i * 3 + k];
      if (e.TexName.empty()) continue;
      if (auto tex = TextureMgr::Instance().LoadTex(e.TexName)) mats[i]->SetTexture(e.ProName, tex->name);
    }
  }
}

void TextureAssign::Start() {
  ApplyDataToMaterial();
  engine().Destroy(this);
}
