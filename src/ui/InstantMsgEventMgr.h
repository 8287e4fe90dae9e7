#pragma once
// Instant messages: a process-wide list of events (type, description, parameter) that Lua
// adds, shown as one button per event on the current scene's panel; a click hands the event
// back to the manager, whose click action is empty in this client. Events are never removed
// from the list: a panel that starts again shows every event ever added. Events are shared
// objects; removing a button matches the very object. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIForm.h"

struct InstantMsgEvent {
  std::string type, desc, param;
};
using InstantMsgEventPtr = std::shared_ptr<InstantMsgEvent>;

class UIInstantMsgPanel;

class InstantMsgEventMgr {
 public:
  static inline std::unique_ptr<InstantMsgEventMgr> s_Instance;
  static InstantMsgEventMgr& Instance();

  std::vector<InstantMsgEventPtr> lstEvent;
  engine::Handle<UIInstantMsgPanel> mIMsgUI;

  // Lists the event and, with a panel registered, adds its button. A null event is dropped.
  void AddEvent(InstantMsgEventPtr ev);
  void SetMsgUI(UIInstantMsgPanel* ui) { mIMsgUI = ui; }
  const std::vector<InstantMsgEventPtr>& GetEnumerator() const { return lstEvent; }
  void InvokeMsgEvent(const InstantMsgEventPtr& ev) { (void)ev; }
};

class UIInstantMsgBtn : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> goEvent;
  engine::Handle<widgets::Sprite> picIcon;
  InstantMsgEventPtr content;

  void OnClick();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIInstantMsgBtn>& b) {
    b.Field("goEvent", &UIInstantMsgBtn::goEvent).Field("picIcon", &UIInstantMsgBtn::picIcon);
  }
};

class UIInstantMsgPanel : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> goPrefab;
  engine::Handle<engine::GameObject> goList;
  std::vector<engine::Handle<UIInstantMsgBtn>> lstBtns;

  void AddEvent(const InstantMsgEventPtr& ev, bool bReposition);
  void DelEvent(const InstantMsgEventPtr& ev);
  void OnMsgBtnClick(const InstantMsgEventPtr& ev) { InstantMsgEventMgr::Instance().InvokeMsgEvent(ev); }
  // The button's event travels by message as the button component.
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIInstantMsgPanel>& b) {
    b.Field("goPrefab", &UIInstantMsgPanel::goPrefab).Field("goList", &UIInstantMsgPanel::goList);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void _RecreateAll();
  void _Reposition();
};

class UIInstantMsgDetail : public UIForm, public widgets::MessageReceiver {
 public:
  InstantMsgEventPtr mEvent;
  engine::Handle<widgets::Label> mDesc;

  // Bound to the close button ("OnClose").
  void OnClose();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIInstantMsgDetail>& b) {
    b.Field("mDesc", &UIInstantMsgDetail::mDesc);
  }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
};
