// The team dungeon's win form in the running client, with the form as shipped: the fighters'
// damage shares, the free and paid card rows, the own flips sent to the game server and
// announced to the mate through the loopback battle-sync relay, the mate's flips shown with
// the mate's name, the auto flip, the month card of the paid row, and the close button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "../app/ClientFixture.h"
#include "FightTestSupport.h"
#include "../item/ItemTestSupport.h"
#include "BattleSync/BSType.pb.h"
#include "BattleSync/FlipCard.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/QuestDetail.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Def/Common.pb.h"
#include "Msg/BS.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/GetQuests.pb.h"
#include "Msg/OperTeam.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Msg/SetEvent.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "actor/CharacterSessionSupport.h"
#include "actor/CharacterTestSupport.h"
#include "actor/MainRole.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/BSNetwork.h"
#include "battle/Battle.h"
#include "battle/BattleStatistic.h"
#include "battle/BattleSyncMgr.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleTeamPVECard.h"
#include "battle/UIBattleTeamPVECardFlip.h"
#include "battle/UIBattleTeamPVEPlayerDamage.h"
#include "core/ClientSettings.h"
#include "data/GameLang.h"
#include "data/SceneResMgr.h"
#include "item/UIItemButton.h"
#include "lobby/LoadLevel.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "scene/SceneConfMgr.h"
#include "support/BattleSyncPeer.h"
#include "support/BattleSyncRelay.h"
#include "support/Mutate.h"
#include "script/ScriptMgr.h"
#include "ui/UILuaNode.h"
#include "ui/UICountDown.h"
#include "ui/UIList.h"

namespace clienttest {
namespace {

constexpr int64_t kCardMate = 99;
constexpr int64_t kCardDsid = 770002;
constexpr int32_t kCardScene = 119;
constexpr int32_t kPrize = 101002, kPrize2 = 101003, kKey = 401001;
constexpr uint32_t kMateConv = 0x4d415445;

std::string ShippedCardForm() {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles/UIBattleResult/UIBattleTeamPVECardFlip.prefab");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

template <class M>
Msg::BS::Event CardEv(int32_t code, const M& m) {
  Msg::BS::Event e;
  e.set_ev(code);
  e.set_buf(m.SerializeAsString());
  return e;
}

BattleSync::FlipCard Flip(int64_t player, int32_t pos, int32_t tp, int32_t itm, int32_t num) {
  BattleSync::FlipCard f;
  f.set_player(player);
  f.set_pos(pos);
  f.set_tp(tp);
  f.set_itm1(itm);
  f.set_itmnum1(num);
  return f;
}

class TeamCardFlipTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {});
    ClientTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    chartest::ShipModel1011();
    fighttest::ShipSectionFight(h, {kCardScene});
    h.WriteTemplateBundle("UIBattleResult", {{"UIBattleTeamPVECardFlip", ShippedCardForm()}});
    GameLang::SetText(201, "Close");
  }
  void TearDown() override {
    if (BSNetwork* net = BSNetwork::Cur()) net->DoEndAndDisconnect();
    ClientSettings::Instance().nFrameSyncServerPort = kDefaultPort;
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneResMgr::Instance().mapCachedModel.clear();
    LoadLevel::sLevelName.clear();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ClientTest::TearDown();
  }

