// The battle HUD's boards, drop icons, off-screen arrows and action tips in a running fight,
// through the real process root and Client: the boards the characters get at their build
// (name, level and colour by kind, the NPC's HP and warning bars, the speech bubble), their
// place over the characters, the icon of a picked-up drop flying into the bag, the arrows
// for enemies off screen, and the tip over the role after notable hits.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../combat/ai/AIFightSupport.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "actor/MainRole.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/PlayerHitResult.h"
#include "actor/PlayerInfoBoard.h"
#include "battle/ItemDropMgr.h"
#include "battle/ItemDropObj.h"
#include "battle/Battle_PVE.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleBoarderEnemyIndicator.h"
#include "battle/UIBattleDropItemIconPanel.h"
#include "battle/UIBattleSelfActTip.h"
#include "battle/UIHPBar.h"
#include "combat/BattleDamage.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/TextureWidget.h"

namespace clienttest {
namespace {

constexpr int32_t kBoardMonster = 7201, kBoardElite = 7202, kBoardBoss = 7203, kBoardTownNPC = 7204;

std::string BoardNode(const std::string& root, const char* lobby) {
  const std::string r = root + "/";
  auto n = [](const std::string& name, const std::string& comp, bool active = true) {
    return R"({"name": ")" + name + R"(", "layer": 5, "active": )" + (active ? "true" : "false") +
           R"(, "components": [)" + comp + "]}";
  };
  const std::string label = R"({"type": "widgets.Label", "fields": {"font": "RefFont1", "fontSize": 16}})";
  const std::string sprite = R"({"type": "widgets.Sprite", "fields": {"width": 80, "height": 8}})";
  const std::string filled = R"({"type": "widgets.Sprite", "fields": {"width": 80, "height": 8, "type": 2}})";
  return R"({"name": ")" + root + R"(", "layer": 5, "active": false, "components": [{"type": "PlayerInfoBoard", "fields": {
      "goLogic": {"ref": ")" + r + R"(Logic"}, "mTxtName": {"ref": ")" + r + R"(Logic/Name"},
      "mTxtInfo1": {"ref": ")" + r + R"(Logic/Info1"}, "picHPBG": {"ref": ")" + r + R"(Logic/HPBG"},
      "picHPBar": {"ref": ")" + r + R"(Logic/HPBG/Bar"}, "picWarnBG": {"ref": ")" + r + R"(Logic/WarnBG"},
      "picWarnBar": {"ref": ")" + r + R"(Logic/WarnBG/Bar"}, "antWarnEnd": {"ref": ")" + r + R"(Logic/WarnEnd"},
      "goDlg": {"ref": ")" + r + R"(Dlg"}, "txtDlg": {"ref": ")" + r + R"(Dlg/Text"}, "picDlgBG": {"ref": ")" + r +
         R"(Dlg/BG"}, "txtDlg2": {"ref": ")" + r + R"(Dlg/Text2"}, "picDlgBG2": {"ref": ")" + r + R"(Dlg/BG2"}}}],
    "children": [{"name": "Logic", "layer": 5, "children": [)" +
         n("Name", label) + ", " + n("Info1", label) + ", " +
         R"({"name": "HPBG", "layer": 5, "components": [)" + sprite + R"(], "children": [)" + n("Bar", filled) + "]}, " +
         R"({"name": "WarnBG", "layer": 5, "components": [)" + sprite + R"(], "children": [)" + n("Bar", filled) + "]}, " +
         n("WarnEnd", R"({"type": "widgets.Animator"})") + R"(]},
      {"name": "Dlg", "layer": 5, "children": [)" + n("Text", label) + ", " + n("BG", sprite) + ", " + n("Text2", label) +
         ", " + n("BG2", sprite) + R"(]}, {"name": ")" + lobby + R"(", "layer": 5}]})";
}

// The board root, the drop panel (bag 600 units right of the panel's centre, icons hovering
// 0.4 s without rising), the tip and the arrows, as the components bundle carries them.
std::map<std::string, std::string> BoardTemplates(bool withGold) {
  const std::string animator = R"({"type": "widgets.Animator"})";
  std::string tips;
  for (const char* t : {"Dodge", "DodgePerf", "Counter", "HitFly", "BkBati", "Stun"})
    tips += std::string(tips.empty() ? "" : ", ") + R"({"name": ")" + t + R"(", "layer": 5, "components": [)" + animator + "]}";
  return {
      {"PlayerInfoBoardContainer", R"({"name": "PlayerInfoBoardContainer", "layer": 5, "components": [
          {"type": "PlayerInfoBoardContainer", "fields": {"goPrefabInfoBoard": {"ref": "Board"},
           "goPrefabLobbyNPCInfoBoard": {"ref": "TownBoard"}}}], "children": [)" +
                                       BoardNode("Board", "Ordinary") + ", " + BoardNode("TownBoard", "Town") + "]}"},
      {"UIBattleDropItemIconPanel", R"({"name": "UIBattleDropItemIconPanel", "layer": 5, "components": [
          {"type": "UIBattleDropItemIconPanel", "fields": {"pfItem": {"ref": "Item"}, )" +
                                        std::string(withGold ? R"("pfGold": {"ref": "Gold"}, )" : "") +
                                        R"("trPackage": {"ref": "Bag"}, "txtItemCount": {"ref": "Bag/Count"},
           "antShaker": {"ref": "Bag"}, "fItemStayTimeSpan": 0.4, "cvItemStayY": [[0, 0, 0, 0], [1, 0, 0, 0]],
           "cvItemStayAlpha": [[0, 0, 1, 1], [1, 1, 1, 1]]}}], "children": [
          {"name": "Item", "layer": 5, "components": [{"type": "UIBattleDropItemIconNodeItem", "fields": {"picIcon": {"ref": "Item/Icon"}}}],
           "children": [{"name": "Icon", "layer": 5, "components": [{"type": "widgets.Sprite", "fields": {"spriteName": "Shown"}}]}]},
          {"name": "Gold", "layer": 5, "components": [{"type": "UIBattleDropItemIconNodeGold"}]},
          {"name": "Bag", "layer": 5, "transform": {"position": [600, 0, 0]}, "components": [)" +
                                        animator + R"(], "children": [{"name": "Count", "layer": 5, "components": [
            {"type": "widgets.Label", "fields": {"font": "RefFont1"}}]}]}]})"},
      {"UIBattleSelfActTip", R"({"name": "UIBattleSelfActTip", "layer": 5, "components": [{"type": "UIBattleSelfActTip", "fields": {
          "antTipDodge": {"ref": "Dodge"}, "antTipDodgePerf": {"ref": "DodgePerf"}, "antTipCounter": {"ref": "Counter"},
          "antTipHitFly": {"ref": "HitFly"}, "antTipBkBati": {"ref": "BkBati"}, "antTipStun": {"ref": "Stun"}}}],
          "children": [)" + tips + "]}"},
      {"UIBattleBoarderEnemyIndicator", R"({"name": "UIBattleBoarderEnemyIndicator", "layer": 5, "components": [
          {"type": "UIBattleBoarderEnemyIndicator", "fields": {"goLeft": {"ref": "Left"}, "goRight": {"ref": "Right"}}}],
          "children": [{"name": "Left", "layer": 5}, {"name": "Right", "layer": 5}]})"}};
}

