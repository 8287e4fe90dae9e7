// Camera maths: projection from the vertical field of view and the pixel rectangle,
// viewport and screen rays, look-at, and the configurable screen size.
#include <cmath>

#include "EngineFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Plane.h"
#include "platform/engine/Transform.h"

namespace {

using engine::Vector2;
using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

class CameraTest : public EngineTest {
 protected:
  engine::Camera* Cam() {
    engine::Camera* c = eng->CreateGameObject("cam")->AddComponent<engine::Camera>();
    c->fieldOfView = 90;
    return c;
  }
};

TEST_F(CameraTest, PointsProjectThroughTheFieldOfViewAndThePixelRectangle) {
  eng->app().screenWidth = 800;
  eng->app().screenHeight = 400;
  engine::Camera* cam = Cam();
  EXPECT_FLOAT_EQ(cam->aspect(), 2);
  struct Case {
    const char* what;
    Vector3 world, viewport;
  };
  // At 90 degrees the view is as high as it is deep; twice as wide on a 2:1 screen.
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, {0.5f, 0.5f, 10}},
      {"top edge", {0, 10, 10}, {0.5f, 1, 10}},
      {"right edge", {20, 0, 10}, {1, 0.5f, 10}},
      {"lower left quarter", {-10, -5, 10}, {0.25f, 0.25f, 10}},
  };
  for (const Case& c : cases) ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport, c.what);
  ExpectNear(cam->WorldToScreenPoint({-10, -5, 10}), {200, 100, 10}, "screen pixels");

  // A pixel rectangle of the lower half of the screen: aspect 4, pixels within it.
  cam->SetPixelRect({0, 0, 800, 200});
  EXPECT_FLOAT_EQ(cam->aspect(), 4);
  ExpectNear(cam->WorldToScreenPoint({0, 10, 10}), {400, 200, 10}, "top of the rectangle");
  // The rectangle follows the screen size.
  eng->app().screenWidth = 1600;
  EXPECT_EQ(cam->pixelRect(), (engine::Rect{0, 0, 1600, 200}));
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheirPoint) {
  eng->app().screenWidth = 1280;
  eng->app().screenHeight = 720;
  engine::Camera* cam = Cam();
  cam->fieldOfView = 13.5f;
  cam->transform()->SetPosition({3, 4, -20});
  cam->LookAt({0, 1, 0});
  const Vector3 target{1, 2, 3};
  const Vector3 s = cam->WorldToScreenPoint(target);
  const engine::Ray r = cam->ScreenPointToRay({s.x, s.y});
  EXPECT_NEAR(r.direction.Magnitude(), 1, 1e-5);
  const float d = Vector3::Distance(r.origin, target);
  ExpectNear(r.GetPoint(d), target, "the ray passes through the projected point");
  EXPECT_NEAR(Vector3::Distance(r.origin, cam->transform()->position()), cam->nearClipPlane, 0.01);
  const engine::Ray centre = cam->ViewportPointToRay({0.5f, 0.5f});
  ExpectNear(centre.direction, cam->transform()->forward(), "the centre ray is the view direction");
}

TEST_F(CameraTest, LookAtTurnsForwardToTheTargetAndKeepsUpUpward) {
  engine::Camera* cam = Cam();
  struct Case {
    const char* what;
    Vector3 from, to;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 0}, {0, 0, 5}},
      {"behind", {0, 0, 0}, {0, 0, -5}},
      {"down and aside", {0, 10, -10}, {3, 0, 0}},
      {"straight down", {0, 10, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    cam->transform()->SetPosition(c.from);
    cam->LookAt(c.to);
    ExpectNear(cam->transform()->forward(), (c.to - c.from).Normalized(), c.what);
    EXPECT_GE(cam->transform()->up().y, -1e-4) << c.what;
    EXPECT_NEAR(cam->transform()->right().y, 0, 1e-4) << c.what << ": no roll";
  }
}

}  // namespace

// Viewport rays onto a ground plane: a camera 10 up looking straight down at 90 degrees on a
// square screen sees the ground from -10 to 10; rays parallel to or away from the plane miss.
TEST_F(CameraTest, ViewportRaysMeetTheGroundPlaneOrMiss) {
  eng->app().screenWidth = 400;
  eng->app().screenHeight = 400;
  engine::Camera* cam = Cam();
  cam->transform()->SetPosition({0, 10, 0});
  cam->LookAt({0, 0, 0}, {0, 0, 1});
  const engine::Plane ground(Vector3::Up(), {0, 0, 0});
  struct Case {
    Vector2 viewport;
    float x, z;
  };
  for (const Case& c : {Case{{0.5f, 0.5f}, 0, 0}, Case{{0, 0}, -10, -10}, Case{{1, 0}, 10, -10}}) {
    const engine::Ray r = cam->ViewportPointToRay(c.viewport);
    float d = 0;
    ASSERT_TRUE(ground.Raycast(r, &d)) << c.viewport.x;
    ExpectNear(r.GetPoint(d), {c.x, 0, c.z}, "hit");
  }
  float d = 0;
  EXPECT_FALSE(ground.Raycast(engine::Ray{{0, 10, 0}, {1, 0, 0}}, &d)) << "parallel";
  EXPECT_FALSE(ground.Raycast(engine::Ray{{0, 10, 0}, {0, 1, 0}}, &d)) << "away";
  EXPECT_FLOAT_EQ(engine::Plane({0, 2, 0}, {0, 3, 0}).GetDistanceToPoint({5, 4, 1}), 1) << "the normal is normalised";
}
