#pragma once
// The hub's system buttons and their entrance: a button bound to a feature id (with its
// notification mark), the fight panel's variant with a lock and its click relay, and the
// entrance that finds any button in the two fold-out menus or among the other buttons and
// opens the menu that holds one. Buttons and menus are laid out in the hub template; which
// buttons may be seen is the unlock manager's answer. Template types of their names; owned
// by their objects; main thread. Absent widgets and null list entries are skipped.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

namespace widgets {
class Label;
}
class UILobbyExpandMenu;

class UILobbySysBtn : public engine::Component {
 public:
  int32_t nFuncSys = 0;  // eLobbyFuncSys; 0 for a button of no feature
  engine::Handle<engine::GameObject> picNotif;  // lit by the hub's notification marks
  std::string sTag;
  engine::Vector3 vOriPos;  // the laid-out place, recorded by its menu

  static void RegisterFields(engine::ComponentTypeBuilder<UILobbySysBtn>& b);
};

class UILobbyFightSysBtn : public UILobbySysBtn, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> goLock;
  engine::Handle<widgets::Label> txtOpenLvl;
  engine::Handle<engine::GameObject> goEvent;  // receives "OnClickSysBtn" with this button

  // Locked: the lock shows and the label reads the level directly followed by text 749;
  // unlocked: the lock hides and the label keeps its text.
  void SetLock(bool bLock, int32_t nReqLvl);
  void OnClick();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UILobbyFightSysBtn>& b);
};

class UILobbySysEntrance : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<UILobbyExpandMenu> mBasicBtns;  // friends, mail, rank, guild, package
  engine::Handle<UILobbyExpandMenu> mStrBtns;    // the strengthening features
  std::vector<engine::Handle<UILobbySysBtn>> lstOtherBtns;

  void EnterLobby() { RefreshAll(); }
  // Each other button shows exactly when its feature is no longer hidden.
  void RefreshAll();
  void AddOtherSysBtn(UILobbySysBtn* btn) { lstOtherBtns.emplace_back(btn); }
  // The basic menu, the strengthening menu, then the other buttons (one found there is put
  // at its parent's origin); null when no button has the id.
  UILobbySysBtn* GetSysBtn(int32_t sys);
  UILobbySysBtn* GetSysBtnByTag(const std::string& sTag) const;
  void OnBtnExpandBasicBtns();
  void OnBtnExpandStrBtns();
  // Opens the menu holding the button and shrinks the other; nothing for a button of no menu.
  void ShowButtonAndExpand(UILobbySysBtn* btnsys, bool bImmediate);
  void ShrinkAll();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UILobbySysEntrance>& b);

 private:
  UILobbyExpandMenu* _Btn2ExpandMenu(const UILobbySysBtn* btn) const;
};