class BattleBoardsTest : public AIFightTest {
 protected:
  void SetUp() override {
    // Town figures are built from their own template.
    chartest::WriteFile(h.DataDir() / "Resources/Prefab/Player/LobbyNPC.json", chartest::kPlayerTemplate);
    AIFightTest::SetUp();
    h.WriteScene("PVE", 6, R"({"objects": [
      {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Main Camera", "transform": {"position": [8, 3, -12]},
       "components": [{"type": "Camera", "fields": {"cullingMask": -33}}, {"type": "MainCamDirector"}]},
      {"name": "BattleMainCamPos", "transform": {"position": [0, 5, -10], "rotation": [30, 0, 0]},
       "components": [{"type": "Camera", "fields": {"cullingMask": -33}}, {"type": "CamPlace"},
                      {"type": "BattleMainCamCtrl", "fields": {"m_CamForInit": {"ref": ""}}}]},
      {"name": "UIRoot", "layer": 5, "components": [{"type": "widgets.Root", "fields": {"manualHeight": 720}}],
       "children": [{"name": "GUI", "layer": 5, "components": [{"type": "Camera", "fields": {"cullingMask": 32}},
         {"type": "widgets.Camera", "fields": {"orthographicSize": 1}}]}]}]})");
    h.WriteTemplateBundle("UIBattleComponents", BoardTemplates(true));
  }
  void TearDown() override {
    NPCRoleConf::Instance().mNPCTypes.reset();
    ItemProMgr::Instance().Clear();
    AIFightTest::TearDown();
  }

  UIBattle* HUD() {
    Battle* b = Battle::Cur();
    return b ? b->mUIBattle.Get() : nullptr;
  }

  // The NPC rows: a monster, an elite, a boss and a town figure, with their titles.
  void DeliverNPCs() {
    Config::RoleAttr st;
    actortest::StRow(st, 1, 1, 500, 10, 0);
    actortest::StRow(st, 1, 20, 900, 20, 0);
    Config::RoleAttrCalc calc;
    actortest::CalcRow(calc, 1, 5, 2000, 5, 1);
    Config::RoleDamage dam;
    for (int lvl = 1; lvl <= 30; ++lvl) actortest::DamRow(dam, lvl, 1000);
    Config::RoleNPC npc;
    for (auto [idx, type, title] : {std::tuple{kBoardMonster, "2", "Grunt"}, std::tuple{kBoardElite, "3", "Chief"},
                                    std::tuple{kBoardBoss, "4", "Dread "}, std::tuple{kBoardTownNPC, "1", "Smith"}}) {
      auto* r = npc.add_item();
      r->set_idx(idx);
      r->set_type(type);
      r->set_model("0");
      r->set_attr(1);
      r->set_name("N" + std::to_string(idx));
      r->set_title(title);
    }
    Send("Msg.GetConfig.Res", itemtest::Delivery({{400, &st}, {403, &calc}, {418, &dam}, {414, &npc}}));
    Sync();
  }
  PlayerMain* Npc(int32_t idx, float x, float hp = 1000) {
    PlayerMain* c = fighttest::SummonNPC(idx);
    EXPECT_NE(c, nullptr) << idx;
    if (!c) return nullptr;
    c->mPlayerAttr->OverrideBattleAttr(5, 1000, 10, 0, 0, 0, 0);
    c->mPlayerAttr->SetHP(hp);
    c->SetPos(x, 0, 0);
    return c;
  }
  // Another player of level 7 beside the hero.
  PlayerMain* Mate(float x) {
    Def::Role r;
    r.set_id(3100);
    r.set_name("Mate");
    r.set_lvl(7);
    r.mutable_attr()->set_hp(1000);
    Player* pl = client().mPlayerManager->Spawn(r, client().curGameMode());
    if (!pl) return nullptr;
    pl->Build();
    pl->SetPlayerTeam(1);
    PlayerMain* c = pl->PlayerComponent();
    if (c) c->SetPos(x, 0, 0);
    return c;
  }
  static PlayerInfoBoard* Board(PlayerMain* pl) { return pl ? pl->mInfoBoard.Get() : nullptr; }
  // A monster of 800 HP in the fight, its board past the bar of the set-up's own HP change.
  PlayerMain* RestingMonster() {
    EnterFight();
    DeliverNPCs();
    PlayerMain* foe = Npc(kBoardMonster, 5, 800);
    Frames(260);
    return foe;
  }
  static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  template <class W>
  static bool Shown(const engine::Handle<W>& h) { return Shown(h.Get()); }

  // Where a scene point must land on the UI camera, computed here from the two cameras.
  engine::Vector3 Expected(engine::Vector3 world) {
    engine::GameObject* go = h.eng->Find("Main Camera");
    const engine::Camera* main = go ? go->GetComponent<engine::Camera>() : nullptr;
    EXPECT_NE(main, nullptr);
    if (!main) return {};
    const engine::Vector3 v = main->WorldToViewportPoint(world);
    const float a = 1280.0f / 720.0f;
    return {(v.x - 0.5f) * 2 * a, (v.y - 0.5f) * 2, 0};
  }

  static void Hit(PlayerMain* att, PlayerMain* targ, float dam, eBattlePlayerDamageModifyType mod,
                  const std::string& tip = "") {
    PlayerHitResult res;
    res.plAttacker = att;
    res.plTarget = targ;
    res.fDamage = dam;
    res.eDamageModifyType = mod;
    res.sUstateTip = tip;
    res.vHitPos = targ->GetPos() + engine::Vector3{0, 1, 0};
    BattleDamage::PostProcPlayerDamage(res);
  }
};

