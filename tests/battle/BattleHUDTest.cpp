// The battle HUD's widgets in a running fight, through the real process root and Client:
// damage numbers by kind and their pools, the combo count and its panel, the own and the
// target HP panels with the decrease strip, and the unit-state icons and floating texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../combat/ai/AIFightSupport.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/PlayerHitResult.h"
#include "battle/PlayerCombo.h"
#include "battle/UIBattle.h"
#include "battle/UIDamageNum.h"
#include "battle/UIHPDecRectList.h"
#include "battle/UIPlayerHPPanels.h"
#include "battle/UIPlayerUstate.h"
#include "combat/BattleDamage.h"
#include "combat/Ustate.h"
#include "combat/UstateConfig.h"
#include "combat/UstateLogic.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "support/Mutate.h"
#include "ui/UICloneUtils.h"
#include "platform/widgets/Atlas.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/UISmallWidgets.h"

namespace clienttest {
namespace {

constexpr int32_t kHUDBoss = 7102, kHUDMonster = 7101;

// One display per kind; the normal one keeps the default pool of 15, the others 3. The
// curves are straight lines so a test can tell where a number must be.
std::string HUDDisplay(const std::string& name, int pool) {
  return R"({"name": ")" + name + R"(", "layer": 5, "components": [{"type": "BattleNumDisplay", "fields": {
      "m_resNumber": {"ref": ")" + name + R"(/Number"}, "m_NumberRoot": {"ref": ")" + name + R"(/Root"},
      "m_nMaxCount": )" + std::to_string(pool) + R"(, "m_SpringRamdonSpawnRange": [0, 0],
      "m_springEffectorOffsetX": [[0, 0, 0, 0], [1, 0, 0, 0]],
      "m_springEffectorOffsetY": [[0, 3, 0, 0], [3, 3, 0, 0]],
      "m_springEffectorScale": [[0, 1, 0, 0], [1, 1, 0, 0]]}}],
    "children": [{"name": "Root", "layer": 5},
      {"name": "Number", "layer": 5, "components": [{"type": "GUINumberSpringEffector", "fields": {"m_num": {"ref": ")" +
         name + R"(/Number/Num"}}}],
       "children": [{"name": "Num", "layer": 5, "components": [{"type": "UINumberTexture"}]}]}]})";
}

