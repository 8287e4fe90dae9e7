// Injected touches: hit tests against widget rectangles, topmost first, and the events
// they deliver.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/DragDropItem.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/Root.h"

using engine::TouchPhase;

namespace {

// Tests build controls with Touchable, feed them with Touch and compare the shared log, which
// holds the events of all controls in the order of delivery. Order across objects is therefore
// checked too, such as a drop on one object before the release of another.
class CameraTest : public WidgetFixture {
 protected:
  // A touchable rectangle that logs its events as "<name>:<event>".
  engine::GameObject* Touchable(const char* name, int w, int h, engine::Vector3 pos, int depth = 0,
                                engine::GameObject* parent = nullptr) {
    widgets::Widget* wd = Rect(name, w, h, pos, parent);
    wd->SetDepth(depth);
    // The collider gets the widget's own size, so the touch area and the drawn rectangle agree in
    // the hit tests.
    wd->gameObject()->AddComponent<widgets::BoxCollider>()->Set({}, {float(w), float(h), 0});
    Listen(wd->gameObject());
    return wd->gameObject();
  }
  // The callbacks capture the name by value and the fixture by pointer. They go on the object's
  // one listener, so a test that assigns a callback again replaces the logging one.
  void Listen(engine::GameObject* go) {
    auto* l = widgets::EventListener::Get(go);
    std::string n = go->name();
    l->onPress = [this, n](engine::GameObject*, bool down) { log.push_back(n + (down ? ":press" : ":release")); };
    l->onClick = [this, n](engine::GameObject*) { log.push_back(n + ":click"); };
    l->onDragStart = [this, n](engine::GameObject*) { log.push_back(n + ":dragstart"); };
    l->onDrag = [this, n](engine::GameObject*, engine::Vector2 d) {
      // The casts cut off fractions, so the expected strings hold whole numbers only.
      log.push_back(n + ":drag " + std::to_string(int(d.x)) + "," + std::to_string(int(d.y)));
    };
    l->onDragEnd = [this, n](engine::GameObject*) { log.push_back(n + ":dragend"); };
    l->onDrop = [this, n](engine::GameObject*, engine::GameObject* d) { log.push_back(n + ":drop " + d->name()); };
    l->onSelect = [this, n](engine::GameObject*, bool on) { log.push_back(n + (on ? ":select" : ":deselect")); };
  }
  // Takes a point in UI units, turns it into screen pixels and runs one frame, in which the camera
  // delivers the events. Calls with the same finger number continue one touch.
  void Touch(engine::Vector2 uiPoint, TouchPhase phase, int finger = 0) {
    eng.input().InjectTouch(finger, Screen(uiPoint.x, uiPoint.y), phase);
    Frames(1);
  }
  std::vector<std::string> log;
};

// On the 1280 by 720 screen the centre (640, 360) is the world origin and one pixel is one unit,
// so (100, -60) lands on (740, 300).
TEST_F(CameraTest, ScreenAndWorldPointsMapBothWays) {
  EXPECT_EQ(camera->ScreenToWorldPoint({640, 360}), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(camera->ScreenToWorldPoint({0, 0}), (engine::Vector3{-640, -360, 0}));
  EXPECT_EQ(camera->WorldToScreenPoint({100, -60, 0}), (engine::Vector2{740, 300}));
  EXPECT_EQ(widgets::Camera::FindCameraForLayer(eng, 0), camera);
  // The mask has one bit per layer. With only bit 5 set, the camera stops serving layer 0 and the
  // lookup for that layer finds none.
  camera->SetEventReceiverMask(1 << 5);
  EXPECT_EQ(widgets::Camera::FindCameraForLayer(eng, 0), nullptr);
  EXPECT_EQ(widgets::Camera::FindCameraForLayer(eng, 5), camera);
}

// A viewport point spans the orthographic view from the camera's place; its depth is kept.
TEST_F(CameraTest, ViewportPointsSpanTheOrthographicViewAroundTheCamera) {
  // The size is half the view's height, so the view runs from -2 to 2 upward and from -2a to 2a
  // across, where a is the aspect of about 1.78.
  camera->SetOrthographicSize(2);
  EXPECT_NEAR(camera->aspect(), 1280.0f / 720, 1e-6);
  const float a = 1280.0f / 720;
  EXPECT_EQ(camera->ViewportToWorldPoint({0.5f, 0.5f, 0.1f}), (engine::Vector3{0, 0, 0.1f}));
  const engine::Vector3 corner = camera->ViewportToWorldPoint({1, 0, 0});
  EXPECT_NEAR(corner.x, 2 * a, 1e-5);
  EXPECT_NEAR(corner.y, -2, 1e-5);
  camera->transform()->SetPosition({10, 5, 0});
  // A quarter of the view right of the centre is 0.25 * 4a = a, and a quarter below it is 0.25 * 4
  // = 1. Added to the camera's place (10, 5), that gives (10 + a, 4).
  const engine::Vector3 moved = camera->ViewportToWorldPoint({0.75f, 0.25f, 0});
  EXPECT_NEAR(moved.x, 10 + a, 1e-5);
  EXPECT_NEAR(moved.y, 4, 1e-5);
  // A screen without height must give an aspect of 0 instead of a division by zero.
  eng.app().screenHeight = 0;
  EXPECT_EQ(camera->aspect(), 0);
}

TEST_F(CameraTest, RootMakesTheScreenItsManualHeightHigh) {
  engine::GameObject* rootGo = eng.CreateGameObject("UIRoot");
  auto* root = rootGo->AddComponent<widgets::Root>();
  engine::GameObject* camGo = eng.CreateGameObject("Camera", rootGo->transform());
  auto* cam = camGo->AddComponent<widgets::Camera>();
  cam->SetEventReceiverMask(1 << 5);
  // The scale is 2 over the manual height, which is 640 until set, so 640 root units span two
  // world units. One screen pixel is then worth 640 / 720 root units.
  EXPECT_FLOAT_EQ(rootGo->transform()->localScale().x, 2.0f / 640);
  EXPECT_FLOAT_EQ(root->pixelSizeAdjustment(), 640.0f / 720);
  // Taken back into root units, the screen's top right corner lies half the manual height up, at
  // 320, and 320 * 1280 / 720, about 569, to the right.
  engine::Vector3 top = rootGo->transform()->InverseTransformPoint(cam->ScreenToWorldPoint({1280, 720}));
  EXPECT_NEAR(top.x, 320.0f * 1280 / 720, 1e-3);
  EXPECT_NEAR(top.y, 320, 1e-3);
  root->SetManualHeight(1080);
  EXPECT_FLOAT_EQ(rootGo->transform()->localScale().y, 2.0f / 1080);
}

// Press and select come when the touch begins, release and click when it ends. The selection
// outlasts the touch.
TEST_F(CameraTest, TapPressesSelectsReleasesAndClicks) {
  Touchable("Btn", 100, 50, {100, 0, 0});
  Touch({120, 10}, TouchPhase::Began);
  EXPECT_EQ(log, (std::vector<std::string>{"Btn:press", "Btn:select"}));
  // The hit is the touched point itself, (120, 10), and not the button's centre at (100, 0).
  EXPECT_EQ(widgets::Camera::LastHit(), (engine::Vector3{120, 10, 0}));
  Touch({122, 10}, TouchPhase::Moved);  // within the drag threshold
  Touch({122, 10}, TouchPhase::Ended);
  EXPECT_EQ(log, (std::vector<std::string>{"Btn:press", "Btn:select", "Btn:release", "Btn:click"}));
  EXPECT_EQ(widgets::Camera::SelectedObject()->name(), "Btn");
}

TEST_F(CameraTest, TouchSeenOnlyAtItsEndStillClicks) {
  Touchable("Btn", 100, 50, {0, 0, 0});
  // Both phases arrive before a single frame runs, so the camera has to deliver the whole tap in
  // that frame and may not drop the press.
  eng.input().InjectTouch(0, Screen(0, 0), TouchPhase::Began);
  eng.input().InjectTouch(0, Screen(0, 0), TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Btn:press", "Btn:select", "Btn:release", "Btn:click"}));
}

// The move to x = 3 stays under the threshold and logs nothing, but it isn't lost: the first drag
// reports 20,4, measured from where the touch began. The next reports only the step since then,
// 100 - 20 = 80. At the end the drop reaches the object under the touch before the dragged item
// gets its release, and no click follows.
TEST_F(CameraTest, DragPastThresholdDragsAndDropsInsteadOfClicking) {
  Touchable("Item", 40, 40, {0, 0, 0}, 1);
  Touchable("Slot", 40, 40, {100, 0, 0});
  Touch({0, 0}, TouchPhase::Began);
  Touch({3, 0}, TouchPhase::Moved);
  Touch({20, 4}, TouchPhase::Moved);
  Touch({100, 4}, TouchPhase::Moved);
  Touch({100, 4}, TouchPhase::Ended);
  EXPECT_EQ(log, (std::vector<std::string>{"Item:press", "Item:select", "Item:dragstart", "Item:drag 20,4",
                                           "Item:drag 80,0", "Item:dragend", "Slot:drop Item", "Item:release"}));
}

// Keeps the surface handed over by the last release and counts the releases, so a test can tell a
// release over nothing from no release at all.
class SkillIcon : public widgets::DragDropItem {
 public:
  engine::GameObject* surface = nullptr;
  int releases = 0;

 protected:
  void OnDragDropRelease(engine::GameObject* s) override {
    surface = s;
    ++releases;
  }
};

TEST_F(CameraTest, DragDropItemFollowsTheTouchAndFindsTheSurface) {
  engine::GameObject* icon = Touchable("Icon", 40, 40, {0, 0, 0}, 5);
  auto* item = icon->AddComponent<SkillIcon>();
  Touchable("Slot", 40, 40, {100, 0, 0});
  Touch({0, 0}, TouchPhase::Began);
  Touch({20, 4}, TouchPhase::Moved);
  EXPECT_TRUE(item->isDragging());
  // The item moves by the same distance as the touch, including the part that was needed to pass
  // the threshold.
  EXPECT_EQ(icon->transform()->localPosition(), (engine::Vector3{20, 4, 0}));
  Touch({100, 4}, TouchPhase::Moved);
  EXPECT_EQ(icon->transform()->localPosition(), (engine::Vector3{100, 4, 0}));
  Touch({100, 4}, TouchPhase::Ended);  // the icon covers the slot but is left out
  // After the release the icon is back where it stood before the drag.
  EXPECT_EQ(icon->transform()->localPosition(), (engine::Vector3{0, 0, 0}));
  ASSERT_NE(item->surface, nullptr);
  EXPECT_EQ(item->surface->name(), "Slot");
  // The surface hears of the drop by its own event as well, besides being passed to the item's
  // release hook.
  EXPECT_NE(std::find(log.begin(), log.end(), "Slot:drop Icon"), log.end());

  widgets::DragStart(icon);  // by name: no touch, no surface
  widgets::DragEnd(icon);
  // One release came from the touch and one from the call by name. The second overwrote the stored
  // Slot with null.
  EXPECT_EQ(item->releases, 2);
  EXPECT_EQ(item->surface, nullptr);
}

TEST_F(CameraTest, ReleaseAwayOrCancelGivesNoClick) {
  Touchable("Btn", 100, 50, {0, 0, 0});
  // With the threshold this high the jump of 300 can't become a drag, so the missing click comes
  // from the release lying outside the button, which reaches only 50 to each side.
  camera->SetDragThreshold(1000);
  Touch({0, 0}, TouchPhase::Began);
  Touch({300, 0}, TouchPhase::Ended);
  Touch({0, 0}, TouchPhase::Began);
  // A canceled touch still sends the release, so a control doesn't stay pressed, but it gives no
  // click even over the button.
  Touch({0, 0}, TouchPhase::Canceled);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Btn:click"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Btn:release"), 2);
}

// Each point lies under several rectangles, and the expected name shows which rule decides. At
// (30, 0) High beats Low by widget depth 5 against 1. At (-40, 0) InUpper wins with widget depth
// 0, because its panel's depth of 2 is compared first.
TEST_F(CameraTest, TopmostByPanelDepthThenWidgetDepth) {
  struct Case {
    engine::Vector2 point;
    const char* expected;
  };
  Touchable("Back", 600, 400, {0, 0, 0}, 0);
  engine::GameObject* bare = Make("Bare");  // a collider without widgets comes last
  bare->AddComponent<widgets::BoxCollider>()->Set({}, {1000, 1000, 0});
  Listen(bare);
  Touchable("Low", 100, 100, {0, 0, 0}, 1);
  Touchable("High", 100, 100, {50, 0, 0}, 5);
  auto* upper = MakeWith<widgets::Panel>("Upper");
  upper->SetDepth(2);
  Touchable("InUpper", 40, 40, {-40, 0, 0}, 0, upper->gameObject());
  engine::GameObject* off = Touchable("Off", 40, 40, {200, 100, 0}, 9);
  // A disabled collider takes no touch, so the one at (200, 100) goes to Back in spite of the
  // depth of 9. The inactive object below behaves the same way.
  off->GetComponent<widgets::BoxCollider>()->SetEnabled(false);
  engine::GameObject* hidden = Touchable("Hidden", 40, 40, {-200, 100, 0}, 9);
  hidden->SetActive(false);
  engine::GameObject* group = Make("Group", nullptr, {200, -100, 0});  // collider on a parent of widgets
  group->AddComponent<widgets::BoxCollider>()->Set({}, {60, 60, 0});
  Listen(group);
  // The group has no widget of its own, so its rank over Back comes from this child's depth.
  Rect("Icon", 60, 60, {}, group)->SetDepth(7);
  // The point (500, 300) lies on Bare's right edge, 1000 / 2 = 500, so the edge counts as inside.
  const Case cases[] = {
      {{-10, 0}, "Low"},       {{30, 0}, "High"},      {{-40, 0}, "InUpper"}, {{200, 100}, "Back"},
      {{-200, 100}, "Back"},   {{200, -100}, "Group"}, {{500, 300}, "Bare"},
  };
  for (const Case& c : cases) {
    // Clearing gives each round its own first entry. From the second round on, the previous
    // control's deselect is logged too, but after the new press, so front() is still the press.
    log.clear();
    Touch(c.point, TouchPhase::Began);
    Touch(c.point, TouchPhase::Ended);
    ASSERT_FALSE(log.empty()) << c.expected;
    EXPECT_EQ(log.front(), std::string(c.expected) + ":press");
    EXPECT_EQ(camera->Raycast(Screen(c.point.x, c.point.y))->name(), c.expected);
  }
  // With only layer 3 in the mask nothing is hit, although several colliders still lie under the
  // point.
  camera->SetEventReceiverMask(1 << 3);
  EXPECT_EQ(camera->Raycast(Screen(0, 0)), nullptr);
}

TEST_F(CameraTest, ClippedOutControlsTakeNoTouch) {
  Touchable("Back", 600, 400, {0, 0, 0});
  auto* list = MakeWith<widgets::Panel>("List");
  list->SetDepth(1);
  list->SetClipping(widgets::Clipping::Clip);
  // The region is a centre and a size, so it covers -50 to 50 both ways. Outside, at y = 120, is
  // cut off and its touch falls through to Back.
  list->SetClipRegion({0, 0}, {100, 100});
  Touchable("Inside", 40, 40, {0, 0, 0}, 0, list->gameObject());
  Touchable("Outside", 40, 40, {0, 120, 0}, 0, list->gameObject());
  EXPECT_EQ(camera->Raycast(Screen(0, 0))->name(), "Inside");
  EXPECT_EQ(camera->Raycast(Screen(0, 120))->name(), "Back");
  // The offset moves the region to y from 50 to 150, which now holds the point at 120.
  list->SetClipOffset({0, 100});
  EXPECT_EQ(camera->Raycast(Screen(0, 120))->name(), "Outside");
}

TEST_F(CameraTest, CurrentTouchDuringDeliveryOnly) {
  engine::GameObject* btn = Touchable("Btn", 100, 50, {0, 0, 0});
  // The start value matches no touch used here, so a callback that finds no current touch can't
  // pass by chance.
  engine::Vector2 seen{-1, -1};
  widgets::Camera* cam = nullptr;
  // This replaces the logging onClick on the same listener. The static accessors are read inside
  // the callback, because they hold values only while the camera is delivering.
  widgets::EventListener::Get(btn)->onClick = [&](engine::GameObject*) {
    if (const widgets::TouchInfo* t = widgets::Camera::CurrentTouch()) seen = t->pos;
    cam = widgets::Camera::Current();
  };
  Touch({10, 5}, TouchPhase::Began);
  Touch({10, 5}, TouchPhase::Ended);
  EXPECT_EQ(seen, Screen(10, 5));
  EXPECT_EQ(cam, camera);
  EXPECT_EQ(widgets::Camera::CurrentTouch(), nullptr);
  widgets::Click(btn);  // by name: no touch
  // The callback ran again and overwrote the camera stored by the tap with null.
  EXPECT_EQ(cam, nullptr);
}

// Each finger keeps its own pressed object, but the selection is shared: pressing B deselects A. A
// still gets its click when its own finger lifts, although B was pressed and released in between.
TEST_F(CameraTest, TwoFingersAreTrackedApart) {
  Touchable("A", 100, 100, {-200, 0, 0});
  Touchable("B", 100, 100, {200, 0, 0});
  eng.input().InjectTouch(0, Screen(-200, 0), TouchPhase::Began);
  eng.input().InjectTouch(1, Screen(200, 0), TouchPhase::Began);
  Frames(1);
  eng.input().InjectTouch(1, Screen(200, 0), TouchPhase::Ended);
  Frames(1);
  eng.input().InjectTouch(0, Screen(-200, 0), TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A:press", "A:select", "B:press", "A:deselect", "B:select", "B:release",
                                           "B:click", "A:release", "A:click"}));
}

}  // namespace
