// The unattended run's guild forms and monuments step against the dev servers with the
// packaged data, on its own in the road's town: the guild's dots and card, the fort map and
// one fort's detail, a match and its cancel for the main fort, the monument's reward claimed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../../../apps/client/AutoGuildWar.h"
#include "../../login/UnattendedRun.h"
#include "GuildWarData.h"
#include "features/standings/UIGuildWar.h"
#include "data/ServerVariableMgr.h"
#include "Msg/MatchMaking.pb.h"
#include "Msg/OperMail.pb.h"

namespace {

class GuildWarRoadTest : public UnattendedRunFixture {
 protected:
  GuildWarRoadTest() : UnattendedRunFixture("unattended-guild-war") {}
};

TEST_F(GuildWarRoadTest, TheWalkerOpensTheGuildFormsMatchesForAFortAndClaimsTheMonument) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = o.bPVELevel = o.bItemRoad = o.bSocial = true;
  engine::Engine& e = StartClient(std::move(o));
  RegisterPackagedScenes(e);
  engine::GameObject* go = e.CreateGameObject("AutoGuildWar");
  e.DontDestroyOnLoad(go);
  go->AddComponent<AutoGuildWar>();
  e.scenes().LoadScene(0);
  // The step stands late in the road, after the town's pushes: the forts' holders are in.
  ASSERT_TRUE(h.StepUntil([] { return ServerVariableMgr::Instance().GetByIndex(UIGuildWarBtn::VARIABLE_PVP_GUILD_WINER + 1) != nullptr; },
                          60, 0.025f));
  const bool done = h.StepUntil([&] { return LineOf("AutoGuildWar: done") >= 0; }, 300, 0.025f);
  std::string step;  // the step's lines, told when it does not end well
  for (const auto& l : h.console.lines)
    if (l.text.find("AutoGuildWar") != std::string::npos) step += l.text + "\n";
  ASSERT_TRUE(done) << step;
  SCOPED_TRACE(step);
  EXPECT_LT(LineOf("AutoGuildWar: giving up"), 0);
  ExpectInOrder({"AutoGuildWar: guild Lanternwatch dots: hub ", "AutoGuildWar: the guild card: Lanternwatch, ",
                 "AutoGuildWar: the fort map shows 4 forts", "AutoGuildWar: fort 1 Dawn Keep: scale 1.00, look 0, held by Lanternwatch",
                 "AutoGuildWar: fort 4 Far Tower: scale 0.75, look 2, held by nobody", "AutoGuildWar: the detail of Dawn Keep",
                 "AutoGuildWar: the match request was answered", "AutoGuildWar: the monuments list 1 goals; the hub's rank mark is on",
                 "AutoGuildWar: monument \"First to the tower's seventh floor\": state 2, first Mira",
                 "AutoGuildWar: monument \"First to the tower's seventh floor\" now in state 1",
                 "AutoGuildWar: the hub's rank mark is off", "AutoGuildWar: done"});
  std::vector<std::pair<int32_t, int32_t>> matches;
  for (const std::string& body : servers->ReceivedBodies("Msg.MatchMaking.Req")) {
    Msg::MatchMaking::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    matches.emplace_back(req.event(), req.mode());
  }
  EXPECT_EQ(matches, (std::vector<std::pair<int32_t, int32_t>>{{206100, 961001}, {206101, 961001}})) << step;
  int claims = 0;
  for (const std::string& body : servers->ReceivedBodies("Msg.OperMail.Req")) {
    Msg::OperMail::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    claims += req.oper() == 103005 && req.id() == devservers::GuildWarState::kMonumentMail;
  }
  EXPECT_EQ(claims, 1) << step;
}

}  // namespace
