#pragma once
// The guild-war scene's small matching panel: showing it asks to be matched for the fort of
// the role's war line, it counts the seconds waited and offers its close button after
// nCancelTime; closing cancels the match. Template "UIGuildWarMatch" of bundle "UIGuild".
// Main thread only.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"

class UIGuildWarMatch : public engine::Component, public widgets::MessageReceiver {
 public:
  // The guild hall's scene stops its matching timer (assigned by the wiring, where it exists).
  static inline std::function<void()> fnCancelSceneMatch;

  static constexpr int32_t nCancelTime = 10;

  engine::Handle<engine::GameObject> goClose;
  engine::Handle<widgets::Label> txtWaitTime, txtTime;
  float fSec = 0;

  void OnShow();
  void StartMatch();
  void CancelMatch();
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIGuildWarMatch>& b);

 protected:
  void Update() override;

 private:
  // The war line's match mode; 0 without a line.
  static int32_t _Mode();
};