// Every character of the fight gets its board at its build; the name line and its colour
// follow the kind, and the hero's board is rewritten when its level changes.
TEST_F(BattleBoardsTest, EachCharacterGetsABoardWhoseNameAndColourFollowItsKind) {
  EnterFight();
  DeliverNPCs();
  ASSERT_NE(HUD(), nullptr);
  ASSERT_NE(HUD()->mInfoBoardRoot.Get(), nullptr);
  Def::Role lv = me()->mRoleInfo;
  lv.set_lvl(35);
  me()->SetRoleInfoPub(lv);
  const engine::Color yellow{1, 0.92156863f, 0.015686275f, 1};
  struct Row {
    const char* what;
    PlayerMain* pl;
    std::string name, info;
    engine::Color colour;
    const char* marker;  // a child only the chosen template has
  };
  const Row rows[] = {
      {"the hero", hero, "Lv35 Hero", "", yellow, "Ordinary"},
      {"another player", Mate(2), "Lv7 Mate", "", {0, 0.8f, 1, 1}, "Ordinary"},
      {"a boss", Npc(kBoardBoss, 4), "Dread N7203", "", {0.80784315f, 0, 0.85490197f, 1}, "Ordinary"},
      {"an elite", Npc(kBoardElite, 5), "Chief-N7202", "", {0.11764706f, 0.44313726f, 0.84705883f, 1}, "Ordinary"},
      {"a monster", Npc(kBoardMonster, 6), "", "", {1, 1, 1, 1}, "Ordinary"},
      {"a town figure", Npc(kBoardTownNPC, 7), "N7204", "", {0, 0.627451f, 1, 1}, "Town"},
  };
  // A town figure's title goes to the head-text line, which a shown board's refresh gives to
  // the unit states' head text.
  ASSERT_NE(Board(rows[5].pl), nullptr);
  Board(rows[5].pl)->RefreshBaseinfo();
  EXPECT_EQ(Board(rows[5].pl)->mTxtInfo1->text(), "Smith");
  EXPECT_EQ(Board(rows[5].pl)->mTxtInfo1->color(), Board(rows[5].pl)->mTxtName->color());
  Frames(1);
  for (const Row& r : rows) {
    PlayerInfoBoard* b = Board(r.pl);
    ASSERT_NE(b, nullptr) << r.what;
    EXPECT_EQ(b->transform()->parent(), HUD()->mInfoBoardRoot->transform()) << r.what;
    EXPECT_NE(b->transform()->Find(r.marker), nullptr) << r.what;
    EXPECT_TRUE(Shown(b)) << r.what;
    EXPECT_EQ(b->mTxtName->text(), r.name) << r.what;
    EXPECT_EQ(b->mTxtInfo1->text(), r.info) << r.what;
    const engine::Color c = b->mTxtName->color();
    EXPECT_NEAR(c.r, r.colour.r, 1e-6) << r.what;
    EXPECT_NEAR(c.g, r.colour.g, 1e-6) << r.what;
    EXPECT_NEAR(c.b, r.colour.b, 1e-6) << r.what;
  }
  EXPECT_FALSE(Board(hero)->bShowBar);
  EXPECT_TRUE(Board(rows[2].pl)->bShowBar);
  // The templates themselves stay hidden.
  EXPECT_FALSE(HUD()->mInfoBoardRoot->goPrefabInfoBoard->activeSelf());
}