std::map<std::string, std::string> HUDTemplates(bool withHeal) {
  std::string displays, refs;
  const char* kinds[] = {"NormalHit", "Critical", "Penetrate", "Self", "Spec", "Heal"};
  for (const char* k : kinds) {
    if (!withHeal && std::string(k) == "Heal") continue;
    if (!displays.empty()) displays += ", ";
    displays += HUDDisplay(std::string("D") + k, std::string(k) == "NormalHit" ? 15 : 3);
    refs += std::string(refs.empty() ? "" : ", ") + "\"DamageNumDisplay_" + k + "\": {\"ref\": \"D" + k + "\"}";
  }
  const std::string sprite = R"({"type": "widgets.Sprite", "fields": {"width": 200, "height": 20}})";
  const std::string filled = R"({"type": "widgets.Sprite", "fields": {"width": 200, "height": 20, "type": 2}})";
  const std::string label = R"({"type": "widgets.Label"})";
  auto node = [](const std::string& n, const std::string& comp, bool active = true) {
    return R"({"name": ")" + n + R"(", "layer": 5, "active": )" + (active ? "true" : "false") +
           R"(, "components": [)" + comp + "]}";
  };
  return {
      {"UIBattleNumber", R"({"name": "UIBattleNumber", "layer": 5, "components": [{"type": "UIDamageNumRoot", "fields": {)" +
                             refs + R"(}}], "children": [)" + displays + "]}"},
      {"UIBattleComboNum", R"({"name": "UIBattleComboNum", "layer": 5, "components": [{"type": "ComboNumPanel",
          "fields": {"ntxtNum": {"ref": "Num"}, "antDecres": {"ref": "Decres"}}}],
          "children": [)" + node("Num", R"({"type": "UINumberTexture"})") + ", " +
                               node("Decres", R"({"type": "widgets.Animator"})") + "]}"},
      {"UISelfPlayerHP", R"({"name": "UISelfPlayerHP", "layer": 5, "components": [{"type": "UISelfPlayerHP", "fields": {
          "m_fsHP": {"ref": "HP"}, "m_HPDec": {"ref": "Dec"}, "m_txtHP": {"ref": "HPText"}, "m_txtName": {"ref": "Name"},
          "m_txtLevel": {"ref": "Level"}, "m_fsMP": {"ref": "MP"}, "m_picMP1": {"ref": "MP1"}, "m_picMP2": {"ref": "MP2"},
          "anmDanger": {"ref": "Danger"}}}], "children": [)" +
                             node("HP", filled) + ", " + node("Dec", R"({"type": "UIHPDecRectList", "fields": {"width": 200, "height": 20}})") + ", " +
                             node("HPText", label) + ", " + node("Name", label) + ", " + node("Level", label) + ", " +
                             node("MP", filled) + ", " + node("MP1", sprite) + ", " + node("MP2", sprite) + ", " +
                             node("Danger", "", false) + "]}"},
      {"UITargetPlayerHP", R"({"name": "UITargetPlayerHP", "layer": 5, "components": [{"type": "UITargetPlayerHP", "fields": {
          "plAll": {"ref": "All"}, "picBarBG": {"ref": "All/BG"}, "fsHP": {"ref": "All/HP"}, "txtHP": {"ref": "All/HPText"},
          "decHP": {"ref": "All/Dec"}, "txtBarCount": {"ref": "All/Count"}, "txtName": {"ref": "All/Name"},
          "txtLevel": {"ref": "All/Level"}, "picCross": {"ref": "All/Cross"},
          "m_arSpriteBar": ["B0", "B1", "B2", "B3", "B4"]}}],
          "children": [{"name": "All", "layer": 5, "active": false, "children": [)" +
                               node("BG", sprite) + ", " + node("HP", filled) + ", " + node("HPText", label) + ", " +
                               node("Dec", R"({"type": "UIHPDecRectList", "fields": {"width": 200, "height": 20}})") + ", " +
                               node("Count", label) + ", " + node("Name", label) + ", " + node("Level", label) + ", " +
                               node("Cross", sprite, false) + "]}]}"},
      {"UIPlayerUstate", R"({"name": "UIPlayerUstate", "layer": 5, "components": [{"type": "UIPlayerUstate", "fields": {
          "lstUstate": {"ref": "List"}, "grUstate": {"ref": "List"}}}], "children": [{"name": "List", "layer": 5, "components": [
          {"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "List/Item"}}},
          {"type": "widgets.Grid", "fields": {"cellWidth": 40, "cellHeight": 40}}], "children": [
          {"name": "Item", "layer": 5, "components": [{"type": "UIPlayerUstateItem", "fields": {
            "icon": {"ref": "List/Item/Icon"}, "icon_prog": {"ref": "List/Item/Prog"}}}], "children": [)" +
                             node("Icon", sprite) + ", " + node("Prog", filled) + "]}]}]}"},
      {"UIPlayerInstantUstate", R"({"name": "UIPlayerInstantUstate", "layer": 5, "components": [{"type": "UIPlayerInstantUstate",
          "fields": {"lstUstate": {"ref": "List"}, "fDuration": 1}}], "children": [{"name": "List", "layer": 5, "components": [
          {"type": "UIList", "fields": {"mDuplicateFrom": {"ref": "List/Item"}}}], "children": [
          {"name": "Item", "layer": 5, "components": [{"type": "UIListItem"}], "children": [)" +
                                    node("Text", label) + "]}]}]}"}};
}

class BattleHUDTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    // The fight scene with a UI root, so that numbers land under a UI camera.
    h.WriteScene("PVE", 6, R"({"objects": [
      {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]},
      {"name": "BattleMainCamPos", "transform": {"position": [0, 5, -10], "rotation": [30, 0, 0]},
       "components": [{"type": "Camera"}, {"type": "CamPlace"},
                      {"type": "BattleMainCamCtrl", "fields": {"m_CamForInit": {"ref": ""}}}]},
      {"name": "UIRoot", "layer": 5, "components": [{"type": "widgets.Root", "fields": {"manualHeight": 720}}],
       "children": [{"name": "GUI", "layer": 5, "components": [{"type": "widgets.Camera", "fields": {"orthographicSize": 1}}]}]}]})");
    h.WriteTemplateBundle("UIBattleComponents", HUDTemplates(true));
    ConfigMgr::Instance().SetConfigText("Ustate", R"(<UstateList>
      <Ustate id="801"><UIDisplay icon="IconA" name="Attack +#V#" /><Logic type="AC" ValueConst="10" /></Ustate>
      <Ustate id="802"><UIDisplay icon="IconB" name="Guard" /><Logic type="DC" ValueConst="5" /></Ustate>
      <Ustate id="803"><UIDisplay name="Hasty" /><Logic type="ActSC" ValueConst="1" /></Ustate>
      <Ustate id="804"><UIDisplay icon="IconD" /><Logic type="AC" ValueConst="1" /></Ustate>
      <Ustate id="805"><UIDisplay icon="IconE" name="Fifth" /><Logic type="AC" ValueConst="1" /></Ustate>
      <Ustate id="806"><UIDisplay icon="IconF" name="Sixth" /><Logic type="AC" ValueConst="1" /></Ustate>
      <Ustate id="807"><UIDisplay icon="IconG" name="Seventh" /><Logic type="AC" ValueConst="1" /></Ustate>
      <Ustate id="808"><UIDisplay icon="IconH" name="Eighth" /><Logic type="AC" ValueConst="1" /></Ustate>
      <Ustate id="809"><Logic type="HP" ValueConst="1" /></Ustate></UstateList>)");
    UstateConfigMgr::s_Instance.reset();
  }
  void TearDown() override {
    UstateConfigMgr::s_Instance.reset();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    NPCRoleConf::Instance().mNPCTypes.reset();
    AIFightTest::TearDown();
  }

  UIBattle* HUD() {
    Battle* b = Battle::Cur();
    return b ? b->mUIBattle.Get() : nullptr;
  }
  UIDamageNumRoot* Nums() { return HUD() ? HUD()->mUIDamNum.Get() : nullptr; }

  // A resolved hit as damage resolution reports it.
  static void Hit(PlayerMain* att, PlayerMain* targ, float dam, eBattlePlayerDamageType type = eBattlePlayerDamageType::normal,
                  eBattlePlayerDamageModifyType mod = eBattlePlayerDamageModifyType::none, const std::string& tip = "",
                  eBattlePlayerBeHitType be = eBattlePlayerBeHitType::normalhit) {
    PlayerHitResult res;
    res.plAttacker = att;
    res.plTarget = targ;
    res.fDamage = dam;
    res.eDamageType = type;
    res.eDamageModifyType = mod;
    res.sUstateTip = tip;
    res.eBeHitType = be;
    res.vHitPos = targ->GetPos() + engine::Vector3{0, 1, 0};
    BattleDamage::PostProcPlayerDamage(res);
  }

  static std::vector<GUINumberSpringEffector*> OnScreen(BattleNumDisplay* d) {
    std::vector<GUINumberSpringEffector*> out;
    for (auto& hd : d->m_lstSpringNumbers)
      if (hd.Get()) out.push_back(hd.Get());
    return out;
  }
  static std::string Digits(GUINumberSpringEffector* e) { return e && e->m_num.Get() ? e->m_num->text() : "?"; }

  // The NPC tables with attribute types 1 and 2, and a boss of four bars of type 2.
  PlayerMain* Boss(float bars, float& perBar) {
    Config::RoleAttr st;
    actortest::StRow(st, 1, 1, 500, 10, 0);
    actortest::StRow(st, 1, 20, 900, 20, 0);
    Config::RoleAttrCalc calc;
    actortest::CalcRow(calc, 1, 5, 2000, 5, 1);
    actortest::CalcRow(calc, 2, 5, 2000, 5, 1);
    Config::RoleDamage dam;
    for (int lvl = 1; lvl <= 30; ++lvl) actortest::DamRow(dam, lvl, 1000);
    Config::RoleNPC npc;
    for (auto [idx, type] : {std::pair{kHUDMonster, "2"}, std::pair{kHUDBoss, "4"}}) {
      auto* r = npc.add_item();
      r->set_idx(idx);
      r->set_type(type);
      r->set_model("0");
      r->set_attr(1);
      r->set_name("n" + std::to_string(idx));
    }
    Send("Msg.GetConfig.Res", itemtest::Delivery({{400, &st}, {403, &calc}, {418, &dam}, {414, &npc}}));
    Sync();
    auto row2 = NPCRoleConf::Instance().GetAttrNoRef(2, 5);
    EXPECT_NE(row2, nullptr);
    perBar = row2 ? float(row2->hp()) : 1000;
    return Npc(kHUDBoss, perBar * 4, perBar * bars);
  }
  PlayerMain* Npc(int32_t idx, float hpmax, float hp) {
    PlayerMain* c = fighttest::SummonNPC(idx);
    EXPECT_NE(c, nullptr);
    if (!c) return nullptr;
    c->mPlayerAttr->OverrideBattleAttr(5, int64_t(hpmax), 10, 0, 0, 0, 0);
    c->mPlayerAttr->SetHP(hp);
    return c;
  }
};