  // The hero and the mate in the team dungeon, the mate hosting, the fight's link open to the
  // relay; the paid cards cost 5 keys; the result row names the team form.
  void EnterTeamFight() {
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item())
      if (row.idx() == kCardScene) {
        row.set_pay_cost_c(kKey);
        row.set_pay_cost_num_c(5);
      }
    SceneConfMgr::Instance().mSceneBaseConf = table;
    LoginOnly();
    chartest::LoadShippedActs();
    DeliverClassAndHero(3);
    Msg::OperTeam::Res team;
    team.set_oper(Def::EVENT_TEAM_SYNC);
    Def::Team* t = team.add_team();
    t->set_id(78);
    t->set_type(50);
    for (int64_t id : {kHero, kCardMate}) t->add_member()->set_id(id);
    Send("Msg.OperTeam.Res", team);
    Sync();
    MakePlayerRoot();
    ClientSettings::Instance().nFrameSyncServerPort = relay.Port();
    for (int64_t role : {kHero, kCardMate}) relay.Admit(kCardDsid, role);
    ChangeScene(kCardScene, kCardDsid);
    ASSERT_EQ(ModeName(), "Battle_PVETeam");
    ASSERT_TRUE(PumpUntil([&] {
      Battle* b = Battle::Cur();
      return b && b->GetScene()->buildComplete && Hero() && Hero()->bStarted;
    }));
    Battle* b = Battle::Cur();
    b->OnRecvBattleSyncStart();
    Hero()->mStateMgr->SetStateByType(ePlayerState::stand);
    b->mSync->SetSyncHost(kCardMate);
    Msg::SyncRoles::Res roles;
    *roles.add_role() = chartest::HeroRole(kCardMate);
    roles.mutable_role(0)->set_name("Mate");
    Send("Msg.SyncRoles.Res", roles);
    Config::SceneAttr attr;
    auto* row = attr.add_item();
    row->set_cate(b->SceneConf()->cate());
    row->set_res_pass("UIBattleTeamPVECardFlip");
    Config::ItemBase items;
    itemtest::BaseRow(items, kPrize, "Cleaver", 3, 0);
    itemtest::BaseRow(items, kPrize2, "Axe", 3, 0);
    itemtest::BaseRow(items, kKey, "Key", 1, 0, 99);
    Send("Msg.GetConfig.Res", itemtest::Delivery({{505, &attr}, {220, &items}}));
    Sync();
    ASSERT_TRUE(PumpUntil([&] { return PlayerManager::Cur() && PlayerManager::Cur()->GetPlayer(kCardMate); }));
    ASSERT_TRUE(PumpUntil([&] { return relay.Count("Msg.ChangeScene.Res") >= 1; }));
    mate.Join(kCardDsid);
  }
  PlayerMain* Hero() const {
    engine::GameObject* go = eng->Find("PlayerSelf");
    return go ? go->GetComponent<PlayerMain>() : nullptr;
  }
  void SetDamage(int64_t id, float dam) {
    Player* p = PlayerManager::Cur()->GetPlayer(id);
    ASSERT_TRUE(p && p->mStatistics);
    p->mStatistics->m_fDamage = dam;
  }
  // The win, and the form once it is loaded.
  UIBattleTeamPVECardFlip* Win() {
    Msg::PassLevel::Res res;
    res.set_status(10);
    res.mutable_level()->set_scene(kCardScene);
    res.mutable_level()->set_star(3);
    Send("Msg.PassLevel.Res", res);
    EXPECT_TRUE(PumpUntil([&] { return Form() != nullptr; }));
    return Form();
  }
  UIBattleTeamPVECardFlip* Form() {
    Battle* b = Battle::Cur();
    UIBattle* hud = b ? b->mUIBattle.Get() : nullptr;
    return hud ? dynamic_cast<UIBattleTeamPVECardFlip*>(hud->mUIWin.Get()) : nullptr;
  }
  // The form, its cards dealt.
  UIBattleTeamPVECardFlip* Dealt() {
    UIBattleTeamPVECardFlip* f = Win();
    if (!f) return nullptr;
    EXPECT_TRUE(PumpUntil([&] { return f->goFlipCards->activeInHierarchy(); }));
    return f;
  }
  // The card-flip requests the client sent since the last look, as (pos, free).
  std::vector<std::pair<int32_t, int32_t>> FlipRequests() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const ClientFrame& f : Sync()) {
      Msg::SetEvent::Req r;
      if (f.name == "Msg.SetEvent.Req" && r.ParseFromString(f.body) && r.evt() == Def::EVENT_ITEM_REWARD_FLOP)
        out.emplace_back(r.arg_a(), r.arg_b());
    }
    return out;
  }
  // The server's draw: a new record of the item pushed under the flip operation.
  void Reward(int64_t id, int32_t idx) {
    Msg::GetItems::Res res;
    res.set_oper(Def::EVENT_ITEM_REWARD_FLOP);
    Def::Item* it = res.add_item();
    it->set_id(id);
    it->set_idx(idx);
    it->set_role(kHero);
    it->set_stack(1);
    Send("Msg.GetItems.Res", res);
  }
  // The flips the mate's device heard from the hero's, through the relay (its own come back too).
  std::vector<BattleSync::FlipCard> HeardFlips() {
    std::vector<BattleSync::FlipCard> out;
    for (const Msg::BS::Req& r : mate.received)
      if (r.peer() != kCardMate)
        for (const Msg::BS::Event& e : r.content())
        if (e.ev() == BattleSync::BS_FLIPCARD) out.emplace_back().ParseFromString(e.buf());
    return out;
  }
  static std::string Name(const UIBattleTeamPVECard* c) { return c->txtName->text(); }
  static int32_t ItemOf(const UIBattleTeamPVECard* c) {
    const UIItemButton* cell = c->btnItem.Get();
    return cell && cell->mItem ? cell->mItem->src.idx() : 0;
  }
  void Click(UIBattleTeamPVECard* c) { widgets::Click(c->btnClick->gameObject()); }
  // Hands the mate's flip through the game link, as the server relays battle envelopes.
  void FromMate(const std::vector<Msg::BS::Event>& events) {
    Msg::BS::Req req;
    req.set_peer(kCardMate);
    for (const auto& e : events) *req.add_content() = e;
    Send("Msg.BS.Req", req);
    Sync();
    Frames(1);
  }
  static std::string HeroName() { return PlayerManager::CurMainRole()->mRoleInfo.name(); }

  bstest::BattleSyncRelay relay;
  bstest::BattleSyncPeer mate{relay.Port(), kMateConv, kCardMate};
  const int32_t kDefaultPort = ClientSettings::Instance().nFrameSyncServerPort;
};

