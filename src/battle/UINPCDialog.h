#pragma once
// The modal story-dialog form: plays a dialog of the NPC dialog tables node after node and
// page after page in the left (main role) or right (NPC) speech box, runs a node's Lua in the
// data sandbox, hands in a finished quest at the end and tells its event target when it
// closes. Opened by the town hub and the battle HUD. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/NPCDialogConf.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"

class UILabelTypeWriter;
class UIPlayer3D;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace widgets {
class Animator;
class Button;
class Label;
}  // namespace widgets

class UINPCDialog : public UIForm, public widgets::MessageReceiver {
 public:
  // The status of the role's quest of that index; none without it.
  static inline std::function<std::optional<int32_t>(int32_t idx)> fnQuestStatus;
  // The shown story dialog, for the script side.
  static inline engine::Handle<UINPCDialog> mInstance;

  static constexpr int32_t kQuestSuccess = 3;
  static constexpr int32_t kQuestDone = 5;

  // Takes the dialog of that id from the tables and whom to tell at its end.
  void SetDialog(int32_t id, engine::GameObject* target, std::string sFunc);
  // The quest handed in after the last node when it is finished (status 3); 0 for none.
  void SetFinishQuest(int32_t idx) { mFinishQuest = idx; }
  void ShowLikeBattleDlg();
  void ShowLikeSimpleDlg();
  // Continue button and tap area: finishes the typewriter, else the next page or node, else ends.
  void OnContinue();
  // Hides the form, tells the event target, forgets the quest.
  void OnClose();
  // Hides every form.
  void OnCloseQuiet();
  // The figure on the left stand, else the one on the right, enters the state of that act parameter.
  void PlayerChangeState(int32_t state);
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UINPCDialog>& b);

  int32_t nDialogId = 0;
  std::shared_ptr<const NPCDialogNodeList> mDlgConf;
  engine::Handle<engine::GameObject> goDlgL, goDlgR, goClickAny;
  engine::Handle<widgets::Label> txtNameL, txtNameR;
  engine::Handle<UILabelTypeWriter> ttContentL, ttContentR;
  engine::Handle<widgets::Button> btnContinue;
  engine::Handle<widgets::Animator> antFade, antStandL, antStandR;
  engine::Handle<engine::GameObject> trOffsetL, trOffsetR;  // the figures' placement objects
  engine::Handle<UIPlayer3D> uipStandL, uipStandR;
  engine::Handle<engine::GameObject> goEvent;
  std::string sEventFunc;
  int32_t mFinishQuest = 0;
  int32_t mCurDlgIndex = 0;
  int32_t mCurDlgLine = 0;
  std::vector<std::string> arCurDlgLine;
  bool bLeftOrRightOld = false;
  int32_t nPlayerIdOld = -1;

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  // "Out" on the stands and the backdrop, 0.1 s for it to play, then hidden; at once without a backdrop animator.
  engine::Routine crHide() override;

 private:
  void _ShowDlgNode(const NPCDialogNode& node);
  void _ShowDlgLine(const NPCDialogNode& node, int32_t page);
  // The speaker's figure on its stand (kept when the same speaker stays on the same side),
  // then the node's chunk; a speaker without a figure runs none.
  void _ShowSpeaker(const NPCDialogNode& node, bool left);
  void _PlaceNPC(int32_t npcIdx, bool left);
  static std::string _SpeakerName(int32_t npc_id);
  // The end: the finished quest is handed in once.
  void _HandInQuest();
};