// Which display a resolved hit goes to, first match winning, and which way it drifts.
TEST_F(BattleHUDTest, AResolvedHitShowsItsNumberInTheDisplayOfItsKindAtTheHitPoint) {
  EnterFight();
  PlayerMain* foe = Fighter(2, 3);
  ASSERT_NE(foe, nullptr);
  UIDamageNumRoot* n = Nums();
  ASSERT_NE(n, nullptr);
  using DT = eBattlePlayerDamageType;
  using MT = eBattlePlayerDamageModifyType;
  struct Row {
    const char* what;
    bool onHero;
    DT type;
    MT mod;
    const char* tip;
    int attFace;
    engine::Handle<BattleNumDisplay> UIDamageNumRoot::*want;
    int dir;
  };
  const Row rows[] = {
      {"normal, facing left", false, DT::normal, MT::none, "", ePlayerFaceDir::left, &UIDamageNumRoot::DamageNumDisplay_NormalHit, -1},
      {"normal, facing right", false, DT::normal, MT::none, "", ePlayerFaceDir::right, &UIDamageNumRoot::DamageNumDisplay_NormalHit, 1},
      {"counter and critical", false, DT::critical, MT::counter, "", ePlayerFaceDir::left, &UIDamageNumRoot::DamageNumDisplay_Critical, -1},
      {"knocked flying, des", false, DT::des, MT::hitfly, "", ePlayerFaceDir::right, &UIDamageNumRoot::DamageNumDisplay_Penetrate, 1},
      {"dcr", false, DT::dcr, MT::none, "", ePlayerFaceDir::left, &UIDamageNumRoot::DamageNumDisplay_Penetrate, -1},
      {"smash, normal type", false, DT::normal, MT::none, "Smash", ePlayerFaceDir::left, &UIDamageNumRoot::DamageNumDisplay_Spec, 1},
      {"counter", false, DT::normal, MT::counter, "", ePlayerFaceDir::left, &UIDamageNumRoot::DamageNumDisplay_Spec, 1},
      {"on the hero, critical", true, DT::critical, MT::hitfly, "Smash", ePlayerFaceDir::left, &UIDamageNumRoot::DamageNumDisplay_Self, -1},
  };
  for (const Row& r : rows) {
    PlayerMain* att = r.onHero ? foe : hero;
    PlayerMain* targ = r.onHero ? hero : foe;
    att->mStateMgr->eFaceDir = r.attFace;
    BattleNumDisplay* want = (n->*r.want).Get();
    ASSERT_NE(want, nullptr) << r.what;
    const size_t before = OnScreen(want).size();
    Hit(att, targ, 42, r.type, r.mod, r.tip);
    auto shown = OnScreen(want);
    ASSERT_EQ(shown.size(), before + 1) << r.what;
    EXPECT_EQ(shown.back()->m_iDirection, r.dir) << r.what;
    EXPECT_EQ(Digits(shown.back()), "42") << r.what;
    const engine::Vector3 at = targ->GetPos() + engine::Vector3{0, 1, 0};
    EXPECT_FLOAT_EQ(shown.back()->m_numberWorldPos.x, at.x) << r.what;
    EXPECT_FLOAT_EQ(shown.back()->m_numberWorldPos.y, at.y) << r.what;
  }
  // Rounding halves to even; no number for nothing.
  const int normal0 = n->nShown[0];
  for (auto [dam, text] : {std::pair{12.5f, "12"}, std::pair{13.5f, "14"}}) {
    Hit(hero, foe, dam);
    EXPECT_EQ(Digits(OnScreen(n->DamageNumDisplay_NormalHit.Get()).back()), text) << dam;
  }
  Hit(hero, foe, 0);
  Hit(hero, foe, -5);
  EXPECT_EQ(n->nShown[0], normal0 + 2);
  // A bare number and a heal go through the unit states' HP logic and the rebound path.
  const int heal0 = n->nShown[5], self0 = n->nShown[3];
  UstateLogic::fnShowHeal(hero, 30);
  UstateLogic::fnShowHeal(hero, 0);
  BattleDamage::fnShowHitNumOnly(hero, 7);
  EXPECT_EQ(n->nShown[5], heal0 + 1);
  EXPECT_EQ(n->nShown[3], self0 + 1);  // the hero is of team 1: drawn as damage taken
  EXPECT_EQ(Digits(OnScreen(n->DamageNumDisplay_Heal.Get()).back()), "30");
}

