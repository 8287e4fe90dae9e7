#pragma once
// Textures by name for game code and for the widget toolkit (its texture loader): tried
// through the load stages in order, the first texture found wins; textures are not cached.
// The engine layer has no texture assets, so both kinds of stage read the raw texture
// file format below: an engine-resource stage reads the packaged resource "<prefix><name>",
// a bundle stage reads the bundle file "<prefix><name in lower case>.bytes" (persist
// folder first). Process-wide single instance; main thread.
//
// Raw texture file, little-endian: int32 format (the engine's texture format number),
// int32 width, int32 height, then the raw pixels of the top mip level. Fewer than 12 bytes,
// or a negative width or height, give no texture.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"

namespace widgets {
struct Texture;
}

class TextureMgr : public Singleton<TextureMgr> {
 public:
  struct LoadStage {
    std::string sPath;
    bool bLoadFromBundle = false;  // false: engine resource; true: raw texture file
  };
  std::vector<LoadStage> lstStage{{"Object/Texture/", false}, {"", true}};

  std::shared_ptr<widgets::Texture> LoadTex(std::string_view sRes) const;
  std::shared_ptr<widgets::Texture> LoadTexFromBundle(std::string_view sBundleDir, std::string_view sRes) const;
  void AddLoadState(std::string path, bool bLoadFromBundle) { lstStage.push_back({std::move(path), bLoadFromBundle}); }
  void ClearLoadStages() { lstStage.clear(); }

  // Decodes a raw texture file; none when it is shorter than its header or malformed.
  static std::shared_ptr<widgets::Texture> TextureFromRaw(std::string_view sName, std::string_view bytes);
};
