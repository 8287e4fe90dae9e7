#pragma once
// Press widgets that turn the toolkit's press ("OnPress": true on touch down, false on
// release) into the client's own events: UIPressHold reports a long press once and the
// release after it, UIPresser reports press and release by name, UIPetItemLongPress
// repeats an event at a quickening rate while held. Missing targets or empty names are
// skipped. Owned by their object; main thread.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

class UILuaNode;

class UIPressHold : public engine::Component, public widgets::MessageReceiver {
 public:
  float fDelay = 0.5f;
  engine::Handle<engine::GameObject> goEvent;
  engine::Handle<UILuaNode> mNodeEvent;
  std::string sEvent;
  std::string sEndEvent;
  float fTime = 0;
  bool bPressing = false;
  bool bInvoked = false;

  void OnPress(bool bPress);
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIPressHold>& b);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void _Report(const std::string& name);
};

// A touch down without a press name sends nothing: the release name is for releases only.
class UIPresser : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> goEvent;
  std::string sPressEvent;
  std::string sReleaseEvent;

  void OnPress(bool bPress);
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIPresser>& b);
};

class UIPetItemLongPress : public engine::Component, public widgets::MessageReceiver {
 public:
  float fDelay = 0.5f;
  engine::Handle<engine::GameObject> goEvent;
  std::string sEvent;
  float fTime = 0;
  bool bPressing = false;
  float deltaDelay = 0.5f;

  void OnPress(bool bPress);
  void OnRelease() { deltaDelay = fDelay; }
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIPetItemLongPress>& b);

 protected:
  void OnEnable() override { OnRelease(); }
  void Update() override;
};