// The main path on both devices: the damage shares, the cards 2.5 s after the form, the own
// free flip requested and answered by the bag, its card announced to the mate through the
// relay; the mate's card on the same position, arriving while the own draw is awaited, moves
// on to the next face-down one with the mate's name; the close button usable after 5 s leads
// to the leave button.
TEST_F(TeamCardFlipTest, EachFreeFlipIsRequestedThenAnnouncedAndTheMatesCardShowsWithTheMatesName) {
  ASSERT_NO_FATAL_FAILURE(EnterTeamFight());
  SetDamage(kHero, 100);
  SetDamage(kCardMate, 300);
  UIBattleTeamPVECardFlip* f = Win();
  ASSERT_NE(f, nullptr);
  Frames(2);
  ASSERT_TRUE(f->goDamagePanel->activeInHierarchy());
  UIList* rows = f->uilstPlayerDam.Get();
  ASSERT_EQ(rows->ActiveCount(), 2);
  auto* first = dynamic_cast<UIBattleTeamPVEPlayerDamage*>(rows->At(0));
  auto* second = dynamic_cast<UIBattleTeamPVEPlayerDamage*>(rows->At(1));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->txtName->text(), "Mate");
  EXPECT_EQ(first->txtDam->text(), "75%");
  EXPECT_EQ(first->picBG->spriteName(), "world1");
  EXPECT_TRUE(first->btnAddFriend->gameObject()->activeSelf()) << "a stranger can be befriended";
  EXPECT_EQ(second->txtName->text(), HeroName());
  EXPECT_EQ(second->txtDam->text(), "25%");
  EXPECT_FALSE(second->btnAddFriend->gameObject()->activeSelf()) << "not the own role";
  EXPECT_FALSE(f->goFlipCards->activeInHierarchy());
  EXPECT_FALSE(f->btnBack->gameObject()->activeSelf());

  float t = 0;
  while (!f->goFlipCards->activeInHierarchy() && t < 4) {
    Frames(1, 0.05f);
    t += 0.05f;
  }
  EXPECT_NEAR(t, 2.5f, 0.11f) << "the cards 2.5 s after the gains";
  UIList* free = f->lstCards.Get();
  ASSERT_EQ(free->ActiveCount(), 4);
  EXPECT_EQ(free->At(0)->gameObject()->name(), "1");
  EXPECT_FALSE(f->lstCardsBuy->gameObject()->activeSelf()) << "the paid row 0.8 s later";
  EXPECT_FALSE(f->btnHideCards->isEnabled());

  auto* own = dynamic_cast<UIBattleTeamPVECard*>(free->At(1));
  ASSERT_NE(own, nullptr);
  Click(own);
  EXPECT_EQ(FlipRequests(), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
  EXPECT_FALSE(own->IsEnabled()) << "every card waits for the draw";
  // Meanwhile the mate turned position 1 as well: through the relay it shows on position 2,
  // for position 1 waits for the own draw.
  const BattleSync::FlipCard mates = Flip(kCardMate, 1, 1, kPrize2, 1);
  mate.Send({{BattleSync::BS_FLIPCARD, &mates}});
  auto* next = dynamic_cast<UIBattleTeamPVECard*>(free->At(2));
  ASSERT_TRUE(PumpUntil([&] {
    mate.Pump();
    return next->bOpen;
  }));
  EXPECT_FALSE(own->bOpen);
  EXPECT_EQ(Name(next), "Mate");
  EXPECT_EQ(ItemOf(next), kPrize2);
  EXPECT_TRUE(Logged("team card free 3 shows Mate's 101003 x1"));

  Reward(9001, kPrize);
  ASSERT_TRUE(PumpUntil([&] { return own->bOpen; }));
  EXPECT_EQ(Name(own), HeroName());
  EXPECT_EQ(ItemOf(own), kPrize);
  EXPECT_EQ(Name(next), "Mate") << "the mate's card stays";
  EXPECT_TRUE(f->bOpendFree);
  ASSERT_TRUE(PumpUntil([&] {
    mate.Pump();
    return !HeardFlips().empty();
  }));
  const BattleSync::FlipCard heard = HeardFlips().front();
  EXPECT_EQ(heard.player(), kHero);
  EXPECT_EQ(heard.pos(), 1);
  EXPECT_EQ(heard.tp(), 1);
  EXPECT_EQ(heard.itm1(), kPrize);
  EXPECT_EQ(heard.itmnum1(), 1);
  EXPECT_EQ(heard.itm2(), 0);
  Frames(5);
  // The own flip came back from the relay, and is not shown twice.
  int open = 0;
  for (int i = 0; i < 4; ++i) open += dynamic_cast<UIBattleTeamPVECard*>(free->At(i))->bOpen;
  EXPECT_EQ(open, 2);

  // No second auto flip; the close button after 5 s of the deal, then the leave button.
  ASSERT_TRUE(PumpUntil([&] { return f->btnHideCards->isEnabled(); }, 0.05f));
  EXPECT_TRUE(FlipRequests().empty());
  EXPECT_EQ(f->cdCloseCardBtn->uitxt->text(), "Close");
  widgets::Click(f->btnHideCards->gameObject());
  EXPECT_FALSE(f->btnHideCards->gameObject()->activeSelf());
  EXPECT_TRUE(f->btnBack->gameObject()->activeSelf());
}