// An NPC's HP bar shows for 5 s after each change of more than 0.1 HP, filled to HP / hpmax
// (empty, not a division, for an hpmax of 0); a running warning hides bar, name and head
// text, and its completion flashes for 0.2 s.
TEST_F(BattleBoardsTest, AnNPCsHPBarShowsFiveSecondsAfterEachChangeAndGivesWayToTheWarning) {
  PlayerMain* foe = RestingMonster();
  PlayerInfoBoard* b = Board(foe);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(Shown(b->picHPBG)) << "no change, no bar";
  foe->mPlayerAttr->SetHP(799.95f);
  Frames(1);
  EXPECT_FALSE(Shown(b->picHPBG)) << "0.05 HP is no change";
  foe->mPlayerAttr->SetHP(500);
  Frames(1);
  ASSERT_TRUE(Shown(b->picHPBG));
  EXPECT_FLOAT_EQ(b->picHPBar->fillAmount(), 0.5f);
  Frames(240);  // 4.8 s
  EXPECT_TRUE(Shown(b->picHPBG));
  foe->mPlayerAttr->SetHP(400);
  Frames(240);
  EXPECT_TRUE(Shown(b->picHPBG)) << "the second change restarted the 5 s";
  Frames(20);
  EXPECT_FALSE(Shown(b->picHPBG));

  // The warning, stepped by hand: the act timeline owns these attributes while an act runs.
  auto& ba = foe->mStateMgr->mStateMgrBattleAttr;
  ba.nWarningBarFrame = 3;
  ba.nWarningBarTotalFrame = 10;
  b->RefreshBattleInfo(0.02f);
  EXPECT_TRUE(Shown(b->picWarnBG));
  EXPECT_FALSE(Shown(b->picHPBG));
  EXPECT_NEAR(b->picWarnBar->fillAmount(), 0.3f, 1e-6);
  EXPECT_FALSE(Shown(b->mTxtName));
  EXPECT_FALSE(Shown(b->mTxtInfo1));
  ba.nWarningBarFrame = 10;
  b->RefreshBattleInfo(0.02f);
  EXPECT_FALSE(Shown(b->picWarnBG));
  ASSERT_TRUE(Shown(b->antWarnEnd));
  EXPECT_EQ(b->antWarnEnd->currentState(), "Show");
  ba.nWarningBarFrame = ba.nWarningBarTotalFrame = 0;
  b->RefreshBattleInfo(0.15f);
  EXPECT_TRUE(Shown(b->antWarnEnd));
  EXPECT_TRUE(Shown(b->mTxtName));
  b->RefreshBattleInfo(0.06f);
  EXPECT_FALSE(Shown(b->antWarnEnd));

  foe->mPlayerAttr->OverrideBattleAttr(5, 0, 10, 0, 0, 0, 0);
  foe->mPlayerAttr->m_fHP = 20;
  b->RefreshBattleInfo(0.02f);
  EXPECT_TRUE(Shown(b->picHPBG));
  EXPECT_EQ(b->picHPBar->fillAmount(), 0.0f);
}

// A resting board leaves its parts alone, and puts back each one switched from outside.
TEST_F(BattleBoardsTest, ARestingBoardPutsBackEachPartSwitchedFromOutside) {
  PlayerMain* foe = RestingMonster();
  PlayerInfoBoard* b = Board(foe);
  ASSERT_NE(b, nullptr);
  auto go = [](engine::Component* c) { return c ? c->gameObject() : nullptr; };
  const struct Part {
    const char* what;
    engine::GameObject* part;
    bool resting;
  } parts[] = {
      {"logic", b->goLogic.Get(), true},           {"bubble", b->goDlg.Get(), false},
      {"HP bar", go(b->picHPBG.Get()), false},     {"warning bar", go(b->picWarnBG.Get()), false},
      {"warning end", go(b->antWarnEnd.Get()), false}, {"name", go(b->mTxtName.Get()), true},
      {"head text", go(b->mTxtInfo1.Get()), true},
  };
  for (const Part& p : parts) {
    SCOPED_TRACE(p.what);
    ASSERT_NE(p.part, nullptr);
    Frames(3);
    EXPECT_EQ(p.part->activeSelf(), p.resting);
    p.part->SetActive(!p.resting);
    Frames(1);
    EXPECT_EQ(p.part->activeSelf(), p.resting);
  }
}

