#pragma once
// Loads screen templates under a view's anchor, from packaged resources (LoadUIObject) or
// from unciphered bundle files, persist folder first (LoadUIObjectFromBundle), and binds
// the reference fonts of the base UI bundle to the application's two fonts, so that every
// label using a reference font draws with them. Failures are logged on LOG_UI or
// LOG_FUNCTION and give null; nothing is shown to the user. Process-wide single instance;
// main thread.
//
// Fonts are components on objects: the application's fonts come from an instance of
// "Prefab/GUI/RefFont", the reference fonts from an instance of the base bundle's "UIRef";
// both instances are inactive and kept across scene loads.
#include <memory>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Template;
class Transform;
}  // namespace engine
namespace widgets {
class Font;
}

class UIFormRes : public Singleton<UIFormRes> {
 public:
  // Every object template of the base UI bundle, kept for the process once loaded.
  std::vector<std::shared_ptr<engine::Template>> arUIBase;
  engine::Handle<widgets::Font> mDefaultFont;
  engine::Handle<widgets::Font> mDefaultFont2;

  // The two default fonts from "Prefab/GUI/RefFont"; both unset when it lacks them.
  void Init();
  // Keeps the bundle open and its templates, then binds the reference fonts of its "UIRef".
  void LoadBaseBundle(std::unique_ptr<engine::AssetBundle> ab);

  static engine::GameObject* LoadUIObject(std::string_view obj_name, std::string_view res_path,
                                          engine::Transform* trAnchor);
  // An empty bundle name means the bundle named after the template.
  static engine::GameObject* LoadUIObjectFromBundle(std::string_view sBundle, std::string_view sRes,
                                                    engine::Transform* trAnchor);

 private:
  void _BindFonts();
  std::unique_ptr<engine::AssetBundle> mBaseBundle;
  engine::Handle<engine::GameObject> mRefFontObj;
  engine::Handle<engine::GameObject> mBaseRefObj;
};