// Left alone, the free row turns a card itself at 5 s, never one the mates opened already.
TEST_F(TeamCardFlipTest, TheAutoFlipAtFiveSecondsTurnsTheOnlyFaceDownFreeCard) {
  ASSERT_NO_FATAL_FAILURE(EnterTeamFight());
  UIBattleTeamPVECardFlip* f = Dealt();
  ASSERT_NE(f, nullptr);
  EXPECT_NEAR(f->cdAutoFlip->fSec, 5.0f, 0.03f) << "started at 5 s with the deal";
  const Msg::BS::Event onFirst = CardEv(BattleSync::BS_FLIPCARD, Flip(kCardMate, 0, 1, kPrize2, 1));
  FromMate({onFirst, onFirst, onFirst});
  UIList* free = f->lstCards.Get();
  auto* last = dynamic_cast<UIBattleTeamPVECard*>(free->At(3));
  ASSERT_FALSE(last->bOpen);
  // Timed by frames alone: the link's round trips above took game time of their own.
  const float left = f->cdAutoFlip->fSec;
  ASSERT_GT(left, 0.5f);
  float t = 0;
  while (f->cdAutoFlip->gameObject()->activeSelf() && t < 6) {
    Frames(1, 0.05f);
    t += 0.05f;
  }
  EXPECT_NEAR(t, left, 0.06f);
  EXPECT_EQ(FlipRequests(), (std::vector<std::pair<int32_t, int32_t>>{{3, 1}}));
  EXPECT_FALSE(f->cdAutoFlip->gameObject()->activeSelf());
  Reward(9002, kPrize);
  ASSERT_TRUE(PumpUntil([&] { return last->bOpen; }));
  EXPECT_EQ(Name(last), HeroName());
  // A fourth card of the mate finds no face-down card: dropped.
  FromMate({CardEv(BattleSync::BS_FLIPCARD, Flip(kCardMate, 2, 1, kPrize2, 1))});
  EXPECT_EQ(Name(last), HeroName());
}