// A number rises by its curve at nearly the same speed at any frame rate, snaps to whole
// units, goes back to its pool after its life; the sixteenth of fifteen restarts the first.
TEST_F(BattleHUDTest, NumbersFollowTheirCurvesExpireAndTheOldestIsReusedWhenThePoolRunsOut) {
  EnterFight();
  PlayerMain* foe = Fighter(2, 3);
  ASSERT_NE(foe, nullptr);
  BattleNumDisplay* d = Nums() ? Nums()->DamageNumDisplay_NormalHit.Get() : nullptr;
  ASSERT_NE(d, nullptr);
  EXPECT_FLOAT_EQ(d->m_fDuration(), 3);
  ASSERT_NE(d->m_UICamera(), nullptr);
  Hit(hero, foe, 10);
  GUINumberSpringEffector* e = OnScreen(d).back();
  const float y0 = e->m_numberWorldPos.y;
  e->Step(1.0f / 60);
  EXPECT_NEAR(e->m_numberWorldPos.y - y0, 3 * 0.505f, 0.01f);
  const engine::Vector3 lp = e->transform()->localPosition();
  EXPECT_EQ(lp.x, std::floor(lp.x));
  EXPECT_EQ(lp.y, std::floor(lp.y));
  EXPECT_EQ(lp.z, 0);
  Frames(60, 0.02f);
  EXPECT_TRUE(OnScreen(d).empty());
  EXPECT_FALSE(e->gameObject()->activeSelf());
  EXPECT_EQ(d->m_lstRecycled.size(), 15u);

  std::vector<GUINumberSpringEffector*> first;
  for (int i = 1; i <= 15; ++i) Hit(hero, foe, float(i));
  first = OnScreen(d);
  ASSERT_EQ(first.size(), 15u);
  Hit(hero, foe, 16);
  auto now = OnScreen(d);
  ASSERT_EQ(now.size(), 15u);
  EXPECT_EQ(now.back(), first.front());
  EXPECT_EQ(Digits(now.back()), "16");
  EXPECT_EQ(now.back()->m_eclipseTime, 0);
}

// An infinite hit (from a hostile table) shows the largest number there is.
TEST_F(BattleHUDTest, AnInfiniteHitShowsTheLargestNumber) {
  EnterFight();
  PlayerMain* foe = Fighter(2, 3);
  ASSERT_NE(foe, nullptr);
  BattleNumDisplay* d = Nums() ? Nums()->DamageNumDisplay_NormalHit.Get() : nullptr;
  ASSERT_NE(d, nullptr);
  Hit(hero, foe, std::numeric_limits<float>::infinity());
  ASSERT_FALSE(OnScreen(d).empty());
  EXPECT_EQ(Digits(OnScreen(d).back()), "9223372036854775807");
}

// A display the template leaves out shows nothing while the others keep working.
TEST_F(BattleHUDTest, AnEmptyDisplayShowsNothingForItsKindOnly) {
  h.WriteTemplateBundle("UIBattleComponents", HUDTemplates(false));
  EnterFight();
  UIDamageNumRoot* n = Nums();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->DamageNumDisplay_Heal.Get(), nullptr);
  UstateLogic::fnShowHeal(hero, 30);
  EXPECT_EQ(n->nShown[5], 0);
  PlayerMain* foe = Fighter(2, 3);
  Hit(hero, foe, 5);
  EXPECT_EQ(n->nShown[0], 1);
}

// The combo counts the player's side's hits, shows them stepping up, resets on a normal hit
// on the hero only, holds without live enemies, and the panel hides by its own timer.
TEST_F(BattleHUDTest, TheComboCountsThePlayersSideAndResetsOnlyOnANormalHitOnTheHero) {
  EnterFight();
  PlayerMain* foe = Fighter(2, 3);
  ASSERT_NE(foe, nullptr);
  PlayerCombo* c = HUD() ? HUD()->mPlayerCombo.get() : nullptr;
  ASSERT_NE(c, nullptr);
  ComboNumPanel* p = c->Panel();
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->gameObject()->activeSelf());
  Hit(hero, foe, 5);
  Frames(1);
  EXPECT_EQ(c->GetCombo(), 1);
  EXPECT_FALSE(c->IsDoingCombo()) << "one hit is no combo yet";
  EXPECT_EQ(p->ShownNumber(), 1);
  EXPECT_TRUE(p->gameObject()->activeSelf());
  for (int i = 0; i < 4; ++i) Hit(hero, foe, 5);
  EXPECT_EQ(c->GetCombo(), 5);
  EXPECT_TRUE(c->IsDoingCombo());
  p->Step(0.011f);
  EXPECT_EQ(p->ShownNumber(), 2);  // one step per 0.01 s
  Frames(5);
  EXPECT_EQ(p->ShownNumber(), 5);
  // Super armour and invincibility keep the count; a normal hit drops it.
  Hit(foe, hero, 5, eBattlePlayerDamageType::normal, eBattlePlayerDamageModifyType::none, "", eBattlePlayerBeHitType::bati);
  Hit(foe, hero, 5, eBattlePlayerDamageType::normal, eBattlePlayerDamageModifyType::none, "", eBattlePlayerBeHitType::invincipal);
  EXPECT_EQ(c->GetCombo(), 5);
  Hit(foe, hero, 5);
  EXPECT_EQ(c->GetCombo(), 0);
  // The next hit hides the panel (1 is below what it holds); the one after shows 2 at once.
  Hit(hero, foe, 5);
  EXPECT_FALSE(p->gameObject()->activeSelf());
  Hit(hero, foe, 5);
  Frames(1);
  EXPECT_EQ(p->ShownNumber(), 2);
  // No NPC in this fight: the count never times out, the panel hides after 5 s.
  Frames(300, 0.02f);
  EXPECT_EQ(c->GetCombo(), 2);
  EXPECT_FALSE(p->gameObject()->activeSelf());
  c->iCombo = 1200;
  c->ProcPlayerCombo();
  EXPECT_EQ(c->GetCombo(), 1201);
  EXPECT_EQ(p->nCurCombo, 999);
  p->nCurShowCombo = 998;
  p->Step(0.02f);
  EXPECT_EQ(p->ShownNumber(), 999);
  // The panel's own timer hides it when it reaches 5 s, not before.
  for (auto [t, shown] : {std::pair{4.0f, true}, {4.5f, false}}) {
    p->fShowTime = t;
    p->Step(0.5f);
    EXPECT_EQ(p->gameObject()->activeSelf(), shown) << t;
  }
}

