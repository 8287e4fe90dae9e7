// The unattended run's abyss and crusade step against the dev servers with the packaged data, on
// its own in the road's town: after the abyss level it sweeps the crusade's best run once from
// the crusade form (the sweep's mail is shown as one report row per stage and claimed), then
// fights the run's next stage to its end.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "../../../apps/client/AutoAbyss.h"
#include "../../login/UnattendedRun.h"
#include "AbyssData.h"
#include "Msg/OperMail.pb.h"
#include "Msg/SetEvent.pb.h"

namespace {

class CrusadeRoadTest : public UnattendedRunFixture {
 protected:
  CrusadeRoadTest() : UnattendedRunFixture("unattended-crusade") {}
};

TEST_F(CrusadeRoadTest, TheWalkerSweepsTheBestRunThenFightsTheNextStage) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = o.bPVELevel = o.bItemRoad = o.bSocial = true;
  engine::Engine& e = StartClient(std::move(o));
  RegisterPackagedScenes(e);
  engine::GameObject* go = e.CreateGameObject("AutoAbyss");
  e.DontDestroyOnLoad(go);
  go->AddComponent<AutoAbyss>();
  e.scenes().LoadScene(0);
  const bool done = h.StepUntil([&] { return LineOf("AutoAbyss: done") >= 0 || LineOf("AutoAbyss: giving up") >= 0; },
                                400, 0.025f);
  std::string step;  // the step's lines, told when it does not end well
  for (const auto& l : h.console.lines)
    if (l.text.find("AutoAbyss") != std::string::npos) step += l.text + "\n";
  ASSERT_TRUE(done) << step;
  EXPECT_LT(LineOf("AutoAbyss: giving up"), 0) << step;
  SCOPED_TRACE(step);
  const std::string next = std::to_string(devservers::kCrusadeScene + devservers::kCrusadeBestRun);
  ExpectInOrder({"AutoAbyss: the hub opens the crusade form", "AutoAbyss: the crusade form offers a sweep",
                 "AutoAbyss: the sweep report shows 3 stage run(s)", "AutoAbyss: the crusade fight starts in scene " + next,
                 "AutoAbyss: the crusade stage ends: ", "AutoAbyss: done"});
  int sweeps = 0;
  for (const std::string& body : servers->ReceivedBodies("Msg.SetEvent.Req")) {
    Msg::SetEvent::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    sweeps += req.evt() == 204010;
  }
  EXPECT_EQ(sweeps, 1);
  int claims = 0;
  for (const std::string& body : servers->ReceivedBodies("Msg.OperMail.Req")) {
    Msg::OperMail::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    claims += req.id() == devservers::kCrusadeSweepMail && req.oper() == 103005;
  }
  EXPECT_EQ(claims, 1) << "the sweep's mail is claimed once";
}

}  // namespace
