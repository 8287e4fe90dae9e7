#pragma once
// The town's modal settings form: the sound, music, push and power-save switches, the
// joystick, visible-player and battle-button choices, each a per-device preference applied
// where it takes effect, and the buttons to role selection, bug report, the channel SDK's
// user centre, sharing and the gift-code panel. A show reads the stored values into the
// controls without running their change events. Opened by the hub; main thread only.
#include <functional>
#include <string_view>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIForm.h"
#include "ui/UILuaNode.h"
#include "ui/UIToggleGroup.h"

namespace widgets {
class Animator;
}

class UISystem : public UIForm, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Toggle> cbAudio, cbMusic;
  engine::Handle<UIToggleGroup> tggJS;
  engine::Handle<widgets::Toggle> cbDragJS, cbMoveJS, cbFixJS;
  engine::Handle<UIToggleGroup> tggDispNum;
  engine::Handle<widgets::Toggle> tgDisp1, tgDisp2, tgDisp3;
  engine::Handle<engine::GameObject> ActivityCode;  // the panel's object
  engine::Handle<widgets::Button> cbPPHelp;
  engine::Handle<widgets::Sprite> picUserCenterIcon;
  engine::Handle<widgets::Toggle> cbPushNotify;
  engine::Handle<widgets::Button> btnLogOff;
  engine::Handle<UILuaNode> mLuaNode;
  engine::Handle<widgets::Toggle> tgPowerSave;
  engine::Handle<engine::GameObject> goGiftCode;
  engine::Handle<widgets::Button> btnShare;
  engine::Handle<UIToggleGroup> tggBattleBtnM;
  engine::Handle<widgets::Toggle> tgBattleBtn1, tgBattleBtn2;

  // Back to role selection: the client clears the role's data and loads the login scene.
  static inline std::function<void()> fnReturnToRoleSelect;

  void OnClose();
  void OnReturnToRoleSelect();
  void OnSwitchAudio();
  void OnSwitchMusic();
  void OnToggleJS(widgets::Toggle* tg);
  void OnReportBug();
  void OnHelp();
  void OnSwitchDispNum(widgets::Toggle* tg);
  void OnSwitchBattleBtnModel(widgets::Toggle* tg);
  void OnSwitchPuchNotify(bool on);
  void OnSwitchPowerSave();
  void OnShare();
  void OnActivityCode();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISystem>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  engine::Routine crHide() override;

 private:
  widgets::Animator* _Animator() const;
};
