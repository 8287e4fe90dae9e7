/*
 * Keeps a small state for each finger slot and turns touch phases into listener calls. A beginning
 * touch records its start, movement past the threshold makes it a drag, and its end reports a
 * release followed by either a drag end or a click.
 */
#include "core/SceneInput.h"

#include <algorithm>
#include <exception>

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"

using engine::TouchPhase;
using engine::Vector2;

void SceneInput::AddListener(Listener* ls) { lstListener.Add(ls); }

void SceneInput::RemoveListener(Listener* ls) { lstListener.Remove(ls); }

void SceneInput::RemoveAllListener() { lstListener.Clear(); }

// `call(listener, bPassThrough)`; the report stops at the first listener that clears the flag.
template <class F>
void SceneInput::Report(F&& call) {
  // Notify still visits the remaining listeners after a stop; this flag makes them be skipped.
  bool stopped = false;
  lstListener.Notify([&](Listener& ls) {
    if (stopped) return;
    bool bPassThrough = true;
    try {
      call(ls, bPassThrough);
    } catch (...) {
      LogMgr::LogException(std::current_exception());
      // The listener may have cleared the flag before it threw.
      bPassThrough = true;
    }
    stopped = !bPassThrough;
  });
}

void SceneInput::OnUpdate() {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  const engine::Input& input = eng->input();
  const int n = std::min(PROC_TOUCH_COUNT, input.touchCount());
  for (int i = 0; i < n; ++i) {
    const engine::Touch touch = input.GetTouch(i);
    const int id = touch.fingerId;
    // The id indexes arTouchBegin, so it is checked apart from the touch count.
    if (id < 0 || id >= PROC_TOUCH_COUNT) continue;
    const Vector2 pos = touch.position;
    InputTouchStatus& st = arTouchBegin[id];

    if (touch.phase == TouchPhase::Ended) {
      Report([&](Listener& ls, bool& pass) { ls.OnPress(id, pos, false, pass); });
      if (st.dragging) {
        // Bypasses Report so that no listener can keep the drag end from the others.
        lstListener.Notify([id](Listener& ls) {
          try {
            ls.OnDragEnd(id);
          } catch (...) {
            LogMgr::LogException(std::current_exception());
          }
        });
      } else {
        Report([&](Listener& ls, bool& pass) { ls.OnClick(id, pos, pass); });
      }
      // Only the drag flag is cleared; the next beginning touch overwrites both positions.
      st.Reset();
      continue;
    }

    if (touch.phase == TouchPhase::Began) {
      Report([&](Listener& ls, bool& pass) { ls.OnPress(id, pos, true, pass); });
      st.touchbegin = pos;
      // The first drag of a touch measures from where it began, not from an older touch.
      st.lasttouch = pos;
    }

    // Moved, stationary, cancelled, and a touch that has just begun.
    if (!st.dragging && (pos - st.touchbegin).SqrMagnitude() > MinDragPixOffset * MinDragPixOffset) st.dragging = true;
    // The test above is strict: at the default 20, an offset of (12, 16) gives 400 and is not yet
    // a drag. Once set, the flag holds even if the finger returns to its start.
    if (st.dragging) {
      // The first report covers the whole way from the start: a touch begun at x = 100 that passes
      // 110 and reaches 130 reports 30.
      const Vector2 last = st.lasttouch;
      st.lasttouch = pos;
      Report([&](Listener& ls, bool& pass) { ls.OnDrag(id, pos, pos - last, pass); });
    }
  }
}
