#pragma once
// Components that switch what a part of a form shows: UIChildrenSwitcher sets, per state
// number, each listed child's visibility, colour or image frame; UISwitchLR is a one-of-n
// selector stepped by left and right buttons that announces a change by name; UISwapPl
// swaps the drawing order of two overlapping panels when its animation's events say so.
// Children, widgets and panels that are missing are skipped. Owned by their object; main
// thread.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Sprite.h"

class UIChildrenSwitcher : public engine::Component {
 public:
  static constexpr int MAX_STATE = 4;
  struct ChildState {
    std::string path;
    int attrtype = 0;  // 0 object on or off, 1 widget colour, 2 image frame
    int state_bits = 0x7fffffff;
    std::array<engine::Color, MAX_STATE> arCol{};  // white
    std::array<int, MAX_STATE> arFrame{};
    engine::Handle<engine::GameObject> trChildCache;
  };
  std::vector<ChildState> lstSt;
  int nMaxStates = 2;

  // Ignored unless 0 <= nSt < nMaxStates.
  void SetChildState(int nSt);
  static void RegisterFields(engine::ComponentTypeBuilder<UIChildrenSwitcher>& b) {
    b.Field("lstSt", &UIChildrenSwitcher::lstSt).Field("nMaxStates", &UIChildrenSwitcher::nMaxStates);
  }
};

class UISwitchLR : public engine::Component, public widgets::MessageReceiver {
 public:
  std::vector<engine::Handle<widgets::Sprite>> arSels;
  engine::Handle<widgets::Label> txtCur;
  std::vector<engine::Color> arColSel, arColUnSel;
  std::vector<std::string> arText;
  int nCurSel = 0;
  engine::Handle<engine::GameObject> goEvent;
  std::string sEvent;

  // Selects and shows nSel, clamped to the choices; announces nothing.
  void SetSel(int nSel);
  void OnBtnL() { _Step(-1); }
  void OnBtnR() { _Step(1); }
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISwitchLR>& b);

 private:
  int _Clamp(int n) const;
  void _Show(int n);
  void _Step(int d);
};

class UISwapPl : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Animator> anmSwap;
  std::string sAnm1, sAnm2;
  engine::Handle<widgets::Panel> pl1, pl2;
  int nPanel1Depth = 0, nPanel2Depth = 0;
  int nCurState = 1;

  // Plays sAnm2 for state 1 and sAnm1 for any other; the depths follow at the turning points.
  void SwapToState(int state);
  void OnTurningPoint1();
  void OnTurningPoint2();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISwapPl>& b);

 protected:
  void Awake() override;

 private:
  void _Depths(int d1, int d2);
};

namespace engine::fields {
template <>
UIChildrenSwitcher::ChildState Read<UIChildrenSwitcher::ChildState>(const nlohmann::json& j, const ObjectLookup& find);
}
