// The town's scene effect in the unattended run against the dev servers with the packaged
// data: its banner's animator takes the shipped controller from the resources and plays
// that controller's first state.
#include <gtest/gtest.h>

#include "../login/UnattendedRun.h"
#include "lobby/Lobby.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"

namespace {

class TownAnimatorRunTest : public UnattendedRunFixture {
 protected:
  TownAnimatorRunTest() : UnattendedRunFixture("town-animator") {}
};

TEST_F(TownAnimatorRunTest, TheTownBannerPlaysTheDefaultStateOfItsShippedController) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = true;
  Boot(o);
  engine::Animator* banner = nullptr;
  ASSERT_TRUE(h.StepUntil(
      [&] {
        if (!Lobby::Cur()) return false;
        for (engine::Animator* a : h.eng->FindObjectsOfType<engine::Animator>())
          if (a->gameObject()->name() == "Banner") banner = a;
        return banner != nullptr;
      },
      60, 0.025f));
  ASSERT_NE(banner->runtimeAnimatorController, nullptr);
  EXPECT_EQ(banner->controller, "Anim/Banner");
  EXPECT_EQ(banner->playing(), "sway");
  EXPECT_TRUE(banner->HasState("furl"));
}

}  // namespace
