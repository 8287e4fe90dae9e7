#pragma once
// The town's warning before a level the role is too weak for: its combat power beside the
// recommended one and the defeat form's advice row for its level. Main thread only.
#include <cstdint>
#include <functional>

#include "Msg/PassLevel.pb.h"
#include "battle/BattleResultFailConf.h"
#include "core/FunctionParamSet.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIBattleResultWarnTip : public UIForm, public widgets::MessageReceiver {
 public:
  // The town's level forms live above the battle: closing them on the way to the town's
  // entry, and starting the shown level anyway.
  static inline std::function<void()> fnCloseLevelForms;
  static inline std::function<void()> fnEnterBattleScene;

  engine::Handle<widgets::Button> btnBack, cancelButton;
  engine::Handle<widgets::Sprite> picRole;
  engine::Handle<widgets::Label> txtTip, curCombat, curRecommondCombat;
  engine::Handle<UIList> uilstRoles;
  engine::Handle<UIGrid> grRoles;
  BattleResultNode BattleRe;
  Msg::PassLevel::Res mBattleRes;
  FunctionParamSet fps;

  // The level row is handed along by the level forms but not read here.
  void ShowInfo(int32_t curPower, int32_t recommendPower);
  void ShowResult();
  void OnBattleExit();
  void OnExitToStrength();
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleResultWarnTip>& b) {
    b.Field("btnBack", &UIBattleResultWarnTip::btnBack)
        .Field("cancelButton", &UIBattleResultWarnTip::cancelButton)
        .Field("picRole", &UIBattleResultWarnTip::picRole)
        .Field("txtTip", &UIBattleResultWarnTip::txtTip)
        .Field("curCombat", &UIBattleResultWarnTip::curCombat)
        .Field("curRecommondCombat", &UIBattleResultWarnTip::curRecommondCombat)
        .Field("uilstRoles", &UIBattleResultWarnTip::uilstRoles)
        .Field("grRoles", &UIBattleResultWarnTip::grRoles);
  }

 protected:
  void _OnShow(const FunctionParamSet* p) override;
};
