#pragma once
// A fold-out row of the hub's system buttons behind an expand button. Opening puts each
// button whose feature is no longer hidden into the next slot (fLeftBtnOffset x k along the
// local x axis, k from 1, no gap for a hidden one), sliding it there with its own smooth mover
// or placing it at once; closing slides every active button home, and a button that arrives
// home while the row is still closed is deactivated. A mover is added to a button on its first
// slide and reused. Template type "UILobbyExpandMenu"; owned by its object; main thread.
// Absent widgets and null entries of lstBtns are skipped.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

class UILobbySysBtn;
namespace widgets {
class Animator;
class Button;
class Sprite;
}  // namespace widgets

class UILobbyExpandMenu : public engine::Component, public widgets::MessageReceiver {
 public:
  float fLeftBtnOffset = -60;
  float fMoveMaxSpeed = 300;
  float fEaseOutFactor = 1;
  engine::Handle<widgets::Sprite> picExpandCheck;  // visible exactly while open
  std::vector<engine::Handle<UILobbySysBtn>> lstBtns;
  engine::Handle<widgets::Sprite> picNotify;  // the row's summary mark
  engine::Handle<widgets::Button> btnExpand;
  engine::Handle<widgets::Animator> antBG;  // "Open" and "Close"
  engine::Handle<widgets::Button> btnMail, btnPack, btnRank, btnGuild, btnFriend;

  bool bIsExpanded() const { return mExpanded; }

  void DoExpand() { _Expand(false); }
  void DoExpandImmediate() { _Expand(true); }
  void RefreshAndExpand() { _Expand(true); }
  void DoShrink();
  // The expand button shows when some button's feature is open.
  void RefreshSelf();
  UILobbySysBtn* GetSysBtn(int32_t func_type) const;
  UILobbySysBtn* GetSysBtnByTag(const std::string& tag) const;
  bool Holds(const UILobbySysBtn* btn) const;
  // A button's mover arrived: deactivated when the row is closed.
  void OnBtnFinishMove(engine::GameObject* goBtn);
  void _InitButtonForMotion(UILobbySysBtn* btn);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UILobbyExpandMenu>& b);

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void _Expand(bool bImmediate);
  void _SetExpanded(bool on);
  bool mExpanded = false;
};
