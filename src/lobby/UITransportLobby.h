#pragma once
// The escort lobby's hub form, as far as the escort forms need it: it loads each escort form or
// panel of the escort bundle once under the current hub's form anchor and shows it (a form
// through the hub, a panel by activating it). The lobby's own view comes with the escort town.
// Static; handles only, so a hub's scene change drops them. Main thread only.
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"

class UIForm;
namespace engine {
class GameObject;
}

class UITransportLobby {
 public:
  static constexpr std::string_view kBundle = "UITransport";

  // The form of that template, loaded once and shown by the current hub; none without a hub
  // or the template.
  static UIForm* InvokeForm(std::string_view tmpl);
  // The panel of that template, loaded once and activated; none without a hub or the template.
  static engine::GameObject* InvokePanel(std::string_view tmpl);
  // The loaded object of that template; none before it is loaded.
  static engine::GameObject* Find(std::string_view tmpl);

 private:
  static engine::GameObject* _Load(std::string_view tmpl);
  static inline std::map<std::string, engine::Handle<engine::GameObject>, std::less<>> mapLoaded;
};
