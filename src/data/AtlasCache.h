#pragma once
// The sprite-atlas loader installed into the widget toolkit: an atlas is the atlas
// component of the object of its name in the bundle file "atlas_<name in lower case>.bytes"
// (persist folder first), else of the packaged template "Object/GUI/Atlas/<name>". Found
// atlases and opened atlas bundles are kept until Clear (every scene change). An atlas
// object is an inactive instance in the current scene, so widgets keep their atlas after
// its bundle is unloaded; a bundle without the atlas gives the packaged fallback.
// Process-wide single instance; main thread.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
}
namespace widgets {
class Atlas;
}

class AtlasCache : public Singleton<AtlasCache> {
 public:
  static constexpr std::string_view BUNDLE_PREFIX = "atlas_";

  std::map<std::string, engine::Handle<widgets::Atlas>, std::less<>> mAtlasCache;
  std::map<std::string, std::unique_ptr<engine::AssetBundle>, std::less<>> mapBundle;

  // Null when neither place has it; nothing is cached then.
  widgets::Atlas* GetAtlas(std::string_view sAtlasName);
  // Empties the cache and unloads the bundles; atlases already loaded keep working.
  void Clear();

 private:
  engine::GameObject* _Holder();
  engine::Handle<engine::GameObject> mHolder;
};
