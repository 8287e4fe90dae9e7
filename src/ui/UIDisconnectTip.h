#pragma once
// The small overlay that shows the link's waiting, busy and reconnect tips: the form object
// "UIDisconnectTip" from the bundle of the same name, loaded on the first tip under the
// modal anchor of the scene's view (fnModalAnchor) and living with that view's scene. An empty text hides
// it; the same text asked for twice in a row changes nothing, also when it could not be
// shown (no view, or no bundle). Main thread.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Transform;
}
namespace widgets {
class Label;
}

class UIDisconnectTip : public engine::Component {
 public:
  // Template field: the label that shows the text.
  engine::Handle<widgets::Label> txtMsg;

  static void ShowMsg(const std::string& msg);
  // The tip object currently loaded, or null.
  static engine::GameObject* GetCur() { return _gocur.Get(); }
  // Puts the text into the label; nothing without one.
  void ShowMsgOnUI(std::string_view text);

  static void RegisterFields(engine::ComponentTypeBuilder<UIDisconnectTip>& b);

  static inline std::string sLastMsg;
  // The modal anchor the tip goes under: the town hub's, else the fight's view's, else the
  // login view's; assigned by the process root. Unset, the current view's.
  static inline std::function<engine::Transform*()> fnModalAnchor;

 protected:
  void OnDestroy() override;

 private:
  static inline engine::Handle<engine::GameObject> _gocur;
};
