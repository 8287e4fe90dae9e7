#pragma once
// Turns the toolkit toggles on the direct children of its object into a radio group for
// tab bars: exactly one is selected, the user cannot switch the selected one off, code
// selects with or without a report, and each user change is reported by message to
// goEvent and by member call to nodeEvent's Lua object (never before the first frame).
// OnCheck is bound on the template to every member's change event. Owned by its object;
// main thread.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Toggle.h"

class UILuaNode;

class UIToggleGroup : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> goEvent;
  engine::Handle<UILuaNode> nodeEvent;
  std::string sEvent;
  engine::Handle<widgets::Toggle> tgCur;
  std::vector<engine::Handle<widgets::Toggle>> lstTg;
  bool bStarted = false;
  bool bSendEvent = true;

  void RecreateCheckList();
  widgets::Toggle* At(int nIdx) const;
  int Count() const { return static_cast<int>(lstTg.size()); }
  widgets::Toggle* GetSelection() const { return tgCur.Get(); }
  int GetCurIndex(const widgets::Toggle* tg) const;
  void SetSelection(widgets::Toggle* cb, bool bSendMsg);
  void OnCheck();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIToggleGroup>& b);

 protected:
  void Awake() override { RecreateCheckList(); }
  void Start() override { bStarted = true; }
  void OnDestroy() override;

 private:
  void _Report();
};
