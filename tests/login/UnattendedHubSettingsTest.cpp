// The packaged town against the dev servers: the realm's two broadcasts play on the hub's
// marquee one after the other, and the packaged settings form, world map and display settings
// come up bound to every control they name.
#include <gtest/gtest.h>

#include <string>

#include "../../tools/devservers/BroadcastData.h"
#include "UnattendedRun.h"
#include "battle/UIExceptPlayer.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UISystem.h"
#include "lobby/UIWorldMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/UIFormRes.h"

namespace {

// Drives the packaged client through the shared unattended boot, then opens the hub's forms by
// direct calls instead of taps.
class UnattendedHubSettingsTest : public UnattendedRunFixture {
 protected:
  UnattendedHubSettingsTest() : UnattendedRunFixture("unattended-hub-settings") {}
  // Gives the first T whose object is active in the hierarchy. Null therefore means that none is
  // showing, even if an inactive one exists.
  template <class T>
  T* Shown() {
    for (T* f : engine::Engine::Current()->FindObjectsOfType<T>())
      if (f->gameObject()->activeInHierarchy()) return f;
    return nullptr;
  }
};

TEST_F(UnattendedHubSettingsTest, TheRealmsBroadcastsPlayInTurnAndThePackagedFormsAreBound) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = true;
  o.bSocial = true;
  Boot(o);
  const std::string first = std::string("notice: marquee ") + devservers::SystemBroadcasts::kFirst;
  const std::string second = std::string("notice: marquee ") + devservers::SystemBroadcasts::kSecond;
  ASSERT_TRUE(h.StepUntil([&] { return LineOf(first) >= 0; }, 60, 0.025f));
  // Engine time, not wall time, read right after the step that logged the first broadcast, so a
  // slow machine does not change the measured gap.
  const float at = engine::Engine::Current()->time().time;
  ASSERT_TRUE(h.StepUntil([&] { return LineOf(second) >= 0; }, 20, 0.025f));
  // The tolerance is two 0.025 s steps, so 13.45 s passes. Had both lines come together, the
  // second wait would end at once and the gap would be near 0.
  EXPECT_GE(engine::Engine::Current()->time().time - at, 13.5f - 0.05f);

  UILobby* hub = Lobby::UI();
  ASSERT_NE(hub, nullptr);
  hub->InvokeUISys();
  h.Frames(2, 0.025f);
  UISystem* sys = Shown<UISystem>();
  ASSERT_NE(sys, nullptr);
  // EXPECT keeps the loop going after an unbound control, so the rest are still checked.
  for (bool bound : {bool(sys->cbAudio), bool(sys->cbMusic), bool(sys->tggJS), bool(sys->cbDragJS), bool(sys->cbMoveJS),
                     bool(sys->cbFixJS), bool(sys->tggDispNum), bool(sys->tgDisp1), bool(sys->tgDisp2),
                     bool(sys->tgDisp3), bool(sys->cbPushNotify), bool(sys->tgPowerSave), bool(sys->goGiftCode),
                     bool(sys->btnShare), bool(sys->tggBattleBtnM), bool(sys->tgBattleBtn1), bool(sys->tgBattleBtn2),
                     bool(sys->ActivityCode)})
    EXPECT_TRUE(bound);
  EXPECT_GE(LineOf("hud: settings audio "), 0);
  sys->OnClose();
  h.Frames(10, 0.025f);
  hub->InvokeWorldMap();
  h.Frames(2, 0.025f);
  UIWorldMap* map = Shown<UIWorldMap>();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->arBtns.size(), 2u);
  for (auto& b : map->arBtns) {
    // Fatal, because the next line dereferences both the button and its marker.
    ASSERT_TRUE(b && b->goEffCur);
    // The marker must be lit on the town's button and dark on the other, so a marker lit on both
    // fails too.
    EXPECT_EQ(b->goEffCur->activeSelf(), b->nSceneIdx == devservers::DevServers::kTownScene) << b->nSceneIdx;
  }
  // The battle HUD's display settings, from their own bundle.
  engine::GameObject* except = UIFormRes::LoadUIObjectFromBundle("", "UIExceptPlayer", hub->trAnchorFormModal);
  // The form hangs under the hub's modal anchor, so its bindings are checked without starting a
  // fight.
  ASSERT_NE(except, nullptr);
  auto* disp = except->GetComponent<UIExceptPlayer>();
  ASSERT_NE(disp, nullptr);
  EXPECT_TRUE(disp->tggDispNum && disp->tgDisp1 && disp->tgDisp2 && disp->tgDisp3);
}

}  // namespace
