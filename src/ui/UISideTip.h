#pragma once
// The side tip: its text types itself out, stays 3 s of game time, plays "Hide" and goes
// away 0.3 s later; a new tip replaces the shown one and restarts the time. One object
// ("Prefab/GUI/UISideTip", named "UISideTip") under "Anchor_Center_Up", made on first use and
// living with its scene. Headless, a shown tip is its "tip:" info line. Main thread.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class UILabelTypeWriter;
class UIObjRenderQueueAssign;
namespace widgets {
class Animator;
}

class UISideTip : public engine::Component {
 public:
  engine::Handle<UILabelTypeWriter> txtwMsg;
  engine::Handle<UIObjRenderQueueAssign> rqaRole;
  engine::Handle<widgets::Animator> antPanel;

  static UISideTip* Cur() { return sInst.Get(); }
  static void ShowTip(std::string_view msg);
  static void HideUI();

  static void RegisterFields(engine::ComponentTypeBuilder<UISideTip>& b);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine crShowTip(std::string msg);
  static inline engine::Handle<UISideTip> sInst;
};