// With a live enemy the count times out after 5 s without a hit, except while the hero's
// wait-combo flag holds it.
TEST_F(BattleHUDTest, TheComboTimesOutWithALiveEnemyUnlessTheWaitComboFlagHoldsIt) {
  EnterFight();
  float perBar = 0;
  PlayerMain* boss = Boss(2, perBar);
  ASSERT_NE(boss, nullptr);
  PlayerCombo* c = HUD()->mPlayerCombo.get();
  Hit(hero, boss, 5);
  hero->mUstateMgr->mUstateAttr.bWaitCombo = true;
  Frames(300, 0.02f);
  EXPECT_EQ(c->GetCombo(), 1);
  hero->mUstateMgr->mUstateAttr.bWaitCombo = false;
  // Exactly the clear time holds the count; a moment past it drops it.
  for (auto [dt, combo] : {std::pair{5.0f, 1}, {0.01f, 0}}) {
    c->Update(dt);
    EXPECT_EQ(c->GetCombo(), combo) << dt;
  }
}

// The strip cuts a loss at whole bars from the top, keeps at most the top 10 bars and 100
// pieces, drops slivers, and slides the oldest piece at 1 to 15 bars a second.
TEST_F(BattleHUDTest, TheDecreaseStripCutsLossesAtWholeBarsAndSlidesTheTopPieceFirst) {
  EnterFight();
  UITargetPlayerHP* t = HUD() ? HUD()->TargetHP.Get() : nullptr;
  ASSERT_NE(t, nullptr);
  UIHPDecRectList* s = t->decHP.Get();
  ASSERT_NE(s, nullptr);
  struct Case {
    float from, to;
    std::vector<std::pair<float, float>> pieces;
  };
  const Case cases[] = {
      {3.6f, 1.2f, {{3, 3.6f}, {2, 2.9999f}, {1.2f, 1.9999f}}},
      {3.0f, 2.0f, {{2, 2.9999f}}},
      {2.0005f, 2.0f, {}},
      {25.5f, 0.5f, {{25, 25.5f}, {24, 24.9999f}, {23, 23.9999f}, {22, 22.9999f}, {21, 21.9999f}, {20, 20.9999f},
                     {19, 19.9999f}, {18, 18.9999f}, {17, 17.9999f}, {16, 16.9999f}, {15.5f, 15.9999f}}},
      {-1, -3, {}},
  };
  for (const Case& c : cases) {
    s->Clear();
    s->PushHPDecRect(c.to, c.from);
    ASSERT_EQ(s->mListRect.size(), c.pieces.size()) << c.from << "->" << c.to;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      EXPECT_NEAR(s->mListRect[i].mMin, c.pieces[i].first, 1e-4) << c.from << " piece " << i;
      EXPECT_NEAR(s->mListRect[i].mMax, c.pieces[i].second, 1e-4) << c.from << " piece " << i;
    }
  }
  // Slide speed: one short piece at 1 bar/s after the 0.7 s linger; 5 bars or more at 15.
  s->Clear();
  s->PushHPDecRect(0.5f, 0.6f);
  s->Step(0.7f);
  EXPECT_NEAR(s->mListRect[0].mMax, 0.6f, 1e-5);
  s->Step(0.05f);
  EXPECT_NEAR(s->mListRect[0].mMax, 0.55f, 1e-4);
  s->Clear();
  s->PushHPDecRect(0, 6);
  s->Step(0.71f);
  const float top = s->mListRect[0].mMax;
  s->Step(0.01f);
  EXPECT_NEAR(top - s->mListRect[0].mMax, 0.15f, 1e-4);
  // Full: no more pieces until some slide away.
  s->Clear();
  for (int i = 0; i < 100; ++i) s->PushHPDecRect(0.1f, 0.5f);
  s->PushHPDecRect(0.1f, 0.9f);
  EXPECT_EQ(s->mListRect.size(), 100u);
  EXPECT_NEAR(s->mListRect.back().mMax, 0.5f, 1e-5);
}

// The strip with its fill opened up.
class FilledStrip : public UIHPDecRectList {
 public:
  void Fill(widgets::Geometry& g) { OnFill(g); }
};

