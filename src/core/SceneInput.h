#pragma once
// Turns the engine's raw touches into presses, releases, clicks, drags and drag ends for
// the touches that reach the 3D scene, and reports them to an ordered list of listeners,
// each of which may stop a press, click or drag from reaching the listeners after it.
// Run once per frame by the client's update; main thread only.
//
// Listeners are not owned; a listener removes itself before it dies. Removing (or adding)
// listeners while a report runs is safe: a listener removed during a report is not called
// again by it, one added during a report first hears the next one. A listener that throws
// is logged and the report goes on to the next listener as if it had passed it through.
#include "core/ListenerList.h"
#include "core/Singleton.h"
#include "platform/engine/Math.h"

class Joystick5;

class SceneInput : public Singleton<SceneInput> {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // A finger went down (bDown) or up.
    virtual void OnPress(int nTouchID, engine::Vector2 vScreenPt, bool bDown, bool& bPassThrough) = 0;
    // A finger went up without having dragged.
    virtual void OnClick(int nTouchID, engine::Vector2 vScreenPt, bool& bPassThrough) = 0;
    // A dragging finger's position this frame and its movement since its previous drag report.
    virtual void OnDrag(int nTouchID, engine::Vector2 vScreenPtCur, engine::Vector2 vScreenPtDelta,
                        bool& bPassThrough) = 0;
    // A dragging finger went up; reaches every listener.
    virtual void OnDragEnd(int nTouchID) = 0;
  };

  struct InputTouchStatus {
    engine::Vector2 touchbegin;  // screen pixels: where the finger's current touch began
    engine::Vector2 lasttouch;   // the position sent with the finger's previous drag report
    bool dragging = false;
    void Reset() { dragging = false; }
  };

  static constexpr int PROC_TOUCH_COUNT = 4;

  float MinDragPixOffset = 20;
  // Stored for whoever registers the joystick; not used here.
  Joystick5* mCurJoystick = nullptr;

  // Reads the current engine's touches (the first PROC_TOUCH_COUNT of them) and reports.
  void OnUpdate();
  void AddListener(Listener* ls);
  void RemoveListener(Listener* ls);
  void RemoveAllListener();

 private:
  template <class F>
  void Report(F&& call);

  ListenerList<Listener> lstListener;
  // Indexed by finger id; a touch whose finger id has no slot is ignored.
  InputTouchStatus arTouchBegin[PROC_TOUCH_COUNT];
};
