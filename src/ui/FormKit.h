#pragma once
// The chores every form repeats: showing or hiding a widget or object that may be gone, a
// label's text, a text of the language table, and the notice lists a form listens to while
// shown. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace widgets {
class Label;
}

namespace FormKit {

// Nothing when the object is null or gone; a component or transform shows or hides its object.
inline void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
inline void Show(const engine::Component* c, bool on) {
  if (c) Show(c->gameObject(), on);
}
inline void Show(const engine::Transform* t, bool on) {
  if (t) Show(t->gameObject(), on);
}
template <class T>
void Show(const engine::Handle<T>& h, bool on) {
  Show(h.Get(), on);
}

// Nothing when the label is gone.
void SetText(const engine::Handle<widgets::Label>& h, std::string_view text);
void SetText(widgets::Label* l, std::string_view text);

// The language table's text for `code`.
std::string Text(int32_t code);

// The notice lists a form joins on show and leaves on hide. A list is found again on leave
// through the finder it was joined with, so a list whose owner went away meanwhile (a bag or
// worn list of a role left behind) is skipped instead of touched; nothing is kept of a list
// between the calls. Leaving is in joining order.
class ShownSubscriptions {
 public:
  // Adds `lsn` to the list `find()` gives now, if any. `lsn` is the form itself or a part it
  // owns (they outlive this set), or, as a handle, something that may go first.
  template <class Find, class L>
  void Join(Find find, L* lsn) {
    if (auto* list = find()) {
      list->AddListener(lsn);
      mLeaves.push_back([find, lsn] {
        if (auto* now = find()) now->RemoveListener(lsn);
      });
    }
  }
  template <class Find, class L>
  void Join(Find find, const engine::Handle<L>& lsn) {
    L* l = lsn.Get();
    auto* list = l ? find() : nullptr;
    if (!list) return;
    list->AddListener(l);
    mLeaves.push_back([find, lsn] {
      L* now = lsn.Get();
      if (auto* at = now ? find() : nullptr) at->RemoveListener(now);
    });
  }
  // A list reached as `Notifier::Instance()`.
  template <class Notifier, class L>
  void JoinInstance(L* lsn) {
    Join([] { return &Notifier::Instance(); }, lsn);
  }

  // Leaves every joined list still found; the set is empty afterwards.
  void LeaveAll();
  bool Empty() const { return mLeaves.empty(); }

 private:
  std::vector<std::function<void()>> mLeaves;
};

}  // namespace FormKit