// Each piece's quad fades from the begin colour to its bar's colour after the linger, the bars
// taking the five fade colours in turn however high they are; a strip anchored on the right
// mirrors its quads.
TEST(DecreaseStripFillTest, EachPieceFadesToItsBarsColourAndARightStripIsMirrored) {
  engine::Engine eng{engine::EngineOptions{}};
  auto* s = eng.CreateGameObject("Strip")->AddComponent<FilledStrip>();
  s->SetDimensions(100, 10);
  struct Case {
    float bar, time;
    int colour;  // index of the fade colour, -1: the begin colour
    float k;
  };
  const Case cases[] = {{0, 0, -1, 0},       {4, 0.7f, 4, 1}, {5, 0.25f, 0, 0.25f},
                        {7, 0.4f, 2, 0.5f}, {12, 1, 2, 1},   {24, 0.4f, 4, 0.5f}};
  s->mListRect.clear();
  for (const Case& c : cases) s->mListRect.push_back({c.bar + 0.2f, c.bar + 0.6f, 0.2f, 0.6f, c.time});
  for (bool right : {false, true}) {
    s->SetRightZero(right);
    widgets::Geometry g;
    s->Fill(g);
    ASSERT_EQ(g.vertexCount(), int(4 * std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      const engine::Color b = s->mColorBegin, e = c.colour < 0 ? b : s->mColorFadeEnd[size_t(c.colour)];
      const engine::Color got = g.cols[4 * i];
      EXPECT_NEAR(got.r, b.r + (e.r - b.r) * c.k, 1e-5) << "bar " << c.bar;
      EXPECT_NEAR(got.g, b.g + (e.g - b.g) * c.k, 1e-5) << "bar " << c.bar;
      EXPECT_NEAR(got.b, b.b + (e.b - b.b) * c.k, 1e-5) << "bar " << c.bar;
      EXPECT_NEAR(got.a, b.a + (e.a - b.a) * c.k, 1e-5) << "bar " << c.bar;
      EXPECT_NEAR(g.verts[4 * i].x, right ? -60 : 20, 1e-4) << "bar " << c.bar;
      EXPECT_NEAR(g.verts[4 * i + 2].x, right ? -20 : 60, 1e-4) << "bar " << c.bar;
    }
  }
}

// The own panel jumps to the HP now, lays the loss on its strip (never a heal), shows MP as
// pips and a bar, and warns below 20 %; an HP maximum of 0 shows an empty bar.
TEST_F(BattleHUDTest, TheSelfPanelJumpsAndItsStripLingersThenSlides) {
  EnterFight();
  UISelfPlayerHP* p = HUD() ? HUD()->SelfHP.Get() : nullptr;
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->m_Player.Get(), hero);
  widgets::Sprite* bar = p->m_fsHP.Get();
  UIHPDecRectList* dec = p->m_HPDec.Get();
  ASSERT_TRUE(bar && dec);
  Frames(1);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
  hero->mPlayerAttr->SetHP(600);
  Frames(1);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.6f);
  EXPECT_EQ(p->m_txtHP->text(), "600/1000");
  ASSERT_EQ(dec->mListRect.size(), 1u);
  EXPECT_NEAR(dec->mListRect[0].mMax, 0.9999f, 1e-4);
  EXPECT_NEAR(dec->mListRect[0].mMin, 0.6f, 1e-4);
  Frames(12, 0.05f);  // lingers 0.7 s
  ASSERT_EQ(dec->mListRect.size(), 1u);
  EXPECT_NEAR(dec->mListRect[0].mMax, 0.9999f, 1e-4);
  Frames(4, 0.05f);  // then slides at 1.2 bars/s
  ASSERT_EQ(dec->mListRect.size(), 1u);
  EXPECT_LT(dec->mListRect[0].mMax, 0.9f);
  Frames(10, 0.05f);
  EXPECT_TRUE(dec->mListRect.empty());
  hero->mPlayerAttr->SetHP(900);
  Frames(1);
  EXPECT_TRUE(dec->mListRect.empty());

  struct Case {
    float hp, mp;
    bool danger, pip1, pip2;
    float mpFill;
  };
  const Case cases[] = {{199, 250, true, true, true, 0.5f},  {200, 99, false, false, false, 0.99f},
                        {0, 350, false, true, true, 1},       {1, 100, true, true, false, 0},
                        {500, 199, false, true, false, 0.99f}, {500, 200, false, true, true, 0}};
  for (const Case& c : cases) {
    hero->mPlayerAttr->SetHP(c.hp);
    hero->mPlayerAttr->SetMP(c.mp);
    p->Step(0);
    EXPECT_EQ(p->anmDanger->activeSelf(), c.danger) << c.hp;
    EXPECT_EQ(p->m_picMP1->gameObject()->activeSelf(), c.pip1) << c.mp;
    EXPECT_EQ(p->m_picMP2->gameObject()->activeSelf(), c.pip2) << c.mp;
    EXPECT_NEAR(p->m_fsMP->fillAmount(), c.mpFill, 1e-4) << c.mp;
  }
  // A character without HP maximum: an empty bar, nothing divided by zero.
  PlayerMain* odd = Fighter(1, 2);
  ASSERT_NE(odd, nullptr);
  odd->mPlayerAttr->OverrideBattleAttr(10, 0, 10, 0, 0, 0, 0);
  p->SetPlayer(odd);
  p->Step(0.02f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
}

