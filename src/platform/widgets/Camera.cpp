/*
 * Turns the frame's touches into messages for the objects under them. Update matches touches to
 * the camera's own list by finger id and passes each through Begin, Move and End; these use
 * Raycast to find the topmost collider and Deliver to send. The object hit at the start stays the
 * target of press, drag and click messages until the touch ends, wherever the finger goes. The
 * current delivery, last hit and selection are shared by all cameras.
 */
#include "platform/widgets/Camera.h"

#include <algorithm>
#include <tuple>

#include "platform/engine/Engine.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Toolkit.h"
#include "platform/widgets/Widget.h"

namespace widgets {

namespace {

// Points at a TouchInfo on the sender's stack, so it holds only while the message is being
// handled.
struct Delivery {
  const TouchInfo* touch = nullptr;
  Camera* camera = nullptr;
};
Delivery gDelivery;
engine::Vector3 gLastHit;
engine::Handle<engine::GameObject> gSelected;

// (has a widget, panel depth, widget depth) of a hit object; larger is on top.
using DepthKey = std::tuple<bool, int, int>;

// Keys compare from left to right: panel depth 2 with widget depth 0 lies above panel depth 1 with
// widget depth 5.
DepthKey KeyOfWidget(const Widget* w) {
  Panel* p = w->panel();
  return {true, p ? p->depth() : 0, w->depth()};
}

// An enabled widget on the object itself decides alone; otherwise the topmost enabled widget below
// it counts. With neither, the false flag sorts the object under everything that has a widget,
// even one at negative depth.
DepthKey RaycastDepth(const engine::GameObject* go) {
  if (auto* own = go->GetComponent<Widget>(); own && own->enabled()) return KeyOfWidget(own);
  DepthKey best{false, 0, 0};
  for (Widget* w : go->GetComponentsInChildren<Widget>())
    if (w->enabled()) best = std::max(best, KeyOfWidget(w));
  return best;
}

}  // namespace

void Camera::Awake() { Toolkit::Add(this); }
void Camera::OnDestroy() { Toolkit::Remove(this); }

engine::Vector3 Camera::ScreenToWorldPoint(engine::Vector2 s) const {
  float w = static_cast<float>(engine().app().screenWidth), h = static_cast<float>(engine().app().screenHeight);
  // The orthographic size is half the view's height in world units: at screen height 800 and size
  // 1, k is 1/400, so y 600 lies 0.5 above the centre.
  float k = h > 0 ? mOrthographicSize / (h * 0.5f) : 0;
  engine::Vector3 local{(s.x - w * 0.5f) * k, (s.y - h * 0.5f) * k, 0};
  return transform()->position() + transform()->rotation() * local;
}

float Camera::aspect() const {
  const float h = static_cast<float>(engine().app().screenHeight);
  return h > 0 ? static_cast<float>(engine().app().screenWidth) / h : 0.0f;
}

// Viewport x and y run from 0 to 1 across the view, with 0.5 at the centre; z is used unscaled as
// an offset along the camera's own axis.
engine::Vector3 Camera::ViewportToWorldPoint(engine::Vector3 v) const {
  const engine::Vector3 local{(v.x - 0.5f) * 2 * mOrthographicSize * aspect(), (v.y - 0.5f) * 2 * mOrthographicSize, v.z};
  return transform()->position() + transform()->rotation() * local;
}

// Undoes ScreenToWorldPoint; depth is dropped.
engine::Vector2 Camera::WorldToScreenPoint(engine::Vector3 world) const {
  float w = static_cast<float>(engine().app().screenWidth), h = static_cast<float>(engine().app().screenHeight);
  engine::Vector3 local = transform()->rotation().Inverse() * (world - transform()->position());
  float k = mOrthographicSize > 0 ? (h * 0.5f) / mOrthographicSize : 0;
  return {local.x * k + w * 0.5f, local.y * k + h * 0.5f};
}

// Order: bottom-left, top-left, top-right, bottom-right.
Corners Camera::ViewWorldCorners() const {
  float w = static_cast<float>(engine().app().screenWidth), h = static_cast<float>(engine().app().screenHeight);
  return {ScreenToWorldPoint({0, 0}), ScreenToWorldPoint({0, h}), ScreenToWorldPoint({w, h}),
          ScreenToWorldPoint({w, 0})};
}

engine::GameObject* Camera::Raycast(engine::Vector2 screen, engine::Vector3* hit,
                                    const engine::GameObject* exclude) const {
  engine::Vector3 world = ScreenToWorldPoint(screen);
  engine::GameObject* best = nullptr;
  DepthKey bestKey{};
  for (BoxCollider* c : Toolkit::Colliders(engine())) {
    engine::GameObject* go = c->gameObject();
    // The layer becomes a shift count below, so it must lie within the 32 bits of the mask.
    if (!c->isActiveAndEnabled() || go->layer() < 0 || go->layer() > 31) continue;
    if (exclude && go->transform()->IsChildOf(exclude->transform())) continue;
    if (!(mEventReceiverMask & (1 << go->layer())) || !c->Contains(world)) continue;
    // An object inside a panel can be hit only where the panel shows that point.
    if (Panel* p = Panel::Find(go->transform()); p && !p->IsVisible(world)) continue;
    DepthKey k = RaycastDepth(go);
    // On equal keys the later collider in the Toolkit's list wins.
    if (!best || k >= bestKey) {
      best = go;
      bestKey = k;
    }
  }
  // Written even when nothing was hit, so LastHit then still tells where the touch was.
  if (hit) *hit = world;
  return best;
}

Camera* Camera::FindCameraForLayer(engine::Engine& e, int layer) {
  if (layer < 0 || layer > 31) return nullptr;
  for (Camera* c : Toolkit::Cameras(e))
    if (c->isActiveAndEnabled() && (c->mEventReceiverMask & (1 << layer))) return c;
  return nullptr;
}

const TouchInfo* Camera::CurrentTouch() { return gDelivery.touch; }
Camera* Camera::Current() { return gDelivery.camera; }
engine::Vector3 Camera::LastHit() { return gLastHit; }
engine::GameObject* Camera::SelectedObject() { return gSelected.Get(); }

void Camera::SetSelectedObject(engine::GameObject* go) {
  engine::GameObject* old = gSelected.Get();
  if (old == go) return;
  // Stored before the messages go out, so both handlers already see the new selection; the old
  // object is told first.
  gSelected = go;
  if (old) SendMessage(old, kOnSelect, false);
  if (go) SendMessage(go, kOnSelect, true);
}

void Camera::Deliver(const TouchInfo& t, engine::GameObject* target, std::string_view name, const MessageArg& arg) {
  if (!target) return;
  // Handlers can cause further deliveries; restoring the saved one gives the outer handler its own
  // touch back.
  Delivery saved = gDelivery;
  TouchInfo copy = t;  // the touch list may change while handlers run
  gDelivery = {&copy, this};
  SendMessage(target, name, arg);
  gDelivery = saved;
}

void Camera::Begin(TouchInfo& t) {
  t.startPos = t.pos;
  t.dragStarted = false;
  engine::GameObject* hit = Raycast(t.pos, &gLastHit);
  t.pressed = hit;
  Deliver(t, hit, kOnPress, true);
  // SetSelectedObject sends its messages without Deliver, so the current touch is set by hand
  // around it.
  Delivery saved = gDelivery;
  gDelivery = {&t, this};
  SetSelectedObject(hit);
  gDelivery = saved;
}

void Camera::Move(TouchInfo& t, engine::Vector2 pos) {
  t.delta = pos - t.pos;
  t.pos = pos;
  engine::GameObject* pressed = t.pressed.Get();
  if (!pressed) return;
  if (!t.dragStarted) {
    // Movement up to the threshold sends nothing, which leaves the touch a possible click.
    if ((t.pos - t.startPos).Magnitude() <= mDragThreshold) return;
    t.dragStarted = true;
    Raycast(t.pos, &gLastHit);
    Deliver(t, pressed, kOnDragStart);
    // The first drag carries the whole way from the start: with threshold 10, two moves of 6 in
    // one direction send 12. The target is read again because the drag-start handler may have
    // destroyed it.
    Deliver(t, t.pressed.Get(), kOnDrag, t.pos - t.startPos);
    return;
  }
  if (t.delta.x != 0 || t.delta.y != 0) {
    Raycast(t.pos, &gLastHit);
    Deliver(t, pressed, kOnDrag, t.delta);
  }
}

// Order matters to handlers: drag end, drop, release, click. A cancelled touch still gets drag end
// and release, so controls can reset, but no drop or click.
void Camera::End(TouchInfo& t, bool cancelled) {
  engine::GameObject* pressed = t.pressed.Get();
  engine::GameObject* under = Raycast(t.pos, &gLastHit);
  if (t.dragStarted) {
    Deliver(t, pressed, kOnDragEnd);
    // The pressed object is left out of this search, or an object dragged along under the finger
    // would hide the surface it is dropped on.
    engine::GameObject* surface = pressed ? Raycast(t.pos, nullptr, pressed) : nullptr;
    if (!cancelled && surface) Deliver(t, surface, kOnDrop, pressed);
  }
  Deliver(t, t.pressed.Get(), kOnPress, false);
  // `under` was found before the messages above, so what their handlers move does not change the
  // click; they may have destroyed the object, hence the last test.
  if (!cancelled && !t.dragStarted && pressed && under == pressed && !pressed->IsDestroyed())
    Deliver(t, pressed, kOnClick);
}

void Camera::Update() {
  // A copy: handlers may inject touches.
  std::vector<engine::Touch> touches = engine().input().touches();
  for (const engine::Touch& in : touches) {
    auto it = std::find_if(mTouches.begin(), mTouches.end(),
                           [&](const TouchInfo& t) { return t.fingerId == in.fingerId; });
    if (it == mTouches.end() || in.phase == engine::TouchPhase::Began) {
      if (it != mTouches.end()) mTouches.erase(it);
      TouchInfo t;
      t.fingerId = in.fingerId;
      t.pos = in.position;
      Begin(t);
      mTouches.push_back(t);
      it = mTouches.end() - 1;
      // A finger first seen in another phase goes on, so one that is already ending gets its press
      // and its end in the same step.
      if (in.phase == engine::TouchPhase::Began || in.phase == engine::TouchPhase::Stationary) continue;
    }
    TouchInfo& t = *it;
    // Runs before the end is handled, so a last change of position still counts as a drag.
    if (in.position.x != t.pos.x || in.position.y != t.pos.y) Move(t, in.position);
    if (in.phase == engine::TouchPhase::Ended || in.phase == engine::TouchPhase::Canceled) {
      // Copied and removed first, so End works on its own touch and the list no longer holds it
      // while handlers run.
      TouchInfo done = t;
      mTouches.erase(it);
      End(done, in.phase == engine::TouchPhase::Canceled);
    }
  }
  // Touches that vanished without an end are cancelled.
  for (size_t i = 0; i < mTouches.size();) {
    int id = mTouches[i].fingerId;
    bool present =
        std::any_of(touches.begin(), touches.end(), [id](const engine::Touch& t) { return t.fingerId == id; });
    if (present) {
      ++i;
      continue;
    }
    TouchInfo done = mTouches[i];
    // The index stays put, as erasing moves the next touch into this place.
    mTouches.erase(mTouches.begin() + static_cast<long>(i));
    End(done, true);
  }
}

}  // namespace widgets