// A resting board's showing follows each change of what it hangs on, on the frame of the
// change and the frames after: the character's object and its parent switched, the
// character leaving and rejoining the mode's logic, and the board itself switched from outside.
TEST_F(BattleBoardsTest, ARestingBoardsShowingFollowsEachChangeOfWhatItHangsOn) {
  PlayerMain* foe = RestingMonster();
  PlayerInfoBoard* b = Board(foe);
  ASSERT_NE(b, nullptr);
  engine::Transform* parent = foe->transform()->parent();
  ASSERT_NE(parent, nullptr);
  const struct Step {
    const char* what;
    std::function<void()> change;
    bool shown;
    bool byHand;  // the mode would drop a character out of its logic: the step is asked directly
  } steps[] = {
      {"nothing", [] {}, true, false},
      {"the character switched off", [&] { foe->gameObject()->SetActive(false); }, false, false},
      {"the character switched on", [&] { foe->gameObject()->SetActive(true); }, true, false},
      {"its parent switched off", [&] { parent->gameObject()->SetActive(false); }, false, false},
      {"its parent switched on", [&] { parent->gameObject()->SetActive(true); }, true, false},
      {"out of the mode's logic", [&] { foe->mOwner->bRemoveFromMainLogic = true; }, false, true},
      {"back in the mode's logic", [&] { foe->mOwner->bRemoveFromMainLogic = false; }, true, true},
      {"the board switched off from outside", [&] { b->gameObject()->SetActive(false); }, true, false},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    st.change();
    for (int i = 0; i < 2; ++i) {
      if (st.byHand) EXPECT_EQ(b->UpdateSelfActive(), st.shown) << "call " << i;
      else Frames(1);
      EXPECT_EQ(b->gameObject()->activeSelf(), st.shown) << "frame " << i;
    }
  }
}

// A board stands 0.2 above its character's head on the UI camera, follows it, hides while
// the character is inactive or out of the fight's logic, and goes with it.
TEST_F(BattleBoardsTest, BoardsFollowTheirCharactersAndGoWithThem) {
  EnterFight();
  DeliverNPCs();
  PlayerMain* left = Npc(kBoardMonster, 3);
  PlayerMain* right = Npc(kBoardMonster, 9);
  Frames(2);
  for (PlayerMain* pl : {hero, left, right}) {
    PlayerInfoBoard* b = Board(pl);
    ASSERT_NE(b, nullptr);
    const engine::Vector3 want = Expected(pl->GetPos() + engine::Vector3{0, pl->RoleHeight() + 0.2f, 0});
    const engine::Vector3 at = b->transform()->position();
    EXPECT_NEAR(at.x, want.x, 1e-4);
    EXPECT_NEAR(at.y, want.y, 1e-4);
    EXPECT_EQ(at.z, 0);
  }
  EXPECT_LT(Board(left)->transform()->position().x, Board(right)->transform()->position().x);
  const float before = Board(right)->transform()->position().x;
  right->SetPos(6, 0, 0);
  Frames(1);
  EXPECT_LT(Board(right)->transform()->position().x, before);

  left->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_FALSE(Shown(Board(left)));
  left->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_TRUE(Shown(Board(left)));
  right->mOwner->bRemoveFromMainLogic = true;
  Board(right)->UpdateSelfActive();
  EXPECT_FALSE(Shown(Board(right)));
  right->mOwner->bRemoveFromMainLogic = false;

  const engine::Handle<PlayerInfoBoard> gone(Board(left));
  h.eng->Destroy(left->gameObject());
  Frames(1);
  EXPECT_FALSE(gone.Get());
}

// The speech bubble shows for its time in the style asked, never for a time of 0, and its
// text is logged as the screen.
TEST_F(BattleBoardsTest, TheSpeechBubbleShowsItsTextForItsTime) {
  EnterFight();
  PlayerInfoBoard* b = Board(hero);
  ASSERT_NE(b, nullptr);
  hero->ShowDialogText("Never", 0, 1);
  Frames(1);
  EXPECT_FALSE(Shown(b->goDlg));
  hero->ShowDialogText("Hold the line!", 2, 1);
  Frames(1);
  ASSERT_TRUE(Shown(b->goDlg));
  EXPECT_TRUE(b->txtDlg->enabled());
  EXPECT_FALSE(b->txtDlg2->enabled());
  EXPECT_EQ(b->txtDlg->text(), "Hold the line!");
  EXPECT_EQ(b->picDlgBG->width(), int(b->txtDlg->printedSize().x) + 60);
  EXPECT_TRUE(h.Logged("hud: Hero says: Hold the line!"));
  Frames(95);
  EXPECT_TRUE(Shown(b->goDlg));
  Frames(10);
  EXPECT_FALSE(Shown(b->goDlg));
  hero->ShowDialogText("Second style", 1, 2);
  Frames(1);
  EXPECT_TRUE(b->txtDlg2->enabled());
  EXPECT_FALSE(b->txtDlg->enabled());
  EXPECT_EQ(b->txtDlg2->text(), "Second style");
}

