#pragma once
// Template components that move or assign what a renderer's materials show: UVScroll scrolls
// one texture of one material on the renderer's own instances, wrapping into [0, 1);
// AnimationScrollTexture scrolls the main texture down with game time; AnimationSpriteSheet
// shows one cell of a uvX × uvY sheet by game time (left to right, top row first);
// TextureAssign sets shaders and textures by name on up to three shared materials at start
// and then removes itself. Each does nothing without what it needs. Main thread only.
#include <array>
#include <optional>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Renderer.h"

class UVScroll : public engine::Component {
 public:
  int nMtrlIndex = 0;
  std::string sTexture;
  engine::Vector2 vUVSpeed;
  engine::Vector2 vCurUV;
  static void RegisterFields(engine::ComponentTypeBuilder<UVScroll>& b) {
    b.Field("nMtrlIndex", &UVScroll::nMtrlIndex).Field("sTexture", &UVScroll::sTexture).Field("vUVSpeed", &UVScroll::vUVSpeed);
  }

 protected:
  void Update() override;
};

class AnimationScrollTexture : public engine::Component {
 public:
  float Speed = 0.25f;
  static void RegisterFields(engine::ComponentTypeBuilder<AnimationScrollTexture>& b) {
    b.Field("Speed", &AnimationScrollTexture::Speed);
  }

 protected:
  void Update() override;

 private:
  engine::Handle<engine::Renderer> mRenderer;  // found again only once it is gone
};

class AnimationSpriteSheet : public engine::Component {
 public:
  int uvX = 4;
  int uvY = 2;
  float fps = 24;
  // Offset and scale of the cell shown at a game time; none for a sheet without cells.
  struct Cell {
    engine::Vector2 offset, scale;
  };
  std::optional<Cell> CellAt(double time) const;
  static void RegisterFields(engine::ComponentTypeBuilder<AnimationSpriteSheet>& b) {
    b.Field("uvX", &AnimationSpriteSheet::uvX).Field("uvY", &AnimationSpriteSheet::uvY).Field("fps", &AnimationSpriteSheet::fps);
  }

 protected:
  void Update() override;

 private:
  engine::Handle<engine::Renderer> mRenderer;
};

class TextureAssign : public engine::Component {
 public:
  struct TexInfo {
    std::string ProName;
    std::string TexName;
  };
  std::array<TexInfo, 9> MatTex;
  std::array<std::string, 3> arShaderName;

  void SetShaderName(int layer, std::string name);
  bool SetTexInfo(int layer, const std::string& property, const std::string& texture);
  const TexInfo* GetTexInfo(int layer, int index) const;
  const TexInfo* GetTexInfoByName(int layer, const std::string& property) const;
  void ApplyDataToMaterial();

  static void RegisterFields(engine::ComponentTypeBuilder<TextureAssign>& b);

 protected:
  void Start() override;
};
