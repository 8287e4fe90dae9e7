// The unattended run's title and role view step against the dev servers with the packaged
// data: the walker opens the title form from the hub, asks to show the held title that is not
// shown, and the dev server's counter answer shows on the form; then it opens the role view on
// its attribute half, which tells the role's record.
#include <gtest/gtest.h>

#include <string>

#include "../../login/UnattendedRun.h"
#include "Msg/OperItems.pb.h"
#include "TitleData.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"

namespace {

using devservers::TitleState;

class TitleRoadTest : public UnattendedRunFixture {
 protected:
  TitleRoadTest() : UnattendedRunFixture("unattended-titles") {}
};

TEST_F(TitleRoadTest, TheWalkerShowsAHeldTitleAndLooksAtTheRoleView) {
  BootWholeRoad();
  const bool done = h.StepUntil([&] { return LineOf("AutoRoleView: done") >= 0; }, 300, 0.025f);
  std::string lines;  // the step's lines, told when it does not end
  for (const auto& l : h.console.lines)
    if (l.text.find("AutoRoleView") != std::string::npos) lines += l.text + "\n";
  ASSERT_TRUE(done) << lines;
  ExpectInOrder({"AutoRoleView: the hub opens the title form", "AutoRoleView: the title form shows \"",
                 "AutoRoleView: tab titleA: kind combat", "AutoRoleView: request Msg.OperItems.Req 200312: show Novice",
                 "AutoRoleView: answer: counter 10000102 := Novice (942011); the form's tip reads \"Shown\"",
                 "AutoRoleView: the hub opens the role view on its attribute half",
                 "AutoRoleView: the role view shows its own role \"Lv", "AutoRoleView: done"});
  int asked = 0;
  for (const std::string& body : servers->ReceivedBodies("Msg.OperItems.Req")) {
    Msg::OperItems::Req req;
    ASSERT_TRUE(req.ParseFromString(body));
    asked += req.oper() == TitleState::kSetTitleOper;
  }
  // The hub shows the title that arrived in the town, then the walker the other one.
  EXPECT_EQ(asked, 2) << lines;
  EXPECT_EQ(PlayerManager::CurMainRole()->GetCounterNum(TitleState::kCounterTitle, 0), TitleState::kNovice);
  EXPECT_EQ(LineOf("Undefined #"), -1) << "the forms' texts ship in the language table";
}

}  // namespace