// The target panel takes a boss hit by the player's side and shows its stacked bars.
TEST_F(BattleHUDTest, TheTargetPanelStacksABosssBarsAndDropsItAfterASecondDead) {
  EnterFight();
  float perBar = 0;
  PlayerMain* boss = Boss(3.6f, perBar);
  ASSERT_NE(boss, nullptr);
  ASSERT_GT(perBar, 0);
  PlayerMain* mob = Npc(kHUDMonster, 1000, 1000);
  PlayerMain* rival = Fighter(2, 4);
  UITargetPlayerHP* t = HUD()->TargetHP.Get();
  ASSERT_NE(t, nullptr);
  // Neither a plain monster nor another player takes the panel.
  Hit(hero, mob, 5);
  Hit(hero, rival, 5);
  Frames(1);
  EXPECT_FALSE(t->plAll->activeSelf());
  // 3.6 -> 1.2 bars in one blow, then two more hits in the same frame.
  boss->mPlayerAttr->SetHP(perBar * 1.2f);
  Hit(hero, boss, perBar * 2.4f);
  boss->mPlayerAttr->SetHP(perBar * 1.1f);
  Hit(hero, boss, perBar * 0.1f);
  Frames(1);
  ASSERT_TRUE(t->plAll->activeSelf());
  EXPECT_EQ(t->m_Player.Get(), boss);
  ASSERT_EQ(t->decHP->mListRect.size(), 3u);
  EXPECT_NEAR(t->decHP->mListRect[0].mMax, 3.6f, 1e-3);
  EXPECT_NEAR(t->decHP->mListRect[2].mMin, 1.1f, 1e-3);
  struct Case {
    float bars;
    const char* count;
    const char* cur;
    const char* under;
    float fill;
  };
  const Case cases[] = {{3.0f, "x4", "B3", "B2", 0}, {2.99f, "x3", "B2", "B1", 0.99f}, {0.5f, "", "B0", "BarBossBG", 0.5f}};
  for (const Case& c : cases) {
    boss->mPlayerAttr->SetHP(perBar * c.bars);
    t->Step(0.02f);
    EXPECT_EQ(t->txtBarCount->text(), c.count) << c.bars;
    EXPECT_EQ(t->fsHP->spriteName(), c.cur) << c.bars;
    EXPECT_EQ(t->picBarBG->spriteName(), c.under) << c.bars;
    EXPECT_NEAR(t->fsHP->fillAmount(), c.fill, 1e-3) << c.bars;
  }
  // More bars than an int counts (an HP from the tables far above the bar's): the count stops
  // at the largest.
  boss->mPlayerAttr->OverrideBattleAttr(5, int64_t{1} << 60, 10, 0, 0, 0, 0);
  boss->mPlayerAttr->SetHP(float(int64_t{1} << 60));
  t->Step(0.02f);
  EXPECT_EQ(t->txtBarCount->text(), "x2147483648");
  EXPECT_EQ(t->fsHP->spriteName(), "B2") << "bar 2147483647 of five sprites";
  EXPECT_EQ(t->picBarBG->spriteName(), "B1");
  EXPECT_EQ(t->txtLevel->text(), "Lv.5");
  boss->mPlayerAttr->SetHP(0);
  t->Step(0.5f);
  EXPECT_TRUE(t->picCross->gameObject()->activeSelf());
  t->Step(0.5f);
  t->Step(0);
  EXPECT_TRUE(t->plAll->activeSelf()) << "exactly a second at zero keeps the target";
  t->Step(0.1f);
  t->Step(0.02f);
  EXPECT_FALSE(t->plAll->activeSelf());
}

// A target whose HP per bar is nothing (maximum 0) shows an empty panel, not a division.
TEST_F(BattleHUDTest, ATargetWithoutHPMaximumShowsAnEmptyBar) {
  EnterFight();
  PlayerMain* foe = Fighter(2, 3);
  UITargetPlayerHP* t = HUD()->TargetHP.Get();
  t->bShowOnlyBoss = false;
  foe->mPlayerAttr->OverrideBattleAttr(10, 0, 10, 0, 0, 0, 0);
  Hit(hero, foe, 5);
  Frames(1);
  ASSERT_TRUE(t->plAll->activeSelf());
  EXPECT_FLOAT_EQ(t->fsHP->fillAmount(), 0);
  EXPECT_TRUE(t->decHP->mListRect.empty());
  EXPECT_EQ(t->txtBarCount->text(), "");
}

// Icons: one per state with an icon, newest first, filled by the part run, more than the
// five made in advance; floating texts 0.35 s apart, only for fresh states with a text.
TEST_F(BattleHUDTest, UnitStateIconsFillWithTimeAndFreshStatesFloatTheirTextsApart) {
  EnterFight();
  UIPlayerUstate* row = HUD() ? HUD()->SelfUstate.Get() : nullptr;
  UIPlayerInstantUstate* fly = HUD() ? HUD()->mSelfUstateTextFly.Get() : nullptr;
  ASSERT_TRUE(row && fly);
  UstateMgr* m = hero->mUstateMgr;
  ASSERT_NE(m, nullptr);
  auto add = [&](int id, float dur) { return m->AddUstate(UstateStartParam{id, dur, 1, 1, nullptr, 0}); };
  ASSERT_NE(add(801, 4), nullptr);
  ASSERT_NE(add(803, 4), nullptr);
  ASSERT_NE(add(802, 2), nullptr);
  Frames(10, 0.05f);
  UIList* l = row->lstUstate.Get();
  ASSERT_EQ(l->ActiveCount(), 2);
  auto item = [&](int i) { return dynamic_cast<UIPlayerUstateItem*>(l->At(i)); };
  EXPECT_EQ(item(0)->icon->spriteName(), "IconB");
  EXPECT_EQ(item(1)->icon->spriteName(), "IconA");
  EXPECT_NEAR(item(0)->icon_prog->fillAmount(), m->GetUstateByIndex(2)->mTime / 2, 0.03f);
  EXPECT_NEAR(item(1)->icon_prog->fillAmount(), m->GetUstateByIndex(0)->mTime / 4, 0.03f);
  // The texts: three fresh states in one frame, 0.35 s apart; the one without a text none.
  ASSERT_GE(fly->lstTxt.size(), 3u);
  EXPECT_EQ(fly->nShownTexts, 3);
  std::vector<std::string> texts;
  for (auto& hl : fly->lstTxt) texts.push_back(hl.Get() ? hl->text() : "?");
  EXPECT_EQ(texts[0], "Attack +10");
  EXPECT_EQ(texts[1], "Hasty");
  EXPECT_EQ(texts[2], "");  // Guard waits until 0.7 s
  Frames(5, 0.05f);
  EXPECT_EQ(fly->lstTxt[2]->text(), "Guard");
  // A refresh floats nothing but shows in the row; the state gone leaves the row.
  add(801, 4);
  EXPECT_EQ(fly->nShownTexts, 3);
  add(804, 4);  // no text
  EXPECT_EQ(fly->nShownTexts, 3);
  Frames(50, 0.05f);
  EXPECT_EQ(l->ActiveCount(), 2);  // 804 and the refreshed 801; 802 ended
  for (int id : {805, 806, 807, 808, 802}) add(id, 4);
  EXPECT_LE(fly->lstNode.size(), 5u);
  EXPECT_EQ(fly->lstNode.back().sName, "Guard");
  Frames(3, 0.05f);
  EXPECT_EQ(l->ActiveCount(), 7);
  EXPECT_EQ(item(0)->icon->spriteName(), "IconB");
}

