// The unattended run against the dev servers with the packaged data, as `make run` plays it:
// the main role wears the sample sword (its blade on the hand bone) and the sample wing (on
// its back, configured by the packaged "Wing" text); in the level the wave flaps the wing, the
// double bolt leaves after-images and the second blow shakes the monster it hits.
#include <gtest/gtest.h>

#include <string>

#include "UnattendedRun.h"
#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/attachments/PlayerAttachments.h"
#include "actor/attachments/PlayerGhost.h"
#include "actor/attachments/PlayerShake.h"
#include "actor/attachments/PlayerWingConf.h"
#include "platform/engine/Animation.h"
#include "support/DevServersRun.h"

namespace {

class UnattendedAttachmentTest : public UnattendedRunFixture {
 protected:
  UnattendedAttachmentTest() : UnattendedRunFixture("unattended-attach") {}
  static PlayerMain* Self() {
    PlayerManager* pm = PlayerManager::Cur();
    MainRole* me = pm ? pm->m_MainRole : nullptr;
    return me ? me->PlayerComponent() : nullptr;
  }
};

struct AttachSeen {
  std::string weapon, bladeParent, wing, wingParent;
  int wingConf = 0;
  bool flapped = false, ghost = false, shaken = false;
};

TEST_F(UnattendedAttachmentTest, TheRoleWearsTheSampleSwordAndWingAndItsSkillsLeaveAfterImagesAndShakes) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = true;
  o.bPVELevel = true;
  Boot(o);
  AttachSeen seen;
  auto look = [&] {
    PlayerMain* self = Self();
    if (!self) return;
    if (PlayerWeapon* wp = self->mWeapon.Get(); wp && seen.weapon.empty()) {
      seen.weapon = wp->gameObject()->name();
      for (auto& part : wp->arRebind)
        if (part && part->gameObject()->name() == "blade") seen.bladeParent = part->transform()->parent()->gameObject()->name();
    }
    if (PlayerWing* wing = self->mWing.Get()) {
      if (seen.wing.empty()) {
        seen.wing = wing->gameObject()->name();
        seen.wingParent = wing->transform()->parent()->gameObject()->name();
        seen.wingConf = wing->mConf ? wing->mConf->id : 0;
      }
      seen.flapped |= wing->anmMain && wing->anmMain->lastPlayed() == "wing_flap";
    }
    engine::Engine* eng = h.eng.get();
    seen.ghost |= !eng->FindObjectsOfType<PlayerGhost>().empty();
    for (PlayerShake* s : eng->FindObjectsOfType<PlayerShake>()) seen.shaken |= s->gameObject() != self->gameObject();
  };
  ASSERT_TRUE(h.StepUntil(
      [&] {
        look();
        return LineOf("AutoFight: back in the town") >= 0;
      },
      90, 0.025f));
  EXPECT_EQ(seen.weapon, "wp101001");
  EXPECT_EQ(seen.bladeParent, "Bip01 R Hand");
  EXPECT_EQ(seen.wing, "wg9001");
  EXPECT_EQ(seen.wingParent, "Back");
  EXPECT_EQ(seen.wingConf, 1);
  EXPECT_TRUE(seen.flapped) << "the wave's wing state";
  EXPECT_TRUE(seen.ghost) << "the double bolt's after-images";
  EXPECT_TRUE(seen.shaken) << "the second blow's body shake";
}

}  // namespace