// An item icon hovers over its drop for its stay span, then flies at 1200 units a second
// into the bag, 600 units away, in half a second; the bag counts it and shakes.
TEST_F(BattleBoardsTest, AnItemIconHoversThenFliesIntoTheBagWhichCountsIt) {
  EnterFight();
  UIBattleDropItemIconPanel* p = HUD() ? HUD()->plDropItem.Get() : nullptr;
  ASSERT_NE(p, nullptr);
  Frames(1);
  EXPECT_NEAR(p->vIconFlyDestLocalPos().x, 600, 1e-3);
  EXPECT_EQ(p->txtItemCount->text(), "0");
  // The point in the middle of the main camera's view maps to the panel's centre.
  engine::GameObject* camGo = h.eng->Find("Main Camera");
  ASSERT_NE(camGo, nullptr);
  const engine::Ray ray = camGo->GetComponent<engine::Camera>()->ViewportPointToRay({0.5f, 0.5f});
  const engine::Vector3 mid = ray.origin + ray.direction * 10;
  p->SpawnItem(11, 1, mid);
  ASSERT_EQ(p->qNodes.size(), 1u);
  auto* node = dynamic_cast<UIBattleDropItemIconNodeItem*>(p->qNodes[0].Get());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->picIcon->spriteName(), "Shown") << "no table entry: the template's sprite";
  Frames(20);  // 0.4 s of hovering
  ASSERT_EQ(node->mPhase, UIBattleDropItemIconNodeItem::ePhase::flyout);
  EXPECT_NEAR(node->vPackageFlyStart.x, 0, 0.5f);
  EXPECT_NEAR(node->vPackageFlyStart.y, 0, 0.5f);
  const engine::Handle<UIBattleDropItemIconNode> flying(node);
  Frames(24);  // 0.48 s
  ASSERT_TRUE(flying.Get());
  EXPECT_EQ(p->nItemCount, 0);
  Frames(2);
  EXPECT_FALSE(flying.Get());
  EXPECT_EQ(p->nItemCount, 1);
  EXPECT_EQ(p->txtItemCount->text(), "1");
  EXPECT_EQ(p->antShaker->currentState(), "Play");
  EXPECT_TRUE(p->qNodes.empty());

  // Gold spawns nothing; two icons arriving together are counted one a frame.
  p->SpawnItem(UIBattleDropItemIconPanel::GOLD_ITEM_IDX, 50, mid);
  EXPECT_TRUE(p->qNodes.empty());
  p->SpawnItem(11, 1, mid);
  p->SpawnItem(12, 1, mid);
  ASSERT_EQ(p->qNodes.size(), 2u);
  for (auto& n : p->qNodes) static_cast<UIBattleDropItemIconNodeItem*>(n.Get())->mPhase =
      UIBattleDropItemIconNodeItem::ePhase::flyout;
  for (auto& n : p->qNodes) n->transform()->SetLocalPosition(p->vIconFlyDestLocalPos());
  Frames(1);
  EXPECT_EQ(p->nItemCount, 2);
  Frames(1);
  EXPECT_EQ(p->nItemCount, 3);
}

// A drop the role picks up in the fight sends its icon to the HUD once it has opened for its
// icon delay, and the icon reaches the bag.
TEST_F(BattleBoardsTest, APickedUpDropSendsItsIconToTheHUD) {
  EnterFight();
  auto conf = std::make_shared<Config::ItemBase>();
  auto* row = conf->add_item();
  row->set_idx(11);
  row->set_type(1);
  row->set_icon("Common/white");
  ItemProMgr::Instance().SetConf(conf);
  std::string err;
  auto t = engine::Template::FromJson(
      R"({"name": "Drop1", "components": [{"type": "ItemDropObj", "fields": {"trUISpawnRef": {"ref": ""}}}]})", &err);
  ASSERT_TRUE(t) << err;
  h.eng->resources().RegisterTemplate("Prefab/Effect/itemdrop/Drop1", t);
  auto* pve = dynamic_cast<Battle_PVE*>(Battle::Cur());
  ASSERT_NE(pve, nullptr);
  if (!h.eng->FindObjectOfType<ItemDropRoot>()) h.eng->CreateGameObject("ItemDropRoot")->AddComponent<ItemDropRoot>();
  pve->mItemDropMgr.Init();
  ItemDropObj* d = pve->mItemDropMgr.SpawnItem(11, 2, hero->GetPos(), 0);
  ASSERT_NE(d, nullptr);
  d->ForceCollect();
  UIBattleDropItemIconPanel* p = HUD()->plDropItem.Get();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !p->qNodes.empty(); }));
  EXPECT_NE(dynamic_cast<UIBattleDropItemIconNodeItem*>(p->qNodes[0].Get()), nullptr);
  EXPECT_TRUE(PumpUntil([&] { return p->nItemCount == 1; }));
}

