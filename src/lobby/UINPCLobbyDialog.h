#pragma once
// The modal greeting of a town NPC: its line from the town greetings table with the NPC's
// name and voice, and a "go" button that opens the feature the row names. Opened by the hub
// when the player taps the NPC. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/NPCDialogConf.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"

class UILabelTypeWriter;
class UIPlayer3D;
namespace engine {
class GameObject;
}
namespace widgets {
class Animator;
class Button;
class Label;
}  // namespace widgets

class UINPCLobbyDialog : public UIForm, public widgets::MessageReceiver {
 public:
  // Takes the greeting group of that id (909000 + the NPC's id).
  void SetDialog(int32_t id) { mDlgLobbyConf = NPCDialogConf::Instance().GetLobbyDlgByID(id); }
  // Only completes a line still being written.
  void OnContinue();
  // Closes the form, then opens the feature node 0 names.
  void OnGoOtherPanel();
  void OnClose();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UINPCLobbyDialog>& b);

  std::shared_ptr<const NPCLobbyDialogNodeList> mDlgLobbyConf;
  engine::Handle<engine::GameObject> goDlgL;
  engine::Handle<widgets::Label> txtNameL;
  engine::Handle<UILabelTypeWriter> ttContentL;
  engine::Handle<widgets::Button> btnGo, btnClose;
  engine::Handle<UIPlayer3D> uipStandL;  // the speaker's figure, made anew at each show
  // The backdrop's and the two stands' animators, and the figure's placement transform.
  engine::Handle<widgets::Animator> antFade, antStandL, antStandR;
  engine::Handle<engine::GameObject> trOffsetL;
  std::vector<std::string> arCurDlgLine;

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  // The stands and the backdrop play out for 0.1 s before the form goes.
  engine::Routine crHide() override;

 private:
  // The name goes on once the figure stands.
  engine::Routine crShowName(std::string name);
};
