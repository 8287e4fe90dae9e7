#pragma once
// The update screen: shows the hot update's progress and asks before a download. An engine
// component on the object "UIAutoUpdate", made from the template
// "Prefab/GUI/Forms/UIAutoUpdate" (which also carries the ResUpdate component) under the
// scene's "Anchor_Center_Up"; it deactivates its object when the update has finished, which
// tells the login view to go on. The template binds the confirm and quit buttons to
// "OnSureToDownload" and "OnQuit". Main thread.
#include <string_view>

#include "login/ResUpdate.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

class FunctionParamSet;
namespace widgets {
class Label;
class ProgressBar;
}  // namespace widgets

class UIAutoUpdate : public engine::Component, public widgets::MessageReceiver {
 public:
  static UIAutoUpdate* Cur();
  static void ShowUI(const FunctionParamSet* fps = nullptr);

  engine::Handle<widgets::Label> txtCurInfo;
  engine::Handle<widgets::Label> txtMemoryInfo;
  engine::Handle<widgets::Label> m_NetworkType;
  engine::Handle<widgets::ProgressBar> progTotal;
  engine::Transform* transTip = nullptr;
  engine::Transform* transProcess = nullptr;
  bool bDownload = false;
  ResUpdate* ruUpdate = nullptr;

  // Headless runs confirm the download themselves.
  static inline bool bAutoConfirm = false;

  void OnSureToDownload();
  // Leaves the screen (also while a download keeps failing) and ends the application.
  void OnQuit();
  // From the device's internet reachability; without a connection the label keeps its text.
  void CheckNetworkType();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  // The component types of the screen's template: "UIAutoUpdate" and "ResUpdate".
  static void RegisterComponents(engine::ComponentRegistry& r);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static void _MakeSureUIExist();
  engine::Routine crResUpdate();
};
