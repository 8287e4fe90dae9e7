/*
 * Tracks which of a list of toggles is selected and keeps the others off. Code changes the
 * selection through SetSelection, a toggle's own change message through OnCheck, and both move
 * tgCur before they touch the other toggles. Reports leave only through OnCheck and _Report, where
 * bSendEvent and bStarted can hold them back.
 */
#include "ui/UIToggleGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/widgets/Widget.h"
#include "platform/engine/Transform.h"
#include "script/ScriptObject.h"
#include "ui/UILuaBinding.h"
#include "ui/UILuaNode.h"

void UIToggleGroup::RecreateCheckList() {
  lstTg.clear();
  engine::Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (auto* tg = t->GetChild(i)->gameObject()->GetComponent<widgets::Toggle>()) lstTg.emplace_back(tg);
  // The first toggle in child order becomes the current one; its value is not changed here.
  if (!lstTg.empty()) tgCur = lstTg.front();
}

widgets::Toggle* UIToggleGroup::At(int nIdx) const {
  if (nIdx < 0 || nIdx >= Count()) return nullptr;
  return lstTg[static_cast<size_t>(nIdx)].Get();
}

int UIToggleGroup::GetCurIndex(const widgets::Toggle* tg) const {
  // The test of tg keeps a null argument from matching an emptied handle; the result is then -1,
  // as for a toggle outside the list.
  for (size_t i = 0; i < lstTg.size(); ++i)
    if (tg && lstTg[i].Get() == tg) return static_cast<int>(i);
  return -1;
}

void UIToggleGroup::SetSelection(widgets::Toggle* cb, bool bSendMsg) {
  if (!cb) return;
  tgCur = cb;
  // Silences _Report for any change message that the SetValue calls below set off; the flag goes
  // back on at the end.
  if (!bSendMsg) bSendEvent = false;
  for (auto& h : lstTg) {
    widgets::Toggle* t = h.Get();
    if (!t || t == cb) continue;
    t->SetValue(false);
    t->SetStartsActive(false);
  }
  cb->SetValue(true);
  cb->SetStartsActive(true);
  bSendEvent = true;
}

void UIToggleGroup::OnCheck() {
  widgets::Toggle* t = widgets::Toggle::current();
  if (!t) return;
  if (t == tgCur.Get()) {
    if (!t->value()) {
      t->Set(true, false);  // the selected tab cannot be switched off, and nothing is reported
      return;
    }
  } else if (t->value() && GetCurIndex(t) >= 0) {
    // Must come before the loop: a change message from the former toggle would otherwise find it
    // still current and switch it on again.
    tgCur = t;
    for (auto& h : lstTg) {
      widgets::Toggle* o = h.Get();
      if (!o || o == t) continue;
      o->SetValue(false);
      o->SetStartsActive(false);
    }
  }
  _Report();
}

void UIToggleGroup::_Report() {
  // Nothing is sent before Start has run, while SetSelection has reports muted, or without an
  // event name.
  if (!bSendEvent || !bStarted || sEvent.empty()) return;
  if (engine::GameObject* go = goEvent.Get())
    widgets::SendMessage(go, sEvent, static_cast<engine::Component*>(tgCur.Get()));
  UILuaNode* n = nodeEvent.Get();
  // The Lua member receives the group first and the selected toggle second.
  if (n && n->mScrObj)
    n->mScrObj->CallMember(sEvent, {UILuaBinding::AnyComponent(this), UILuaBinding::AnyComponent(tgCur.Get())});
}

bool UIToggleGroup::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnCheck") return false;
  OnCheck();
  return true;
}

void UIToggleGroup::OnDestroy() { UILuaBinding::Forget(this); }

void UIToggleGroup::RegisterFields(engine::ComponentTypeBuilder<UIToggleGroup>& b) {
  b.Field("goEvent", &UIToggleGroup::goEvent).Field("nodeEvent", &UIToggleGroup::nodeEvent).Field("sEvent", &UIToggleGroup::sEvent);
}