// A refused draw brings no item: the card stays closed and every card waits, yet the cards
// still close after 5 s and the leave button leaves the fight.
TEST_F(TeamCardFlipTest, ARefusedDrawLeavesTheCardClosedAndThePlayerCanStillLeave) {
  ASSERT_NO_FATAL_FAILURE(EnterTeamFight());
  UIBattleTeamPVECardFlip* f = Dealt();
  ASSERT_NE(f, nullptr);
  auto* card = dynamic_cast<UIBattleTeamPVECard*>(f->lstCards->At(0));
  Click(card);
  EXPECT_EQ(FlipRequests(), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
  Msg::SetEvent::Res refused;
  refused.set_code(10500001);
  refused.set_evt(Def::EVENT_ITEM_REWARD_FLOP);
  Send("Msg.SetEvent.Res", refused);
  Sync();
  ASSERT_TRUE(PumpUntil([&] { return f->btnHideCards->isEnabled(); }, 0.05f));
  EXPECT_FALSE(card->bOpen);
  EXPECT_FALSE(f->bOpendFree);
  EXPECT_TRUE(FlipRequests().empty()) << "no second flip from the auto flip";
  widgets::Click(f->btnHideCards->gameObject());
  ASSERT_TRUE(f->btnBack->gameObject()->activeSelf());
  widgets::Click(f->btnBack->gameObject());
  Frames(2);
  EXPECT_EQ(Names(Sync()), (std::vector<std::string>{"Msg.ChangeScene.Req"})) << "back to the town";
}

// The paid row: without month-card days only the error; with them a paid flip first is
// allowed, its own bag change is waited for, and the free row is pickable afterwards.
TEST_F(TeamCardFlipTest, APaidFlipNeedsMonthCardDaysAndLeavesTheFreeRowPickable) {
  ASSERT_NO_FATAL_FAILURE(EnterTeamFight());
  UIBattleTeamPVECardFlip* f = Dealt();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return f->lstCardsBuy->gameObject()->activeSelf(); }, 0.05f));
  UIList* paid = f->lstCardsBuy.Get();
  ASSERT_EQ(paid->ActiveCount(), 4);
  auto* card = dynamic_cast<UIBattleTeamPVECard*>(paid->At(2));
  ASSERT_NE(card, nullptr);
  const UIItemButton* cost = card->btnCostItem.Get();
  ASSERT_TRUE(cost && cost->mItem);
  EXPECT_EQ(cost->mItem->src.idx(), kKey);
  EXPECT_EQ(cost->mItem->src.stack(), 5);

  Click(card);
  EXPECT_TRUE(FlipRequests().empty());
  EXPECT_TRUE(Logged("开通月卡，可开启宝箱"));
  EXPECT_TRUE(card->IsEnabled()) << "can be tried again";

  Def::Counter* days = PlayerManager::CurMainRole()->mRoleInfo.add_counter();
  days->set_type(UIBattleTeamPVECardFlip::kMonthCardCounter);
  days->set_num(3);
  Click(card);
  EXPECT_EQ(FlipRequests(), (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));
  auto* freeCard = dynamic_cast<UIBattleTeamPVECard*>(f->lstCards->At(0));
  EXPECT_FALSE(freeCard->IsEnabled());
  // A change of another operation is not the draw.
  Msg::GetItems::Res other;
  other.set_oper(200201);
  Def::Item* it = other.add_item();
  it->set_id(9100);
  it->set_idx(kPrize2);
  it->set_stack(1);
  Send("Msg.GetItems.Res", other);
  Frames(5);
  EXPECT_FALSE(card->bOpen);
  Reward(9003, kPrize);
  ASSERT_TRUE(PumpUntil([&] { return card->bOpen; }));
  EXPECT_EQ(ItemOf(card), kPrize);
  EXPECT_TRUE(f->bOpendBuy);
  EXPECT_FALSE(f->bOpendFree);
  EXPECT_TRUE(freeCard->IsEnabled()) << "the free card is still to turn";
  EXPECT_FALSE(dynamic_cast<UIBattleTeamPVECard*>(paid->At(0))->IsEnabled()) << "one paid card only";
  // The mate's paid card takes the first face-down paid card.
  FromMate({CardEv(BattleSync::BS_FLIPCARD, Flip(kCardMate, 3, 0, kPrize2, 2))});
  auto* first = dynamic_cast<UIBattleTeamPVECard*>(paid->At(0));
  EXPECT_TRUE(first->bOpen);
  EXPECT_EQ(Name(first), "Mate");
  // A card named after a role in the fight but not of the team is not shown.
  Msg::SyncRoles::Res roles;
  *roles.add_role() = chartest::HeroRole(555);
  roles.mutable_role(0)->set_name("Stranger");
  Send("Msg.SyncRoles.Res", roles);
  ASSERT_TRUE(PumpUntil([&] { return PlayerManager::Cur()->GetPlayer(555) != nullptr; }));
  FromMate({CardEv(BattleSync::BS_FLIPCARD, Flip(555, 0, 0, kPrize2, 1))});
  EXPECT_FALSE(dynamic_cast<UIBattleTeamPVECard*>(paid->At(1))->bOpen);
}