// The fight's end line counts what the HUD showed.
TEST_F(BattleHUDTest, TheFightsEndLogsWhatTheHUDShowed) {
  EnterFight();
  PlayerMain* foe = Fighter(2, 3);
  Hit(hero, foe, 5, eBattlePlayerDamageType::critical);
  Hit(hero, foe, 5);
  hero->mUstateMgr->AddUstate(UstateStartParam{801, 4, 1, 1, nullptr, 0});
  Frames(6);  // the icon row refreshes every 0.1 s
  HUD()->LogShownCounts();
  EXPECT_TRUE(h.Logged("hud: shown numbers normal 1 critical 1 penetrate 0 self 0 special 0 heal 0, best combo 2, "
                       "targets on the HP panel 0, most unit-state icons 1, unit-state texts 1"));
}

// The digit-sprite number: one sprite per digit sized to its picture, laid left to right,
// centred on request, hidden places kept for reuse, nothing drawn for a negative value.
TEST_F(BattleHUDTest, ADigitSpriteNumberLaysOutItsDigitsAndKeepsItsPlaces) {
  EnterFight();
  engine::Engine& eng = *engine::Engine::Current();
  auto* atlas = eng.CreateGameObject("Digits", HUD()->transform())->AddComponent<widgets::Atlas>();
  std::vector<widgets::AtlasSprite> digits;
  for (int d = 0; d < 10; ++d) digits.push_back({std::to_string(d), d * 16, 0, d == 1 ? 8 : 16, 20});
  atlas->SetTexture("digits", 256, 32);
  atlas->SetSprites(digits);
  auto* n = eng.CreateGameObject("Num", HUD()->transform())->AddComponent<GUINumber>();
  n->m_atlas = atlas;
  struct Case {
    int value;
    GUINumber::Alignment align;
    std::vector<float> xs;  // centres of the shown digits
  };
  const Case cases[] = {
      {210, GUINumber::Alignment::left, {8, 20, 32}},
      {210, GUINumber::Alignment::center, {-12, 0, 12}},
      {7, GUINumber::Alignment::right, {8}},
  };
  for (const Case& c : cases) {
    n->m_value = c.value;
    n->m_alignMode = c.align;
    Frames(1);
    std::vector<float> xs;
    for (auto& hs : n->Sprites())
      if (hs.Get() && hs->gameObject()->activeSelf()) xs.push_back(hs->transform()->localPosition().x);
    EXPECT_EQ(xs, c.xs) << c.value;
  }
  EXPECT_EQ(n->Sprites().size(), 3u);
  EXPECT_EQ(n->Sprites()[0]->spriteName(), "7");
  n->m_value = -4;
  Frames(1);
  EXPECT_FALSE(n->Validate());
  EXPECT_EQ(n->Sprites()[0]->spriteName(), "7");
  n->SetOrder(2);
  n->m_value = 55;
  Frames(1);
  EXPECT_EQ(n->Sprites()[1]->depth(), 41);
  n->PreCreatePic(5);
  EXPECT_EQ(n->Sprites().size(), 5u);
  EXPECT_FALSE(n->Sprites()[0]->gameObject()->activeSelf());
}

// The HUD's templates, mutated (their curves, pools and references): a bad one is refused or
// makes a widget that shows what it can; the fight's own HUD keeps showing numbers.
TEST_F(BattleHUDTest, MutatedHUDTemplatesNeverBreakTheFight) {
  EnterFight();
  PlayerMain* foe = Fighter(2, 3);
  ASSERT_NE(foe, nullptr);
  std::mt19937 rng(3011);
  const auto all = HUDTemplates(true);
  engine::Engine& eng = *engine::Engine::Current();
  int made = 0;
  for (int round = 0; round < 300; ++round) {
    for (const char* name : {"UIBattleNumber", "UIBattleComboNum", "UITargetPlayerHP", "UIPlayerInstantUstate"}) {
      std::string err;
      auto t = engine::Template::FromJson(testsupport::Mutate(all.at(name), rng), &err);
      if (!t) continue;
      engine::GameObject* go = UICloneUtils::Instantiate(eng, t, HUD()->transform());
      if (!go) continue;
      ++made;
      if (auto* n = go->GetComponent<UIDamageNumRoot>()) {
        PlayerHitResult res;
        res.fDamage = 7;
        n->GUIShowDamageNum(res, ePlayerFaceDir::left, false);
        n->GUIShowHeal(3, {});
      }
      if (auto* c = go->GetComponent<ComboNumPanel>()) c->ShowCombo(3);
      if (auto* tp = go->GetComponent<UITargetPlayerHP>()) tp->SetTargetPlayerDamage(foe, 500, 5);
      if (auto* fly = go->GetComponent<UIPlayerInstantUstate>()) fly->SetPlayer(hero);
      Frames(2);
      eng.DestroyImmediate(go);
    }
  }
  EXPECT_GT(made, 0);
  const int before = Nums()->nShown[0];
  Hit(hero, foe, 9);
  Frames(2);
  EXPECT_EQ(Nums()->nShown[0], before + 1);
  EXPECT_EQ(Battle::Cur()->mState, Battle::State::run);
}

}  // namespace
}  // namespace clienttest