// Without a gold template the panel spawns no item icon either.
TEST_F(BattleBoardsTest, WithoutAGoldTemplateNoIconIsSpawned) {
  h.WriteTemplateBundle("UIBattleComponents", BoardTemplates(false));
  EnterFight();
  UIBattleDropItemIconPanel* p = HUD()->plDropItem.Get();
  ASSERT_NE(p, nullptr);
  p->SpawnItem(11, 1, hero->GetPos());
  EXPECT_TRUE(p->qNodes.empty());
}

// The arrows: an edge's arrow shows when an enemy's board is past that edge and none is on
// screen; allies, invalid targets and characters without a board never count.
TEST_F(BattleBoardsTest, ArrowsShowOnlyWhileEveryCountedEnemyIsOffScreen) {
  EnterFight();
  DeliverNPCs();
  UIBattleBoarderEnemyIndicator* ind = HUD() ? HUD()->mBoarderIndicator.Get() : nullptr;
  ASSERT_NE(ind, nullptr);
  EXPECT_FALSE(ind->goLeft->activeSelf());
  PlayerMain* a = Npc(kBoardMonster, 5);
  PlayerMain* b = Npc(kBoardMonster, 6);
  PlayerMain* ally = Npc(kBoardMonster, 7);
  PlayerMain* dead = Npc(kBoardMonster, 8);
  PlayerMain* bare = Npc(kBoardMonster, 9);
  Frames(1);
  ally->mOwner->SetPlayerTeam(1);
  dead->mPlayerAttr->m_fHP = 0;
  ASSERT_FALSE(dead->IsValidTarget());
  h.eng->DestroyImmediate(Board(bare)->gameObject());
  const float edge = 1280.0f / 720.0f;
  struct Case {
    const char* what;
    float ax, bx, others;  // board x of a, b, and of the characters that never count
    bool left, right;
  };
  const Case cases[] = {
      {"both on screen", 0, 0.5f, 0, false, false},
      {"one left, one right", -edge - 0.1f, edge + 0.1f, 0, true, true},
      {"both left", -edge - 0.1f, -edge - 2, 0, true, false},
      {"one on screen hides both", edge + 0.1f, 0.2f, 0, false, false},
      {"the others off screen do not count", 0, 0.1f, edge + 1, false, false},
      {"exactly at the edge is on screen", -edge, edge + 1, 0, false, false},
  };
  for (const Case& c : cases) {
    auto place = [](PlayerMain* pl, float x) {
      if (PlayerInfoBoard* bd = Board(pl)) bd->transform()->SetPosition({x, 0, 0});
    };
    place(a, c.ax);
    place(b, c.bx);
    place(ally, c.others);
    place(dead, c.others);
    ind->OnUpdate(0.2f);
    EXPECT_EQ(ind->goLeft->activeSelf(), c.left) << c.what;
    EXPECT_EQ(ind->goRight->activeSelf(), c.right) << c.what;
  }
  // Between refreshes nothing changes; the HUD's frame steps the indicator.
  if (PlayerInfoBoard* bd = Board(a)) bd->transform()->SetPosition({-edge - 1, 0, 0});
  if (PlayerInfoBoard* bd = Board(b)) bd->transform()->SetPosition({-edge - 1, 0, 0});
  ind->OnUpdate(0.1f);
  EXPECT_FALSE(ind->goLeft->activeSelf());
  ind->fUpdateEllaps = 0;
  Frames(1);
  EXPECT_NEAR(ind->fUpdateEllaps, 0.02f, 1e-6) << "stepped once by the HUD";
}

