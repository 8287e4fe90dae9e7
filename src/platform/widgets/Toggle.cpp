#include "platform/widgets/Toggle.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/widgets/Widget.h"

namespace widgets {

namespace {
Toggle* gCurrent = nullptr;

// Live toggles per engine, for radio groups.
std::map<const engine::Engine*, std::vector<Toggle*>>& All() {
  static std::map<const engine::Engine*, std::vector<Toggle*>> m;
  return m;
}
}  // namespace

Toggle* Toggle::current() { return gCurrent; }

Toggle* Toggle::GetActiveToggle(engine::Engine& e, int group) {
  auto it = All().find(&e);
  if (it == All().end() || group == 0) return nullptr;
  for (Toggle* t : it->second)
    if (t->mGroup == group && t->mValue) return t;
  return nullptr;
}

void Toggle::Awake() {
  All()[&engine()].push_back(this);
  mValue = mStartsActive;
  ShowState();
}

void Toggle::OnDestroy() {
  auto it = All().find(&engine());
  if (it == All().end()) return;
  std::erase(it->second, this);
  if (it->second.empty()) All().erase(it);
}

void Toggle::Start() {
  mStarted = true;
  mValue = mStartsActive;
  ShowState();
}

void Toggle::SetActiveSprite(Widget* w) {
  mActiveSprite = w;
  ShowState();
}

void Toggle::SetOnChangeBinding(engine::GameObject* target, std::string method) {
  mOnChangeTarget = target;
  mOnChangeMethod = std::move(method);
}

void Toggle::ShowState() {
  if (Widget* w = mActiveSprite.Get()) w->SetAlpha(mValue ? 1.0f : 0.0f);
}

void Toggle::Set(bool on, bool notify) {
  if (!mStarted) {
    mValue = mStartsActive = on;
    ShowState();
    return;
  }
  if (on == mValue) return;
  if (!on && mGroup != 0 && !mOptionCanBeNone) {
    bool otherOn = false;
    for (Toggle* t : All()[&engine()])
      if (t != this && t->mGroup == mGroup && t->mValue) otherOn = true;
    if (!otherOn) return;
  }
  mValue = on;
  ShowState();
  if (on && mGroup != 0) {
    std::vector<engine::Handle<Toggle>> others;
    for (Toggle* t : All()[&engine()])
      if (t != this && t->mGroup == mGroup && t->mValue) others.emplace_back(t);
    for (auto& h : others)
      if (Toggle* t = h.Get()) {
        t->mValue = false;
        t->ShowState();
        if (notify) t->Notify();
      }
  }
  if (notify) Notify();
}

void Toggle::Notify() {
  Toggle* saved = gCurrent;
  gCurrent = this;
  onChange.Invoke();
  CallBinding(mOnChangeTarget.Get(), mOnChangeMethod, static_cast<engine::Component*>(this));
  gCurrent = saved;
}

bool Toggle::ReceiveMessage(std::string_view name, const MessageArg&) {
  if (name != kOnClick) return false;
  if (enabled()) SetValue(!mValue);
  return true;
}

void Toggle::SetSilently(std::initializer_list<Toggle*> set, Toggle* on) {
  if (!on) return;
  // On first, so that a radio group never refuses the others' switching off.
  on->Set(true, false);
  for (Toggle* t : set)
    if (t && t != on) {
      if (!t->mStarted) t->mStartsActive = false;
      t->mValue = false;
      t->ShowState();
    }
}

}  // namespace widgets
