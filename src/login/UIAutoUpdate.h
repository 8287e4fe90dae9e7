#pragma once
// The update screen: shows the hot update's progress and asks before a download. An engine
// component on the object "UIAutoUpdate" (with the ResUpdate component) under the scene's
// "Anchor_Center_Up"; it deactivates its object when the update has finished, which tells
// the login view to go on. Labels are kept as texts until the screen has its widgets.
#include <string>

#include "login/ResUpdate.h"
#include "platform/engine/Component.h"

class FunctionParamSet;

class UIAutoUpdate : public engine::Component {
 public:
  static UIAutoUpdate* Cur();
  static void ShowUI(const FunctionParamSet* fps = nullptr);

  std::string txtCurInfo;
  std::string txtMemoryInfo;
  std::string m_NetworkType;
  float progTotal = 0;
  bool transTipShown = false;
  bool transProcessShown = false;
  bool bDownload = false;
  ResUpdate* ruUpdate = nullptr;

  // Headless runs confirm the download themselves.
  static inline bool bAutoConfirm = false;

  void OnSureToDownload();
  // Leaves the screen (also while a download keeps failing) and ends the application.
  void OnQuit();
  void CheckNetworkType();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine crResUpdate();
};