// The tip over the role: counter before "Smash" before knocked flying, nothing for other
// hits, at most one every 0.2 s, placed over the role's head at depth 0.1.
TEST_F(BattleBoardsTest, TheTipOverTheRoleFollowsTheHitsKindAtMostOneEveryFifthOfASecond) {
  EnterFight();
  PlayerMain* foe = Fighter(2, 3);
  ASSERT_NE(foe, nullptr);
  UIBattleSelfActTip* tip = HUD() ? HUD()->mSelfActTip.Get() : nullptr;
  ASSERT_NE(tip, nullptr);
  using MT = eBattlePlayerDamageModifyType;
  struct Row {
    const char* what;
    MT mod;
    const char* ustateTip;
    engine::Handle<widgets::Animator> UIBattleSelfActTip::*want;  // null: no tip
  };
  const Row rows[] = {
      {"counter", MT::counter, "", &UIBattleSelfActTip::antTipCounter},
      {"counter and smash", MT::counter, "Smash", &UIBattleSelfActTip::antTipCounter},
      {"smash and knocked flying", MT::hitfly, "Smash", &UIBattleSelfActTip::antTipStun},
      {"knocked flying", MT::hitfly, "", &UIBattleSelfActTip::antTipHitFly},
      {"plain", MT::none, "", nullptr},
  };
  for (const Row& r : rows) {
    Frames(15);  // past the interval
    const int plays = r.want ? (tip->*r.want)->playCount() : 0;
    Hit(hero, foe, 10, r.mod, r.ustateTip);
    if (!r.want) {
      EXPECT_GE(tip->fLastTipEllaps, 0.2f) << r.what;
      continue;
    }
    widgets::Animator* a = (tip->*r.want).Get();
    EXPECT_TRUE(a->gameObject()->activeSelf()) << r.what;
    EXPECT_EQ(a->playCount(), plays + 1) << r.what;
    EXPECT_EQ(a->currentState(), "Start") << r.what;
    int shown = 0;
    for (auto m : {&UIBattleSelfActTip::antTipDodge, &UIBattleSelfActTip::antTipDodgePerf, &UIBattleSelfActTip::antTipCounter,
                   &UIBattleSelfActTip::antTipHitFly, &UIBattleSelfActTip::antTipBkBati, &UIBattleSelfActTip::antTipStun})
      shown += (tip->*m)->gameObject()->activeSelf();
    EXPECT_EQ(shown, 1) << r.what;
  }
  const engine::Vector3 want = Expected(hero->GetPos() + engine::Vector3{0, hero->RoleHeight(), 0});
  EXPECT_NEAR(tip->transform()->position().x, want.x, 1e-4);
  EXPECT_NEAR(tip->transform()->position().y, want.y, 1e-4);
  EXPECT_NEAR(tip->transform()->position().z, 0.1f, 1e-6);

  // Two counters 0.1 s apart show one tip; a third 0.25 s after the first shows again.
  Frames(15);
  const int before = tip->nShown[UIBattleSelfActTip::TIP_TYPE_COUNTER];
  Hit(hero, foe, 10, MT::counter);
  Frames(5);
  Hit(hero, foe, 10, MT::counter);
  EXPECT_EQ(tip->nShown[UIBattleSelfActTip::TIP_TYPE_COUNTER], before + 1);
  Frames(8);
  Hit(hero, foe, 10, MT::counter);
  EXPECT_EQ(tip->nShown[UIBattleSelfActTip::TIP_TYPE_COUNTER], before + 2);
  // No damage, no tip.
  Frames(15);
  Hit(hero, foe, 0, MT::counter);
  EXPECT_EQ(tip->nShown[UIBattleSelfActTip::TIP_TYPE_COUNTER], before + 2);
}

// The immediate-mode HP bar on a character's object draws its background and its bar,
// scaled by HP / hpmax in width and texture range, centred 1.6 above the character.
TEST_F(BattleBoardsTest, TheImmediateModeHPBarDrawsOverItsCharacter) {
  EnterFight();
  PlayerMain* foe = Fighter(2, 6);
  ASSERT_NE(foe, nullptr);
  foe->mPlayerAttr->SetHP(250);
  auto* bar = foe->gameObject()->AddComponent<UIHPBar>();
  Frames(1);
  EXPECT_EQ(bar->m_Player.Get(), foe);
  ASSERT_NE(bar->m_Cam.Get(), nullptr);
  EXPECT_TRUE(h.eng->guiDraws().empty()) << "no textures, no draw";
  auto tex = [](const char* name, int w, int hgt) {
    auto t = std::make_shared<widgets::Texture>();
    t->name = name;
    t->width = w;
    t->height = hgt;
    return t;
  };
  bar->m_TexBG = tex("hpbg", 100, 10);
  bar->m_TexBar = tex("hpbar", 96, 8);
  Frames(1);
  ASSERT_EQ(h.eng->guiDraws().size(), 2u);
  const engine::Vector3 s = bar->m_Cam->WorldToScreenPoint(foe->GetPos() + engine::Vector3{0, 1.6f, 0});
  const engine::GUIDraw& bg = h.eng->guiDraws()[0];
  const engine::GUIDraw& fill = h.eng->guiDraws()[1];
  EXPECT_EQ(bg.texture, "hpbg");
  EXPECT_NEAR(bg.position.x + bg.position.width / 2, s.x, 1e-3);
  EXPECT_NEAR(bg.position.y + bg.position.height / 2, 720 - s.y, 1e-3);
  EXPECT_EQ(fill.texture, "hpbar");
  EXPECT_NEAR(fill.position.width, 96 * 0.25f, 1e-3);
  EXPECT_NEAR(fill.position.x, s.x - 48, 1e-3);
  EXPECT_NEAR(fill.texCoords.width, 0.25f, 1e-6);
  foe->mPlayerAttr->OverrideBattleAttr(10, 0, 10, 0, 0, 0, 0);
  Frames(1);
  ASSERT_EQ(h.eng->guiDraws().size(), 2u);
  EXPECT_EQ(h.eng->guiDraws()[1].position.width, 0) << "an hpmax of 0 draws an empty bar";
}

}  // namespace
}  // namespace clienttest