// The HUD's script names a quest of the role and a count: above 8 the quest's two rewards join
// the gains and the leave button shows 0.5 s on, without cards; at 8 the cards come as ever.
class TeamCardExtraAwardTest : public TeamCardFlipTest, public testing::WithParamInterface<int> {};

TEST_P(TeamCardExtraAwardTest, AnExtraAwardAboveEightAddsTheQuestsRewardsInPlaceOfTheCards) {
  const int count = GetParam();
  const bool bCards = count <= 8;
  ASSERT_NO_FATAL_FAILURE(EnterTeamFight());
  Config::QuestDetail detail;
  auto* row = detail.add_item();
  row->set_idx(7701);
  row->set_type(1);
  row->set_name("Team bounty");
  row->set_reward_a(kPrize2);
  row->set_num_a(2);
  row->set_reward_b(kKey);
  row->set_num_b(3);
  Send("Msg.GetConfig.Res", itemtest::Delivery({{300, &detail}}));
  Msg::GetQuests::Res quests;
  Def::Quest* q = quests.add_quest();
  q->set_id(77010);
  q->set_idx(7701);
  q->set_type(1);
  q->set_status(1);
  Send("Msg.GetQuests.Res", quests);
  Sync();
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
    TeamAwardHUD = {}
    TeamAwardHUD.__index = TeamAwardHUD
    function TeamAwardHUD.new(node) return setmetatable({ node = node, mt = TeamAwardHUD }, TeamAwardHUD) end
    function TeamAwardHUD:GetPVETeamExtraAward() return 7701, teamAwardCount end)"));
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("teamAwardCount = " + std::to_string(count)));
  UIBattle* hud = Battle::Cur()->mUIBattle.Get();
  auto* node = hud->gameObject()->AddComponent<UILuaNode>();
  node->InitScriptObject("TeamAwardHUD");
  hud->mLuaUIBattle = node;

  UIBattleTeamPVECardFlip* f = Win();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return f->goDamagePanel->activeInHierarchy(); }));
  EXPECT_TRUE(Logged("crShowCommonRewards:7701," + std::to_string(count)));
  EXPECT_EQ(f->cnItemGain.GetItemNum(kPrize2), bCards ? 0 : 2);
  EXPECT_EQ(f->cnItemGain.GetItemNum(kKey), bCards ? 0 : 3);
  EXPECT_EQ(f->uilstAwardItem->ActiveCount(), bCards ? 0 : 2);
  float t = 0;
  while (!f->btnBack->gameObject()->activeSelf() && !f->goFlipCards->activeInHierarchy() && t < 4) {
    Frames(1, 0.05f);
    t += 0.05f;
  }
  EXPECT_EQ(f->goFlipCards->activeInHierarchy(), bCards);
  EXPECT_EQ(f->btnBack->gameObject()->activeSelf(), !bCards);
  EXPECT_NEAR(t, bCards ? 2.5f : 0.5f, 0.11f);
}

