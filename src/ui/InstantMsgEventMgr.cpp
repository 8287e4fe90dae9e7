/*
 * Keeps a list of events and mirrors it as buttons on the registered panel. The manager stores an
 * event first and forwards it only if a panel is registered; a panel that starts later rebuilds
 * its buttons from the list. A click travels from button to panel as the message "OnMsgBtnClick"
 * carrying the button component, and the panel passes that button's event to the manager. The
 * detail form reads mEvent while being shown, so it has to be set before that.
 */
#include "ui/InstantMsgEventMgr.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/UICloneUtils.h"
#include "ui/UIFormManager.h"
#include "ui/UIWidgetRepositioner.h"

namespace {
UIGrid* GridBelow(engine::GameObject* go) { return go ? go->GetComponentInChildren<UIGrid>(true) : nullptr; }
}  // namespace

InstantMsgEventMgr& InstantMsgEventMgr::Instance() {
  if (!s_Instance) s_Instance = std::make_unique<InstantMsgEventMgr>();
  return *s_Instance;
}

void InstantMsgEventMgr::AddEvent(InstantMsgEventPtr ev) {
  if (!ev) return;
  lstEvent.push_back(ev);
  if (UIInstantMsgPanel* ui = mIMsgUI.Get()) ui->AddEvent(ev, true);
}

// ---- button

void UIInstantMsgBtn::OnClick() {
  if (engine::GameObject* go = goEvent.Get(); go && content)
    widgets::SendMessage(go, "OnMsgBtnClick", static_cast<engine::Component*>(this));
}

bool UIInstantMsgBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != widgets::kOnClick) return false;
  OnClick();
  return true;
}

// ---- panel

void UIInstantMsgPanel::Start() {
  if (engine::GameObject* p = goPrefab.Get()) p->SetActive(false);
  InstantMsgEventMgr::Instance().SetMsgUI(this);
  _RecreateAll();
}

void UIInstantMsgPanel::OnDestroy() {
  InstantMsgEventMgr& mgr = InstantMsgEventMgr::Instance();
  // Another panel may have registered before this one is destroyed; its registration must survive,
  // so the handle is cleared only when it names this panel or already reads empty.
  if (mgr.mIMsgUI.Get() == this || !mgr.mIMsgUI) mgr.SetMsgUI(nullptr);
}

void UIInstantMsgPanel::_Reposition() {
  if (UIGrid* g = GridBelow(goList.Get())) g->Reposition();
}

void UIInstantMsgPanel::_RecreateAll() {
  // Destroyed at once rather than deferred, so the old buttons are gone before the grid is laid
  // out again.
  for (auto& b : lstBtns)
    if (UIInstantMsgBtn* btn = b.Get()) engine().DestroyImmediate(btn->gameObject());
  lstBtns.clear();
  // Passing false skips the layout per button; one _Reposition after the loop covers them all.
  for (const auto& ev : InstantMsgEventMgr::Instance().GetEnumerator()) AddEvent(ev, false);
  _Reposition();
}

void UIInstantMsgPanel::AddEvent(const InstantMsgEventPtr& ev, bool bReposition) {
  engine::GameObject* prefab = goPrefab.Get();
  UIGrid* grid = GridBelow(goList.Get());
  if (!prefab || !grid) return;
  engine::GameObject* go = UICloneUtils::Clone(prefab, grid->transform());
  if (!go) return;
  UIInstantMsgBtn* btn = go->GetComponent<UIInstantMsgBtn>();
  if (!btn) {
    engine().DestroyImmediate(go);
    return;
  }
  lstBtns.emplace_back(btn);
  // Clicks are sent to this object, where ReceiveMessage picks them up.
  btn->goEvent = gameObject();
  btn->content = ev;
  go->SetActive(true);
  engine::Transform* tr = go->transform();
  tr->SetParent(grid->transform(), false);
  tr->SetLocalPosition({});
  tr->SetLocalRotation({});
  tr->SetLocalScale({1, 1, 1});
  if (bReposition) grid->Reposition();
}

void UIInstantMsgPanel::DelEvent(const InstantMsgEventPtr& ev) {
  // Compares pointers, not contents. An event listed twice has two buttons, and only the first is
  // removed.
  auto it = std::find_if(lstBtns.begin(), lstBtns.end(), [&](const auto& h) { return h && h->content == ev; });
  if (it == lstBtns.end()) return;
  // The object is fetched before the erase, which invalidates `it`.
  engine::GameObject* go = (*it)->gameObject();
  lstBtns.erase(it);
  engine().DestroyImmediate(go);
  _Reposition();
}

bool UIInstantMsgPanel::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "OnMsgBtnClick") return false;
  // An argument of another type, or a component that is no such button, gives null; the message
  // still counts as handled.
  auto* btn = dynamic_cast<UIInstantMsgBtn*>(widgets::ArgOr<engine::Component*>(arg, nullptr));
  if (btn) OnMsgBtnClick(btn->content);
  return true;
}

// ---- detail form

void UIInstantMsgDetail::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  // Without an event the label keeps the text it had.
  if (widgets::Label* l = mDesc.Get(); l && mEvent) l->SetText(mEvent->desc);
}

void UIInstantMsgDetail::OnClose() {
  if (UIFormManager* m = UIFormManager::Cur()) m->HideUIForm(this);
}

bool UIInstantMsgDetail::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnClose") return false;
  OnClose();
  return true;
}
