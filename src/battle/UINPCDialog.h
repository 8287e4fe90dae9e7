#pragma once
// The modal NPC dialog form of a fight: it holds the dialog it shows and whom to tell when
// the dialog is over. Until the NPC dialog tables and their pages land it shows no page:
// only whether a dialog exists is asked (fnHasDialog), and Finish ends it. Main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"

namespace engine {
class GameObject;
}

class UINPCDialog : public UIForm, public widgets::MessageReceiver {
 public:
  // Whether the dialog id has a node list.
  static inline std::function<bool(int32_t id)> fnHasDialog;

  void SetDialog(int32_t id, engine::GameObject* target, std::string sFunc);
  // The dialog is over: the form hides and its event target gets the event function.
  void Finish();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UINPCDialog>& b) { b.Field("lstTag", &UIForm::lstTag); }

  int32_t nDialogId = 0;
  engine::Handle<engine::GameObject> goEventTarget;
  std::string sEventFunc;
  // Shown in the battle's dialog style.
  bool bBattleStyle = false;
};