INSTANTIATE_TEST_SUITE_P(Counts, TeamCardExtraAwardTest, testing::Values(8, 9));

TEST(TeamCardShareTest, SharesRoundToTheNearestPercentHalvesToEvenAndNothingIsZero) {
  struct Case {
    float dam, total;
    const char* text;
  } cases[] = {
      {300, 400, "75%"}, {100, 400, "25%"}, {1, 8, "12%"},   {3, 8, "38%"}, {0, 400, "0%"},
      {50, 0, "0%"},     {0, 0, "0%"},      {-5, 10, "0%"},  {10, 10, "100%"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UIBattleTeamPVEPlayerDamage::ShareText(c.dam, c.total), c.text) << c.dam << "/" << c.total;
}

// Whatever the mates' devices send as flips: no crash, at most the four free and four paid
// cards open, each once, every one named after the mate.
TEST_F(TeamCardFlipTest, MangledFlipEventsNeverOpenACardTwiceNorNameAnyoneButTheMate) {
  ASSERT_NO_FATAL_FAILURE(EnterTeamFight());
  UIBattleTeamPVECardFlip* f = Dealt();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return f->lstCardsBuy->gameObject()->activeSelf(); }, 0.05f));
  const std::vector<std::string> valid = {Flip(kCardMate, 1, 1, kPrize2, 1).SerializeAsString(),
                                          Flip(kCardMate, 0, 0, kPrize, 3).SerializeAsString(),
                                          Flip(kHero, 2, 1, kPrize, 1).SerializeAsString()};
  f->cdAutoFlip->stopTime();  // the own auto flip is not under test here
  std::mt19937 rng(16101);
  std::vector<std::string> names(8);
  for (int i = 0; i < 300; ++i) {
    Msg::BS::Event e;
    e.set_ev(BattleSync::BS_FLIPCARD);
    e.set_buf(testsupport::Mutate(valid[size_t(i) % valid.size()], rng));
    FromMate({e});
    for (int32_t tp : {0, 1})
      for (int32_t pos = 0; pos < 4; ++pos) {
        UIBattleTeamPVECard* c = f->Card(tp, pos);
        ASSERT_NE(c, nullptr);
        std::string& was = names[size_t(tp * 4 + pos)];
        if (!c->bOpen) {
          ASSERT_TRUE(was.empty());
          continue;
        }
        ASSERT_EQ(Name(c), "Mate");
        if (was.empty()) was = Name(c);
      }
  }
  EXPECT_TRUE(FlipRequests().empty()) << "others' flips send nothing";
}

}  // namespace
}  // namespace clienttest
