/*
 * Finds, shows and folds out the hub's system buttons. UILobbySysEntrance looks through two expand
 * menus and a list of loose buttons, and leaves the folding itself to the menus. Its toggles and
 * ShowButtonAndExpand shrink one menu when they open the other, so that the two are not left open
 * together. Clicks arrive as named messages; a fight button passes its own click on to goEvent
 * with itself as the argument.
 */
#include "lobby/UILobbySysEntrance.h"

#include "data/GameLang.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobbyExpandMenu.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"

void UILobbySysBtn::RegisterFields(engine::ComponentTypeBuilder<UILobbySysBtn>& b) {
  b.Field("nFuncSys", &UILobbySysBtn::nFuncSys)
      .Field("picNotif", &UILobbySysBtn::picNotif)
      .Field("sTag", &UILobbySysBtn::sTag);
}

void UILobbyFightSysBtn::SetLock(bool bLock, int32_t nReqLvl) {
  if (engine::GameObject* lock = goLock.Get()) lock->SetActive(bLock);
  // Unlocking stops here, so nReqLvl matters only while locked. Level 30 gives "30" followed
  // directly by text 749.
  if (!bLock) return;
  if (widgets::Label* lbl = txtOpenLvl.Get()) lbl->SetText(std::to_string(nReqLvl) + GameLang::GetText(749));
}

void UILobbyFightSysBtn::OnClick() {
  // The button derives from two bases, and the cast picks the engine::Component one. A receiver of
  // OnClickSysBtn therefore has to cast down from engine::Component to get the button back.
  if (engine::GameObject* ev = goEvent.Get()) widgets::SendMessage(ev, "OnClickSysBtn", static_cast<engine::Component*>(this));
}

bool UILobbyFightSysBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != widgets::kOnClick) return false;
  OnClick();
  return true;
}

// This hides the base class's RegisterFields instead of extending it, so the three inherited
// fields are bound again here. A field added to UILobbySysBtn must be added in both places.
void UILobbyFightSysBtn::RegisterFields(engine::ComponentTypeBuilder<UILobbyFightSysBtn>& b) {
  b.Field("nFuncSys", &UILobbyFightSysBtn::nFuncSys)
      .Field("picNotif", &UILobbyFightSysBtn::picNotif)
      .Field("sTag", &UILobbyFightSysBtn::sTag)
      .Field("goLock", &UILobbyFightSysBtn::goLock)
      .Field("txtOpenLvl", &UILobbyFightSysBtn::txtOpenLvl)
      .Field("goEvent", &UILobbyFightSysBtn::goEvent);
}

// Touches the loose buttons only, not those held by the two menus. A button added by
// AddOtherSysBtn keeps its present visibility until this next runs.
void UILobbySysEntrance::RefreshAll() {
  const LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  for (const auto& h : lstOtherBtns) {
    UILobbySysBtn* b = h.Get();
    if (!b) continue;
    // Without the unlock manager nothing has been unlocked yet (a button of no feature shows).
    b->gameObject()->SetActive(fo ? !fo->IsFuctionHided(b->nFuncSys) : b->nFuncSys <= 0);
  }
}

// The search order decides when an id occurs twice: the basic menu wins over the strengthening
// menu, and both win over the loose list. Visibility is not checked for loose buttons, so a hidden
// one can be returned.
UILobbySysBtn* UILobbySysEntrance::GetSysBtn(int32_t sys) {
  if (UILobbyExpandMenu* m = mBasicBtns.Get())
    if (UILobbySysBtn* b = m->GetSysBtn(sys)) return b;
  if (UILobbyExpandMenu* m = mStrBtns.Get())
    if (UILobbySysBtn* b = m->GetSysBtn(sys)) return b;
  for (const auto& h : lstOtherBtns) {
    UILobbySysBtn* b = h.Get();
    if (b && b->nFuncSys == sys) {
      // This lookup has a side effect: a loose button is moved to its parent's origin.
      // GetSysBtnByTag leaves the position alone.
      b->transform()->SetLocalPosition({0, 0, 0});
      return b;
    }
  }
  return nullptr;
}

UILobbySysBtn* UILobbySysEntrance::GetSysBtnByTag(const std::string& sTag) const {
  if (UILobbyExpandMenu* m = mBasicBtns.Get())
    if (UILobbySysBtn* b = m->GetSysBtnByTag(sTag)) return b;
  if (UILobbyExpandMenu* m = mStrBtns.Get())
    if (UILobbySysBtn* b = m->GetSysBtnByTag(sTag)) return b;
  for (const auto& h : lstOtherBtns)
    if (UILobbySysBtn* b = h.Get(); b && b->sTag == sTag) return b;
  return nullptr;
}

void UILobbySysEntrance::OnBtnExpandBasicBtns() {
  UILobbyExpandMenu* basic = mBasicBtns.Get();
  if (!basic) return;
  // An open menu is only closed, and the other menu is not touched. From closed, this menu opens
  // and the other one shrinks.
  if (basic->bIsExpanded()) {
    basic->DoShrink();
    return;
  }
  basic->DoExpand();
  if (UILobbyExpandMenu* str = mStrBtns.Get()) str->DoShrink();
}

void UILobbySysEntrance::OnBtnExpandStrBtns() {
  UILobbyExpandMenu* str = mStrBtns.Get();
  if (!str) return;
  if (str->bIsExpanded()) {
    str->DoShrink();
    return;
  }
  if (UILobbyExpandMenu* basic = mBasicBtns.Get()) basic->DoShrink();
  str->DoExpand();
}

// Tells which menu holds the button. Null means a null button or one in neither menu, such as a
// loose button, and ShowButtonAndExpand then does nothing.
UILobbyExpandMenu* UILobbySysEntrance::_Btn2ExpandMenu(const UILobbySysBtn* btn) const {
  if (!btn) return nullptr;
  for (UILobbyExpandMenu* m : {mBasicBtns.Get(), mStrBtns.Get()})
    if (m && m->Holds(btn)) return m;
  return nullptr;
}

void UILobbySysEntrance::ShowButtonAndExpand(UILobbySysBtn* btnsys, bool bImmediate) {
  UILobbyExpandMenu* holder = _Btn2ExpandMenu(btnsys);
  if (!holder) return;
  // Both menus are visited in a fixed order, basic first, which is also the order the two toggles
  // use. bImmediate affects only the menu being opened; the other one shrinks by DoShrink either
  // way.
  for (UILobbyExpandMenu* m : {mBasicBtns.Get(), mStrBtns.Get()}) {
    if (!m) continue;
    if (m != holder)
      m->DoShrink();
    else if (bImmediate)
      m->DoExpandImmediate();
    else
      m->DoExpand();
  }
}

void UILobbySysEntrance::ShrinkAll() {
  if (UILobbyExpandMenu* m = mBasicBtns.Get()) m->DoShrink();
  if (UILobbyExpandMenu* m = mStrBtns.Get()) m->DoShrink();
}

bool UILobbySysEntrance::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnBtnExpandBasicBtns")
    OnBtnExpandBasicBtns();
  else if (name == "OnBtnExpandStrBtns")
    OnBtnExpandStrBtns();
  else
    return false;
  return true;
}

void UILobbySysEntrance::RegisterFields(engine::ComponentTypeBuilder<UILobbySysEntrance>& b) {
  b.Field("mBasicBtns", &UILobbySysEntrance::mBasicBtns)
      .Field("mStrBtns", &UILobbySysEntrance::mStrBtns)
      .Field("lstOtherBtns", &UILobbySysEntrance::lstOtherBtns);
}
