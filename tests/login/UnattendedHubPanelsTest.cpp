// The unattended run's hub panels against the dev servers with the packaged data: the marks lit
// and put out by the second account's mail; the player card of the accepted friend, filled by
// her full record; the energy pop-up from the own-role panel; and the equipment advice once the won level brought the greaves, taken
// once with one arming request whose answer puts them on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnattendedRun.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "item/EquipmentList.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UIRecommandEquipPl.h"
#include "ui/UIForm.h"
#include "ui/UIFormStack.h"

namespace {

constexpr int32_t kGreaves = 115001;

class UnattendedHubPanelsTest : public UnattendedRunFixture {
 protected:
  UnattendedHubPanelsTest() : UnattendedRunFixture("unattended-hub-panels") {}
  // The unattended steps' lines, for a failure's message.
  std::string Steps() const {
    std::string out;
    if (UILobby* hub = Lobby::UI())
      for (const UIFormStack* st : {&hub->stkForms, &hub->stkModalForms})
        for (const auto& f : st->lstForm) out += "open form: " + (f ? f->gameObject()->name() : std::string("<gone>")) + "\n";
    for (const auto& l : h.console.lines)
      if (l.text.find("Auto") != std::string::npos || l.text.find("Hub marks") != std::string::npos) out += l.text + "\n";
    return out;
  }
  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& l : h.console.lines) n += l.text.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(UnattendedHubPanelsTest, TheMarksCardAndEquipmentAdviceFollowTheDevWorld) {
  devservers::Options o;
  o.nCandidates = 1;
  o.bTownEntry = o.bPVELevel = o.bItemRoad = o.bSocial = true;
  Boot(o);
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoHubPanels: closed the energy pop-up") >= 0; }, 180, 0.025f))
      << Steps();
  ASSERT_TRUE(h.StepUntil([&] { return LineOf("AutoHubPanels: answer") >= 0; }, 20, 0.025f)) << Steps();
  // The mail lights its mark until its cakes are taken.
  // Other marks (the worn fight badge's) may come first on the marks' line.
  ExpectInOrder({"mail: a mail is unread or holds items", "AutoFriends: taking Honey Cake x2",
                 "AutoFriends: attachment taken"});
  const int lastMailLit = [&] {
    int at = -1;
    for (size_t i = 0; i < h.console.lines.size(); ++i)
      if (const std::string& t = h.console.lines[i].text;
          t.starts_with("Hub marks lit: ") && t.find("mail: a mail is unread") != std::string::npos)
        at = int(i);
    return at;
  }();
  EXPECT_LT(lastMailLit, LineOf("AutoFriends: done")) << "no mark after the mail was emptied";
  // The accepted friend's card.
  ExpectInOrder({"AutoFriends: Mira is a friend now", "AutoShop: gold purchases made",
                 "AutoHubPanels: opening the player card of Mira", "Player card: Mira, a friend",
                 "Player card: Mira Lv 12, a friend", "AutoHubPanels: the card shows Mira Lv 12, a friend",
                 "AutoHubPanels: closed the player card", "AutoHubPanels: tapping the energy button",
                 "Energy purchases left ", "AutoHubPanels: closed the energy pop-up"});
  // The advice the won level's greaves brought, offered back in the town and taken once.
  ExpectInOrder({"AutoFight: result win", "Gained Imp Greavesx1",
                 "Recommended equipment: Imp Greaves beats what is worn",
                 "AutoHubPanels: the pop-up recommends Imp Greaves; wearing it",
                 "AutoHubPanels: request Msg.OperItems.Req: wear",
                 "AutoHubPanels: answer Msg.OperItems.Res: Imp Greaves worn in field 15"});
  EXPECT_EQ(Count("AutoHubPanels: request Msg.OperItems.Req"), 1);
  EXPECT_EQ(Count("Recommended equipment: "), 1) << "offered once, taken at once";
  MainRole* me = PlayerManager::CurMainRole();
  ASSERT_TRUE(me && me->mEquipList);
  const ItemPtr worn = me->mEquipList->GetEquipByField(15);
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->src.idx(), kGreaves);
  EXPECT_EQ(ItemPackage::Cur()->GetItemNum(kGreaves), 0) << "out of the bag";
  // Worn, the greaves are offered no more.
  h.Frames(10, 0.025f);
  UILobby* hub = Lobby::UI();
  ASSERT_TRUE(hub && hub->mRecomEqPl);
  EXPECT_FALSE(hub->mRecomEqPl->IsShown());
}

}  // namespace
