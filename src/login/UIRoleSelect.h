#pragma once
// Role selection: one list row per candidate (at most nMaxRoles) and a new-role slot, the
// default choice (the role played last, else the first), deletion after the typed
// confirmation word, and the start with the chosen role, which waits until the server's
// answer has made it the main role. A form from the bundle "UILogin.bytes", bound to its
// widgets by the template; the rows' toggles form one radio group of the template.
// Refusals are shown as HUD errors. Main thread.
//
// The chosen role's 3D model stands in the mini scene "UIMiniSceneRoleSelect", made on the
// first show and hidden with the form; the mini scenes and player views live above the login
// road, so the process wiring assigns the hooks that reach them. Without them, or without a
// view, showing the chosen role does nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Def/Role.pb.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"

class UIList;
class UIWidgetRepositioner;
namespace widgets {
class Button;
class InputField;
class Label;
}  // namespace widgets

class UIRoleSelect : public UIForm, public widgets::MessageReceiver {
 public:
  std::optional<Def::Role> CurSelCand;
  engine::Handle<UIList> uilstRoles;
  engine::Handle<UIWidgetRepositioner> grRoles;
  engine::Handle<widgets::Button> btnBack;
  engine::Handle<widgets::Button> btnStart;
  engine::Handle<engine::GameObject> plDeleteRole;
  engine::Handle<widgets::InputField> ipString;
  engine::Handle<widgets::Label> roleName;
  engine::Handle<widgets::Label> txtNameLvl;
  std::string promptText;
  static inline engine::Handle<UIRoleSelect> roleSeleclt;
  float fRoleRotate = 90;
  // The mini scene and its player view, as engine components of the areas above.
  engine::Handle<engine::Component> mMiniScene;
  engine::Handle<engine::Component> p3dCurPlayer;

  // A new mini scene of the kind from the current mini-scene root; none without a root.
  static inline std::function<engine::Component*(const std::string& kind)> fnCreateMiniScene;
  // The player view of a mini scene; none when it has none.
  static inline std::function<engine::Component*(engine::Component* scene)> fnPlayerViewOf;
  // Shows the role's model in the view, in its act 160 when the model was made.
  static inline std::function<void(engine::Component* view, const Def::Role& role)> fnShowRole;
  static inline std::function<void(engine::Component* view, float angle)> fnRotateView;

  void OnSelRole();
  void OnSelectRoleAndStart();
  void OnDeleteRole();
  void OnConfirmDelRole();
  void OnCancelDeleteRole();
  void OnBtnCreateRole();
  void OnBack();
  void OnRoleDrag(float voffset_x, float voffset_y);
  void OnRoleListUpdate();
  void OnRoleCreateSucc(const Def::Role& role) { CurSelCand = role; }
  void ShowRecordSelectRoleList();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIRoleSelect>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  void _ChooseDefault();
  void _RefreshList();
  void _ShowRole(const std::optional<Def::Role>& role);
  engine::Routine crShowRecord();
  engine::Routine crWaitMainRole();
  bool bPromptTaken = false;
};
