// Hit resolution in a running PVE fight, checked against a reference written from the rules:
// for each case of attributes, skill, hit property and target state or armour, the reference
// draws from a copy of the fight's random table in the documented order (damage type r1, r2,
// then the damage draw, then the knock-back ranges) and predicts the be-hit type, the damage
// type, the damage, the MP gain, the state parameter and the slips. Then hit lags, rebound and
// HP steal, refusals, a hit started inside another hit, and be-hit modifier scripts that
// remove the other ustates of their owner.
#include <algorithm>
#include <cmath>
#include <functional>

#include "HitTestSupport.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/act/PlayerActTiming.h"
#include "actor/PlayerBattleAttr.h"
#include "actor/act/PlayerState.h"
#include "combat/BattleDamage.h"
#include "combat/PlayerHitProMgr.h"
#include "combat/UstateConfig.h"
#include "combat/UstateMgr.h"
#include "core/RandomCached.h"
#include "item/SkillItem.h"
#include "script/ScriptMgr.h"

namespace clienttest {
namespace {

// The defaults make a plain hit easy to follow: attack 100, no defence and no chance of critical
// or des. With property 1 that is 120 before the damage draw, so between 114 and 126 after it.
struct ActorAttrs {
  float atk = 100, atkdev = 0, def = 0, crir = 0, criv = 1.5f, des = 0, damaddr = 0, damresist = 0, hpmax = 1000;
};
// The defaults are neutral: dam over dam_ref is 1 and the rest adds 0, so a case names only what
// it changes.
struct SkillSpec {
  int field = 0, lvl = 1, atk = 0;
  float crir = 0, criv = 0, des = 0, dam = 1, dam_ref = 1;
};
enum class Pose { stand, attacking, fly, lie };
// Cases fill these fields by position, so a field added in the middle would shift the values of
// the longer cases. New fields belong at the end, with a default.
struct HitCase {
  const char* what;
  ActorAttrs att, targ;
  std::optional<SkillSpec> skill;
  // Set on the hero in each case, but it counts only with a skill whose field is 6311 to 6315.
  PlayerSkillChainAttr chain1;
  int hitpro = 1;
  Pose pose = Pose::stand;
  float height = 0;
  // The first two are super armour from different sources. An IgnoreBati property gets through
  // that of the act but not that of the resistance.
  bool resBati = false, actBati = false, noHitFly = false;
  float mp = 0;
  // Values put at the table's next positions, so that a draw lands on a probability's line.
  std::vector<float> draws = {};
};
// The defaults describe a hit that does not reach its target: type none, nothing changed and no
// draw taken.
struct Expect {
  eBattlePlayerBeHitType behit = eBattlePlayerBeHitType::none;
  eBattlePlayerDamageType dtype = eBattlePlayerDamageType::none;
  float damage = 0, mpAtt = 0;
  int param = 0;
  engine::Vector3 slip;
  int slipF = 0;
  // The number of draws is part of the contract, since one draw more or less would shift all later
  // random results of the fight.
  int draws = 0;
};

// The hit properties of the table; the reference reads the same numbers.
constexpr const char* kHitPro = R"(
  <HitPro id="1"><Damage Attack="1.2"/><HitProc type="Default" DestStateParam="301" HitSlip="2"/>
    <HitProc type="FlyLow" DestStateParam="311" HeightRef="1.5"/></HitPro>
  <HitPro id="2" IgnoreBati="1"><Damage Attack="0.5"/><Target HitLie="1"/><HitProc type="Default" DestState="30" HurtLevel="5" HitSlip="1" HitSlipAdjustDist="1,2" HitSlipAdjustScale="0.5"/></HitPro>
  <HitPro id="3"><Damage Attack="0"/><HitProc type="Default" DestStateParam="305"/></HitPro>
  <HitPro id="4"><Damage Attack="1" IgnoreMPAdd="1"/><HitProc type="Default" DestState="30" HurtLevel="0"/></HitPro>
  <HitPro id="5"><Damage Attack="1"/><HitProc type="Default" DestStateParam="301"/><Ustate id="71" Duration="5" Strength="1"/></HitPro>
  <HitPro id="6"><Damage Attack="1"/><HitProc type="Default" DestStateParam="302"/></HitPro>
)";

// The acts of the characters' group: stand, an attack with a box, the hurt states.
constexpr const char* kActs = R"(<AnmType>
  <Anm id="100"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="200"><SubAct TimeRange="0,100000"/>
    <AttackBox TimeRange="0,100000"><Box HitPro="1" Min="0,0,0" Max="1,2,3"/><HitLag DurationFrame="10" TimeScale="0.1" TargetEnable="0"/><HitShake DurationFrame="5" x="0.2"/></AttackBox></Anm>
  <Anm id="201"><SubAct TimeRange="0,100000"/>
    <AttackBox TimeRange="0,100000"><Box HitPro="1" Min="0,0,0" Max="1,2,3"/><HitLag DurationFrame="10" TimeScale="0.1" TargetEnable="2"/></AttackBox></Anm>
  <Anm id="202"><SubAct TimeRange="0,100000"/>
    <AttackBox TimeRange="0,100000"><Box HitPro="1" Min="0,0,0" Max="1,2,3"/><HitLag DurationFrame="10" TimeScale="0.1" TargetEnable="3"/></AttackBox></Anm>
  <Anm id="300"><SubAct TimeRange="0,100000"/></Anm> <Anm id="301"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="302"><SubAct TimeRange="0,100000"/></Anm> <Anm id="305"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="310"><SubAct TimeRange="0,100000"/></Anm> <Anm id="311"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="320"><SubAct TimeRange="0,100000"/></Anm> <Anm id="331"><SubAct TimeRange="0,100000"/></Anm>
  <Anm id="130"><SubAct TimeRange="0,100000" IsLieState="1"/></Anm>
</AnmType>)";

// 71 only has a display text, 72 gives super armour and 73 invincibility. 74 to 76 call OnMod in
// the script table named after their id, which the modifier test fills.
constexpr const char* kUstates = R"(<UstateList>
  <Ustate id="71"><UIDisplay uispawn="Smash"/></Ustate>
  <Ustate id="72"><Logic type="Bati" ValueConst="1"/></Ustate>
  <Ustate id="73"><Logic type="Inv" ValueConst="1"/></Ustate>
  <Ustate id="74"><Logic type="AC" /><ScriptCall behitmodifier="OnMod" /></Ustate>
  <Ustate id="75"><Logic type="AC" /><ScriptCall behitmodifier="OnMod" /></Ustate>
  <Ustate id="76"><Logic type="AC" /><ScriptCall behitmodifier="OnMod" /></Ustate>
</UstateList>)";

class HitResolutionTest : public FightTest {
 protected:
  // The order matters: the act group must be stored before Prepare selects group 101, and the hero
  // is used only after EnterFight.
  void SetUp() override {
    FightTest::SetUp();
    SetHitPro(kHitPro);
    ConfigMgr::Instance().SetConfigText("Ustate", kUstates);
    // Setting the text alone does not change records already loaded, so the configuration is read
    // again.
    UstateConfigMgr::Instance().ReloadConf();
    pugi::xml_document acts;
    ASSERT_TRUE(acts.load_string(kActs));
    PlayerActConfMgr::Instance().m_mapActGroup[101] = PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), 101);
    EnterFight();
    Prepare(Hero());
    // Replaces the hero's own attributes by the defaults, because the reference computes from
    // these numbers.
    SetAttrs(Hero(), {});
    // Later tests go through curState without asking, so a missing stand state ends the test here.
    ASSERT_TRUE(Hero()->mStateMgr->curState);
  }
  // The act groups and ustate records live in singletons that outlast the test, so they are
  // emptied by hand before the base fixture goes.
  void TearDown() override {
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    UstateConfigMgr::Instance().mMapUstateConf.clear();
    FightTest::TearDown();
  }
  // Chooses the act group before Start, so that stand starts on an act of group 101. It is also
  // used to bring a character back to a fresh stand between cases.
  static void Prepare(PlayerMain* pl) {
    pl->mStateMgr->nActType = 101;
    pl->mStateMgr->Start(ePlayerState::stand);
  }
  // Changes the maximum HP but not the current HP; a caller that needs both equal also gives the
  // HP to Enemy or sets it afterwards.
  static void SetAttrs(PlayerMain* pl, const ActorAttrs& a) {
    PlayerBattleAttr& b = *pl->mPlayerAttr->BattleAttr();
    b.atk = a.atk;
    b.atkdev = a.atkdev;
    b.def = a.def;
    b.crir = a.crir;
    b.criv = a.criv;
    b.des = a.des;
    b.damaddr = a.damaddr;
    b.damresist = a.damresist;
    b.hpmax = a.hpmax;
  }
  // Gives the skill its attributes and detail record directly, so the numbers come from the case
  // and not from a table. The field decides whether chain-1 attributes count, and idx 5001 lets a
  // test recognise the skill later.
  static std::shared_ptr<SkillItem> MakeSkill(const SkillSpec& s) {
    Def::Item src;
    src.set_idx(5001);
    src.set_lvl(s.lvl);
    src.set_field(s.field);
    auto sk = std::make_shared<SkillItem>(src, nullptr);
    auto attr = std::make_shared<Config::AbilityAttr::Item>();
    attr->set_atk(s.atk);
    attr->set_crir(s.crir);
    attr->set_criv(s.criv);
    attr->set_des(s.des);
    attr->set_dam(s.dam);
    sk->skattr = attr;
    auto detail = std::make_shared<Config::AbilityDetail::Item>();
    detail->set_dam_ref(s.dam_ref);
    sk->skdetail = detail;
    return sk;
  }
  // The documented rules over the case's own numbers.
  static Expect Reference(const HitCase& c, RandomCached rnd, int heroLevel) {
    Expect e;
    // The table came in by value, so drawing here leaves the fight's own table in place. The
    // difference to this position at the end is the number of draws expected.
    const int start = rnd.nCurIndex;
    // The reference's own form of a hit property. It repeats the XML by hand so that a parse error
    // cannot hide on both sides.
    struct Pro {
      float attack;
      bool ignoreBati, hitLie, ignoreMP;
      int param;
      float slip, adjScale;
      float adj1, adj2;
    };
    // Indexed by property id, with an empty entry for 0; a change to the XML must be repeated
    // here. Properties 2 and 4 give no parameter but a state and a hurt level, which make 300 + 5
    // = 305 and 300 + 0 = 300.
    const Pro pros[] = {{},
                        {1.2f, false, false, false, 301, 2, 0, 0, 0},
                        {0.5f, true, true, false, 305, 1, 0.5f, 1, 2},
                        {0, false, false, false, 305, 0, 0, 0, 0},
                        {1, false, false, true, 300, 0, 0, 0, 0},
                        {1, false, false, false, 301, 0, 0, 0, 0},
                        {1, false, false, false, 302, 0, 0, 0, 0}};
    const Pro& p = pros[c.hitpro];
    // Returns before any draw, so both the type none and zero draws are expected.
    if (c.pose == Pose::lie && !p.hitLie) return e;
    // Damage type: r1 for des, r2 for critical.
    float crit = c.att.crir, des = c.att.des;
    // In the chain-1 case the critical chance is 0.3 + 0.2 + 0.1 = 0.6 and the des chance 0 + 0.1
    // + 0.05 = 0.15. A skill outside 6311 to 6315 adds only its own part.
    if (c.skill) {
      crit += c.skill->crir + (c.skill->field >= 6311 && c.skill->field <= 6315 ? c.chain1.crir : 0);
      des += c.skill->des + (c.skill->field >= 6311 && c.skill->field <= 6315 ? c.chain1.des : 0);
    }
    crit = std::max(crit, 0.0f);
    // Both are drawn even when a chance is 0, and des comes first. Leaving one out or exchanging
    // them would give every later draw another meaning.
    const float r1 = rnd.value(), r2 = rnd.value();
    // The comparison is strict: a draw equal to the chance fails, and so a chance of 0 never
    // succeeds, not even on a draw of 0.
    const bool isCrit = r2 < crit, isDes = r1 < des;
    e.dtype = isCrit && isDes ? eBattlePlayerDamageType::dcr
              : isDes         ? eBattlePlayerDamageType::des
              : isCrit        ? eBattlePlayerDamageType::critical
                              : eBattlePlayerDamageType::normal;
    e.behit = eBattlePlayerBeHitType::normalhit;
    // Super armour of the act yields to a property that ignores it.
    if (c.actBati && !p.ignoreBati) e.behit = eBattlePlayerBeHitType::bati;
    // Super armour of the resistance does not ask the property, so even property 2 ends as bati
    // here.
    if (!c.actBati && c.resBati) e.behit = eBattlePlayerBeHitType::bati;
    // Reaction parameter.
    int param = p.param;
    // Only property 1 has a low-fly reaction, with height 1.5. At 1.2 the target gets 311; at
    // exactly 1.5 and at 1.6 it gets the made fly reaction, 310.
    if (c.pose == Pose::fly) param = c.height < 1.5f && c.hitpro == 1 ? 311 : 310;
    if (c.pose == Pose::lie) param = 320;
    // Replaces whatever was chosen above: the hurt level is held between 1 and 2, so level 0 gives
    // 301 and level 5 gives 302.
    if (c.noHitFly) param = 300 + std::clamp(c.hitpro == 2 ? 5 : c.hitpro == 4 ? 0 : param % 10, 1, 2);
    // Damage.
    if (p.attack != 0) {
      // The chain-1 case without des: (100 + 40 + 10 - 20) = 130, times 3 / 2 and 1.25 is 243.75,
      // times the property's 1.2 is 292.5. If critical, times 1.5 + 0.5 + 0.2 = 2.2, it becomes
      // 643.5.
      const bool chain = c.skill && c.skill->field >= 6311 && c.skill->field <= 6315;
      float base = c.att.atk + (c.skill ? float(c.skill->atk) + (chain ? c.chain1.atk : 0) : 0);
      // Defence is taken off before the factors, so it is multiplied along with the attack; des
      // and dcr hits leave it out.
      if (e.dtype != eBattlePlayerDamageType::dcr && e.dtype != eBattlePlayerDamageType::des) base -= c.targ.def;
      base += c.att.atkdev;
      if (c.skill) {
        // A skill below level 1 makes the whole base 0, so only the level floor is left. A dam_ref
        // of 0 or less counts as a ratio of 1, which avoids the division.
        const float mul = c.skill->lvl < 1 ? 0 : c.skill->dam_ref <= 0 ? 1 : c.skill->dam / c.skill->dam_ref;
        base *= mul * (chain ? 1 + c.chain1.dam : 1);
      }
      base *= p.attack;
      if (isCrit) base *= c.att.criv + (c.skill ? c.skill->criv + (chain ? c.chain1.criv : 0) : 0);
      // For the ratio case this is 100 * 1.5 * 0.8 = 120.
      const float A = base * (1 + c.att.damaddr) * (1 - c.targ.damresist);
      // The floor is applied before the draw, so it varies too, between 0.95 and 1.05 times the
      // level. With defence 400 the product is (100 - 400) * 1.2 = -360 and the floor takes over.
      e.damage = std::max(float(heroLevel), A) * (0.95f + 0.1f * rnd.value());
    }
    if (e.damage >= 0.1f && !p.ignoreMP) {
      // The step depends on the MP before the hit, and each limit belongs to the upper band: 99.5
      // gives 1, 100 gives 0.8 and 200 gives 0.6.
      const float step = c.mp < 100 ? 1.0f : c.mp < 200 ? 0.8f : 0.6f;
      // In the MP step cases about 360 / 2000 * 120 = 21.6 is cut to 10 before the step, so the
      // hero gains 10, 8 or 6.
      e.mpAtt = std::clamp(e.damage / c.targ.hpmax * 120, 0.0f, 10.0f) * step;
    }
    // Knock-back of the hero facing right from 0 onto a target at 3.
    if (e.behit != eBattlePlayerBeHitType::bati) {
      // A hit on super armour keeps parameter 0: the target is damaged and may slip, but gets no
      // reaction state.
      e.param = param;
      // Made reactions copy the slip but no correction; the low-fly one is configured bare.
      const bool ownReaction = c.pose == Pose::stand || c.pose == Pose::attacking;
      // The low-fly element gives no slip, so a target below 1.5 is not pushed, while the made
      // reactions take over the slip of the Default.
      float vx = c.pose == Pose::fly && c.height < 1.5f ? 0 : p.slip;
      if (ownReaction && p.adjScale != 0) {
        // Property 2 with a draw of 0.5: the wished distance is 1.5, the target stands at 3, and
        // the slip becomes 1 + (1.5 - 3) * 0.5 = 0.25.
        const float dx = p.adj1 + (p.adj2 - p.adj1) * rnd.value();
        // Drawn although property 2 has no vertical range. The value changes nothing here, but it
        // moves the table.
        rnd.value();  // the vertical range
        vx += (0 + dx - 3) * p.adjScale;
      }
      // The same as |vx| > 0.1, so a smaller push leaves both the slip and its frames at 0.
      const bool slips = vx * vx > 0.01f;
      if (slips) e.slip = {vx, 0, 0}, e.slipF = 8;
    } else {
      // On super armour the push is halved and lasts 5 frames instead of 8, so the 2 of property 1
      // becomes 1. Only the horizontal range is drawn here, one draw instead of two.
      float a = p.slip;
      if (p.adjScale != 0) a += (0 + (p.adj1 + (p.adj2 - p.adj1) * rnd.value()) - 3) * p.adjScale;
      if (a != 0) e.slip = {a * 0.5f, 0, 0}, e.slipF = 5;
    }
    e.draws = rnd.nCurIndex - start;
    return e;
  }
};

// Each case runs a real hit and compares it with the prediction, both for the returned record and
// for what it did to hero, target and random table.
TEST_F(HitResolutionTest, EachCaseMatchesTheReference) {
  // After the property id come pose, height, the two kinds of super armour, no hit fly, MP and
  // planted draws. Cases in pairs or threes stand on both sides of a limit.
  const std::vector<HitCase> cases = {
      {"plain hit", {}, {}, std::nullopt, {}, 1},
      {"defence above attack gives the level floor", {}, {.def = 400}, std::nullopt, {}, 1},
      {"des ignores defence", {.des = 2}, {.def = 400}, std::nullopt, {}, 1},
      {"certain critical", {.crir = 2, .criv = 2}, {}, std::nullopt, {}, 1},
      {"critical and des", {.crir = 2, .criv = 1.5f, .des = 2}, {.def = 50}, std::nullopt, {}, 1},
      {"skill in a chain-1 slot", {.crir = 0.3f}, {.def = 20}, SkillSpec{6311, 2, 40, 0.2f, 0.5f, 0.1f, 3, 2},
       {.dam = 0.25f, .atk = 10, .crir = 0.1f, .criv = 0.2f, .des = 0.05f}, 1},
      {"skill of level 0 deals only the floor", {}, {}, SkillSpec{6311, 0, 40}, {}, 1},
      {"skill outside the chain slots", {}, {}, SkillSpec{6100, 3, 20, 0, 0, 0, 2, 4}, {.atk = 500}, 1},
      {"outgoing and incoming ratios", {.damaddr = 0.5f}, {.damresist = 0.2f}, std::nullopt, {}, 6},
      {"attack 0: no damage draw, no MP", {}, {}, std::nullopt, {}, 3},
      {"MP is not given", {}, {}, std::nullopt, {}, 4},
      {"MP step at 150", {.atk = 300}, {.hpmax = 2000}, std::nullopt, {}, 1, Pose::stand, 0, false, false, false, 150},
      {"MP step at 250", {.atk = 300}, {.hpmax = 2000}, std::nullopt, {}, 1, Pose::stand, 0, false, false, false, 250},
      {"low in the air", {}, {}, std::nullopt, {}, 1, Pose::fly, 1.2f},
      {"high in the air", {}, {}, std::nullopt, {}, 1, Pose::fly, 1.6f},
      {"lying target and a property that reaches it", {}, {}, std::nullopt, {}, 2, Pose::lie},
      {"lying target and a property that does not", {}, {}, std::nullopt, {}, 1, Pose::lie},
      {"resistance super armour", {}, {}, std::nullopt, {}, 1, Pose::stand, 0, true},
      {"resistance super armour is not ignored", {}, {}, std::nullopt, {}, 2, Pose::stand, 0, true},
      {"act super armour", {}, {}, std::nullopt, {}, 1, Pose::stand, 0, false, true},
      {"act super armour ignored by the property", {}, {}, std::nullopt, {}, 2, Pose::stand, 0, false, true},
      {"no hit fly, hurt level 0", {}, {}, std::nullopt, {}, 4, Pose::stand, 0, false, false, true},
      {"no hit fly, hurt level 5", {}, {}, std::nullopt, {}, 2, Pose::stand, 0, false, false, true},
      {"MP step at 100", {.atk = 300}, {.hpmax = 2000}, std::nullopt, {}, 1, Pose::stand, 0, false, false, false, 100},
      {"MP step at 200", {.atk = 300}, {.hpmax = 2000}, std::nullopt, {}, 1, Pose::stand, 0, false, false, false, 200},
      {"MP step just below 100", {.atk = 300}, {.hpmax = 2000}, std::nullopt, {}, 1, Pose::stand, 0, false, false, false, 99.5f},
      {"at the low-fly height", {}, {}, std::nullopt, {}, 1, Pose::fly, 1.5f},
      {"a critical draw on the probability is not critical", {.crir = 0.3f}, {}, std::nullopt, {}, 1, Pose::stand, 0,
       false, false, false, 0, {0.9f, 0.3f}},
      {"a critical draw just below it is", {.crir = 0.3f}, {}, std::nullopt, {}, 1, Pose::stand, 0,
       false, false, false, 0, {0.9f, 0.2999f}},
      {"a des draw on the probability is not des", {.des = 0.3f}, {.def = 50}, std::nullopt, {}, 1, Pose::stand, 0,
       false, false, false, 0, {0.3f, 0.9f}},
      {"a des draw just below it is", {.des = 0.3f}, {.def = 50}, std::nullopt, {}, 1, Pose::stand, 0,
       false, false, false, 0, {0.2999f, 0.9f}},
      {"a skill's chance on the line", {}, {}, SkillSpec{6311, 1, 0, 0.25f}, {.crir = 0.25f}, 1, Pose::stand, 0,
       false, false, false, 0, {0.9f, 0.5f}},
      {"the damage draw at both ends", {}, {}, std::nullopt, {}, 1, Pose::stand, 0, false, false, false, 0, {0.9f, 0.9f, 1}},
      {"the damage draw at 0", {}, {}, std::nullopt, {}, 1, Pose::stand, 0, false, false, false, 0, {0.9f, 0.9f, 0}},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetAttrs(Hero(), c.att);
    // Written in every case, also when empty, so that the values of an earlier case do not stay on
    // the hero.
    Hero()->mPlayerAttr->BattleAttr()->skchain1 = c.chain1;
    Hero()->mPlayerAttr->SetMP(c.mp);
    // The reference computes the slip for a target at 3, so this position is part of the expected
    // numbers.
    PlayerMain* t = Enemy(3, c.targ.hpmax);
    Prepare(t);
    SetAttrs(t, c.targ);
    t->mResistance.bBati = c.resBati;
    t->mResistance.bNoHitFly = c.noHitFly;
    if (c.pose == Pose::fly) {
      // The state comes first and the height after it, because the choice between low and high fly
      // reads where the target is when hit.
      ASSERT_TRUE(t->mStateMgr->SetStateByTypeParam(ePlayerState::hurtfly, 310));
      t->transform()->SetPosition({3, c.height, 0});
    } else if (c.pose == Pose::lie) {
      // Act 130 is the one marked as a lie state in the act table.
      ASSERT_TRUE(t->mStateMgr->SetStateByTypeParam(ePlayerState::groundlie, 130));
    }
    t->mStateMgr->mStateMgrBattleAttr.bati = c.actBati;
    std::shared_ptr<SkillItem> sk = c.skill ? MakeSkill(*c.skill) : nullptr;
    RandomCached& table = *RandomCached::InstInMode();
    // Plants the case's draws from the current position on. The index is wrapped, since the
    // position may be near the end of the table.
    for (size_t i = 0; i < c.draws.size(); ++i)
      table.arCache[size_t(table.nCurIndex + int(i)) % table.arCache.size()] = c.draws[i];
    // Must come after planting and before the hit: the copy has to hold the planted draws and
    // start where the hit will start.
    const Expect e = Reference(c, table, Hero()->GetLevel());
    const int before = table.nCurIndex;
    const float mp0 = Hero()->mPlayerAttr->GetMP(), hp0 = t->mPlayerAttr->GetHP();
    std::optional<PlayerHitResult> r = BattleDamage::PlayerHitPlayer(Hero(), t, c.hitpro, sk.get());
    // A lying target that is not reached still gives a record, of type none. An empty result is
    // for hits refused outright, such as those on the own team.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->eBeHitType, e.behit);
    EXPECT_EQ(table.nCurIndex - before, e.draws) << "draws taken";
    if (e.behit == eBattlePlayerBeHitType::none) continue;
    EXPECT_EQ(r->eDamageType, e.dtype);
    // The tolerance grows with the damage above 1, because both sides are rounded as floats.
    EXPECT_NEAR(r->fDamage, e.damage, 1e-4 * std::max(1.0f, e.damage));
    EXPECT_NEAR(r->fAttackerAddMP, e.mpAtt, 1e-4);
    EXPECT_NEAR(Hero()->mPlayerAttr->GetMP() - mp0, e.mpAtt, 1e-3);
    // Looser than the damage check, as the difference of two HP values loses small digits.
    EXPECT_NEAR(hp0 - t->mPlayerAttr->GetHP(), e.damage, 0.05f);
    EXPECT_EQ(r->nDestStateParam, e.param);
    // Parameter 0 means no reaction, so there is no new state to compare.
    if (e.param) {
      EXPECT_EQ(t->mStateMgr->m_curStateParam, e.param);
    }
    EXPECT_NEAR(r->vTargSlip.x, e.slip.x, 1e-4);
    EXPECT_EQ(r->nTargSlipF, e.slipF);
    EXPECT_EQ(r->plAttacker, Hero());
    EXPECT_EQ(r->plTarget, t);
  }
}

// Hurtback that kills goes to dead 331; invincibility refuses with type 3 and takes nothing;
// same-team hits and unknown properties are refused before anything.
TEST_F(HitResolutionTest, KillsInvincibilityAndRefusals) {
  // Property 4 deals at least 95 to a target with 5 HP, so the hit kills at any draw.
  PlayerMain* dying = Enemy(3, 5);
  Prepare(dying);
  std::optional<PlayerHitResult> r = BattleDamage::PlayerHitPlayer(Hero(), dying, 4, nullptr);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->bIsDead);
  // The record keeps the reaction of the hit, 300, although the target itself goes on to dead with
  // 331.
  EXPECT_EQ(r->nDestStateParam, 300);
  EXPECT_EQ(dying->mStateMgr->GetCurState(), ePlayerState::dead);
  EXPECT_EQ(dying->mStateMgr->m_curStateParam, 331);

  // Dead at half an HP or less: a draw of 0.5 makes the damage the attack, 100.
  for (const auto& [hp, dead] : std::vector<std::pair<float, bool>>{{100.5f, true}, {100.75f, false}, {100.25f, true}}) {
    PlayerMain* t = Enemy(3, 1000);
    Prepare(t);
    t->mPlayerAttr->SetWorldBoosHP(hp);
    // These HP values are exact as floats, so the rest after a damage of 100 is exactly 0.5, 0.75
    // or 0.25.
    ASSERT_EQ(t->mPlayerAttr->GetHP(), hp);
    RandomCached& table = *RandomCached::InstInMode();
    // Covers des, critical and damage. With both chances 0 the first two do nothing, and the third
    // gives 0.95 + 0.1 * 0.5 = 1.
    for (int i = 0; i < 3; ++i) table.arCache[size_t(table.nCurIndex + i) % table.arCache.size()] = 0.5f;
    r = BattleDamage::PlayerHitPlayer(Hero(), t, 6, nullptr);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->fDamage, 100);
    EXPECT_EQ(r->bIsDead, dead) << hp;
  }

  PlayerMain* inv = Enemy(3);
  Prepare(inv);
  ASSERT_NE(inv->mUstateMgr, nullptr);
  // Property 5 is used on this target because it carries ustate 71, so the check below can see
  // that the hit's ustates are held back as well.
  inv->mUstateMgr->AddUstate(73, 10, 1, 1, nullptr);
  ASSERT_TRUE(inv->mUstateMgr->mUstateAttr.bInvincipal);
  const int draws = RandomCached::InstInMode()->nCurIndex;
  r = BattleDamage::PlayerHitPlayer(Hero(), inv, 5, nullptr);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->eBeHitType, eBattlePlayerBeHitType::invincipal);
  EXPECT_FLOAT_EQ(inv->mPlayerAttr->GetHP(), 1000);
  EXPECT_FALSE(inv->mUstateMgr->UstateExist(71)) << "no ustate of the hit";
  // An invincible target is answered before the first draw, so such hits do not shift the fight's
  // random sequence.
  EXPECT_EQ(RandomCached::InstInMode()->nCurIndex, draws);

  PlayerMain* ustateBati = Enemy(3);
  Prepare(ustateBati);
  // Super armour from a ustate behaves like that of the act: property 1 is held by it, while
  // property 2 gets through.
  ustateBati->mUstateMgr->AddUstate(72, 10, 1, 1, nullptr);
  EXPECT_EQ(BattleDamage::PlayerHitPlayer(Hero(), ustateBati, 1, nullptr)->eBeHitType, eBattlePlayerBeHitType::bati);
  EXPECT_EQ(BattleDamage::PlayerHitPlayer(Hero(), ustateBati, 2, nullptr)->eBeHitType, eBattlePlayerBeHitType::normalhit)
      << "the property ignores super armour of ustates";

  PlayerMain* friendly = Enemy(3);
  // With the hero's own team number the result is empty, not a record of type none.
  friendly->mOwner->SetPlayerTeam(me()->nTeam);
  EXPECT_FALSE(BattleDamage::PlayerHitPlayer(Hero(), friendly, 1, nullptr));
  EXPECT_FALSE(BattleDamage::PlayerHitPlayer(Hero(), Enemy(3), 999, nullptr));
  EXPECT_TRUE(Logged("HitPro not found:999"));
}

// The hit lag of the attacker's current box: 0 lags both, 2 only the target, 3 only the
// attacker; 10 frames are 0.2 s. The box's hit shake shakes the target.
TEST_F(HitResolutionTest, HitLagsFollowTheCurrentBoxAndItsShakeShakesTheTarget) {
  // Expected lag in seconds for attacker and target; 0 means that side is not lagged.
  struct Case {
    int act;
    float att, targ;
  };
  for (const Case c : {Case{200, 0.2f, 0.2f}, Case{201, 0, 0.2f}, Case{202, 0.2f, 0}}) {
    SCOPED_TRACE(c.act);
    ASSERT_TRUE(Hero()->mStateMgr->SetStateByParam(c.act));
    // The lag is read from the box that is current on the timeline, so the act must advance one
    // step into its box window before the hit.
    ASSERT_TRUE(Hero()->mStateMgr->curState->mTimeLine->UpdateFrame(0.02f));
    ASSERT_NE(Hero()->mStateMgr->curState->mTimeLine->GetAttackBoxConf(), nullptr);
    PlayerMain* t = Enemy(3);
    Prepare(t);
    std::optional<PlayerHitResult> r = BattleDamage::PlayerHitPlayer(Hero(), t, 6, nullptr);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->fAttHitLagDur, c.att, 1e-6);
    EXPECT_NEAR(r->fTargHitLagDur, c.targ, 1e-6);
    // The rate is compared only when the target has a lag, since without a length it has no
    // effect.
    if (c.targ > 0) {
      EXPECT_FLOAT_EQ(r->fTargHitLagRate, 0.1f);
    }
    // Only act 200 has a hit shake: 5 frames of 0.02 s make 0.1 s, with the amplitude taken from
    // its x. The interval is not given in the act.
    if (c.act == 200) {
      EXPECT_NEAR(t->mBodyShake.fDuration, 0.1f, 1e-6);
      EXPECT_FLOAT_EQ(t->mBodyShake.fAmp, 0.2f);
      EXPECT_FLOAT_EQ(t->mBodyShake.fInterval, 0.01f);
    }
  }
}

// Rebound takes from the attacker what the target reflects, HP steal gives back; amounts of
// 1 or less do nothing.
TEST_F(HitResolutionTest, ReboundAndHPSteal) {
  // The expected change is signed: negative for rebound, positive for steal.
  struct Case {
    const char* what;
    float rebound, steal, atk;
    float expectDelta;  // of the hero's HP, as a factor of the damage; 0: unchanged
    bool exact = false;  // the damage draw makes the damage the attack itself
  };
  // Two limits are tested. The amount must be above 1: 0.002 * 500 = 1 does nothing, 0.0021 * 500
  // = 1.05 counts. The ratio must also be at least 0.00001: 0.0000099 * 200000 = 1.98 is above 1
  // and still does nothing.
  const Case cases[] = {
      {"rebound 0.1 on a big hit", 0.1f, 0, 500, -0.1f},
      {"rebound on a hit of 1 or less does nothing", 0.1f, 0, 0.001f, 0},
      {"steal 0.2", 0, 0.2f, 500, 0.2f},
      {"rebound of exactly 1 does nothing", 0.002f, 0, 500, 0, true},
      {"rebound just above 1", 0.0021f, 0, 500, -0.0021f, true},
      {"steal of exactly 1 does nothing", 0, 0.002f, 500, 0, true},
      {"steal just above 1", 0, 0.0021f, 500, 0.0021f, true},
      {"the smallest rebound that counts", 0.00001f, 0, 200000, -0.00001f, true},
      {"a rebound below it", 0.0000099f, 0, 200000, 0, true},
      {"the smallest steal that counts", 0, 0.00001f, 200000, 0.00001f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // At these limits a damage draw between 0.95 and 1.05 would decide the outcome, so it is fixed
    // at the factor 1.
    if (c.exact) {
      RandomCached& table = *RandomCached::InstInMode();
      for (int i = 0; i < 3; ++i) table.arCache[size_t(table.nCurIndex + i) % table.arCache.size()] = 0.5f;
    }
    ASSERT_NE(Hero()->mUstateMgr, nullptr);
    Hero()->mPlayerAttr->BattleAttr()->atk = c.atk;
    Hero()->mPlayerAttr->BattleAttr()->hpmax = 100000;
    // Half of the maximum leaves room both ways: a steal is not cut off at full HP and a rebound
    // does not kill the hero.
    Hero()->mPlayerAttr->SetWorldBoosHP(50000);
    Hero()->mUstateMgr->mUstateAttr.fHPSteal = c.steal;
    PlayerMain* t = Enemy(3, 100000);
    Prepare(t);
    // In the cases with attack 200000 the damage is greater than this HP. The steal still counts
    // from the full damage: 0.00001 * 200000 = 2, where the HP really lost would give only 1.
    t->mPlayerAttr->BattleAttr()->hpmax = 100000;
    t->mUstateMgr->mUstateAttr.fDamRebound = c.rebound;
    std::optional<PlayerHitResult> r = BattleDamage::PlayerHitPlayer(Hero(), t, 6, nullptr);
    ASSERT_TRUE(r);
    if (c.exact) {
      ASSERT_EQ(r->fDamage, c.atk) << "a draw of 0.5 scales by exactly 1";
    }
    const float d = r->fDamage * std::fabs(c.expectDelta);
    // Cases that expect no change have the factor 0, so they must leave the hero at 50000.
    EXPECT_NEAR(Hero()->mPlayerAttr->GetHP() - 50000, std::fabs(d) > 1 ? c.expectDelta * r->fDamage : 0, 1e-2);
  }
  // Targets are new in each case but the hero stays, so his steal ratio is put back.
  Hero()->mUstateMgr->mUstateAttr.fHPSteal = 0;
}

// A replayed hit starts a slip only when its x is above a tenth, whatever its y, and a lag
// only when it has a length.
TEST_F(HitResolutionTest, AReplayedHitStartsOnlySlipsAboveATenthAndLagsWithALength) {
  // The same slip is given to attacker and target, so one flag describes what both must do.
  struct Case {
    float x, y;
    bool slips;
  };
  // Both sides of the limit with both signs: exactly 0.1 does not slip and 0.11 does. A y of 5 or
  // 3 beside a small x shows that y alone starts nothing.
  for (const Case& c : {Case{0.1f, 5, false}, Case{-0.1f, 0, false}, Case{0.05f, 3, false}, Case{0.11f, 0, true},
                        Case{-0.11f, 0, true}}) {
    SCOPED_TRACE(c.x);
    PlayerMain* t = Enemy(3);
    Prepare(t);
    // Starts the hero's stand anew, so that a slip of the case before is not taken for one of this
    // case.
    Prepare(Hero());
    // Filled by hand with only the fields that matter to this check, so no draw and no damage
    // formula is involved.
    PlayerHitResult res;
    res.plAttacker = Hero();
    res.plTarget = t;
    res.vTargSlip = {c.x, c.y, 0};
    res.nTargSlipF = 8;
    res.vAttSlip = {c.x, c.y, 0};
    res.nAttSlipF = 8;
    // The rate is 0.5 in every case and only the length changes; a rate without a length must not
    // slow the target.
    res.fTargHitLagDur = c.slips ? 0.2f : 0;
    res.fTargHitLagRate = 0.5f;
    BattleDamage::PostProcPlayerDamage_Sync(res);
    EXPECT_EQ(t->mStateMgr->curState->mTimeLine->IsDoingHitMotion(), c.slips);
    EXPECT_EQ(Hero()->mStateMgr->curState->mTimeLine->IsDoingHitMotion(), c.slips);
    EXPECT_EQ(t->mStateMgr->m_ActTiming->TimeScale() == 0.5f, c.slips) << "a lag of 0 s is none";
  }
}

// A skill's pre-judgement hit ustate is drawn first: a draw on its chance adds nothing, one
// just below it adds the ustate.
TEST_F(HitResolutionTest, ASkillsHitUstateComesOnlyFromADrawBelowItsChance) {
  // The whole table is set again with property 7 added, so the other ids keep their meaning.
  SetHitPro(std::string(kHitPro) + R"(<HitPro id="7"><Damage Attack="1"/><HitProc type="Default" DestStateParam="301"/>
    <SkillUstate id="0" PreProc="1"/></HitPro>)");
  // Field 6301 is outside the chain-1 slots, so only the skill's own values take part.
  std::shared_ptr<SkillItem> sk = MakeSkill(SkillSpec{6301, 1});
  // The attributes are copied, changed and set back on the skill. Index 0 in the property picks
  // the first entry of this text, whose last number, 0.5, is the chance.
  auto attr = std::make_shared<Config::AbilityAttr::Item>(*sk->skattr);
  attr->set_ustatehit("71,5,1,0.5");
  sk->skattr = attr;
  for (auto [draw, added] : {std::pair{0.5f, false}, std::pair{0.4999f, true}}) {
    SCOPED_TRACE(draw);
    PlayerMain* t = Enemy(3);
    Prepare(t);
    RandomCached& table = *RandomCached::InstInMode();
    // The chance comes before des and critical because the ustate is marked PreProc. The other
    // values keep the rest of the hit plain.
    const float draws[] = {draw, 0.9f, 0.9f, 0.5f};  // the ustate's chance, des, critical, damage
    for (size_t i = 0; i < std::size(draws); ++i)
      table.arCache[size_t(table.nCurIndex + int(i)) % table.arCache.size()] = draws[i];
    const int before = table.nCurIndex;
    ASSERT_TRUE(BattleDamage::PlayerHitPlayer(Hero(), t, 7, sk.get()));
    // Four draws in both cases: a failed chance uses up its draw too, so the hit that follows
    // takes the same values either way.
    EXPECT_EQ(table.nCurIndex - before, 4);
    EXPECT_EQ(t->mUstateMgr->UstateExist(71), added);
  }
}

// A record that a script keeps past its hit: its characters read as gone once released, its
// skill and hit property stay whole after their holders let go, and copied into the shared
// record it plants nothing stale there.
TEST_F(HitResolutionTest, AHitRecordAScriptKeepsNeverReachesWhatWasReleased) {
  PlayerMain* t = Enemy(3);
  Prepare(t);
  std::shared_ptr<SkillItem> sk = MakeSkill({6311, 2, 40});
  ScriptMgr& sm = ScriptMgr::Instance();
  // The record is kept in a script global, so it outlives the call. KeptReads returns five values
  // in the order in which reads is checked below.
  ASSERT_TRUE(sm.ScriptDoString(R"(
    function KeepHit(a, t, sk) kept = BattleDamage.PlayerHitPlayer(a, t, 1, sk) return kept ~= nil end
    function KeptReads() return kept.plTarget == nil, kept.plAttacker ~= nil, kept.skit ~= nil, kept.HitPro.m_nID,
                                kept.HitProSub ~= nil end
    function PlantKept() BattleDamage.hitres_default = kept end)"));
  lua::LuaValue made;
  ASSERT_TRUE(sm.ScriptStaticCall("KeepHit", {lua::LuaValue::Object(Hero()), lua::LuaValue::Object(t), lua::LuaValue::Object(sk.get())}, made));
  ASSERT_TRUE(made.ToBool());
  // Watches the skill without holding it, so the later check tells whether the kept record alone
  // keeps it alive.
  std::weak_ptr<SkillItem> skill = sk;
  sk.reset();  // the skill list lets go
  eng->DestroyImmediate(t->gameObject());
  // The store now has new records, so what the script reads afterwards comes from the property its
  // own record still holds.
  PlayerHitProMgr::Instance().Reload();  // the properties read again
  Frames(2);
  lua::LuaValues reads;
  ASSERT_TRUE(sm.ScriptStaticCall("KeptReads", {}, reads));
  ASSERT_EQ(reads.size(), 5u);
  EXPECT_TRUE(reads[0].ToBool()) << "the released target reads as gone";
  EXPECT_TRUE(reads[1].ToBool()) << "the attacker still lives";
  EXPECT_TRUE(reads[2].ToBool()) << "the record keeps its skill";
  // The id of the property that was hit with, readable although the store has been loaded again.
  EXPECT_EQ(reads[3].ToInt64(), 1);
  EXPECT_TRUE(reads[4].ToBool());
  EXPECT_FALSE(skill.expired());

  // Copies the kept record from the script into the shared one on the native side, after the
  // target is gone. The copy must show the same: no target, but attacker, property and skill
  // whole.
  ASSERT_TRUE(sm.ScriptStaticCall("PlantKept", {}));
  const PlayerHitResult& shared = BattleDamage::hitres_default;
  EXPECT_EQ(shared.plTarget.Get(), nullptr);
  EXPECT_EQ(shared.plAttacker.Get(), Hero());
  ASSERT_NE(shared.HitPro, nullptr);
  EXPECT_EQ(shared.HitPro->m_nID, 1);
  ASSERT_NE(shared.skit, nullptr);
  EXPECT_EQ(shared.skit->src.idx(), 5001);
  // The shared record is static and would hold the skill and property beyond this test; the script
  // global is cleared for the same reason.
  BattleDamage::hitres_default.Reset();
  ASSERT_TRUE(sm.ScriptDoString("kept = nil"));
}

// A hit started while another is applied (here by a listener of the target's ustates) has a
// record of its own: the outer hit goes on with its own target, property and reaction.
TEST_F(HitResolutionTest, AHitInsideAHitLeavesTheOuterRecordAlone) {
  PlayerMain* outer = Enemy(3);
  PlayerMain* inner = Enemy(4);
  Prepare(outer);
  Prepare(inner);
  // Starts a second hit from within the first, at the moment when the outer target receives its
  // ustate.
  struct Relay : UstateMgr::Listener {
    PlayerMain *att = nullptr, *victim = nullptr;
    std::optional<PlayerHitResult> nested;
    void OnUstateAdded(Ustate*, bool) override {
      // The guard allows one nested hit only. Its property 6 adds no ustate and its target has no
      // listener, so it cannot start another.
      if (!nested) nested = BattleDamage::PlayerHitPlayer(att, victim, 6, nullptr);
    }
  } relay;
  relay.att = Hero();
  relay.victim = inner;
  outer->mUstateMgr->AddListener(&relay);
  // Property 5 is needed for the outer hit because it adds ustate 71, which calls the listener
  // while this hit is still running.
  std::optional<PlayerHitResult> r = BattleDamage::PlayerHitPlayer(Hero(), outer, 5, nullptr);
  // Taken off before the checks, since the listener lives on this function's stack and a failed
  // ASSERT would leave the function.
  outer->mUstateMgr->RemoveListener(&relay);
  ASSERT_TRUE(r && relay.nested);
  EXPECT_EQ(relay.nested->plTarget, inner);
  // The two properties have different parameters, 302 and 301, so a record shared by both hits
  // would show up as the wrong number.
  EXPECT_EQ(relay.nested->nDestStateParam, 302);
  EXPECT_EQ(r->plTarget, outer);
  ASSERT_NE(r->HitPro, nullptr);
  EXPECT_EQ(r->HitPro->m_nID, 5);
  EXPECT_EQ(r->nDestStateParam, 301) << "the outer reaction, not the nested one";
  EXPECT_EQ(outer->mStateMgr->m_curStateParam, 301);
  EXPECT_EQ(inner->mStateMgr->m_curStateParam, 302);
  // The display text of ustate 71 belongs to the outer hit and must survive the nested one.
  EXPECT_EQ(r->sUstateTip, "Smash");
}

// The first modifier of the walk removes ustates of its owner: a removed one is skipped (it
// has left the list), the ones still there run, and the walk never reads a freed ustate.
TEST_F(HitResolutionTest, ABeHitModifierThatRemovesTheOtherUstatesOfItsOwner) {
  // The first modifier runs in each case; the cases differ in what it does to the list that is
  // being walked.
  struct Case {
    const char* what;
    const char* first;  // the body of Ustate74.OnMod, `o` its owner's manager
    std::string ran;    // the modifiers that ran, in order
    std::vector<int> left;
  };
  // In the last case 76 is in the list again after the hit but did not run: being present
  // afterwards and having been walked are separate questions.
  const Case cases[] = {
      {"all removed", "o:RemoveAll()", "74", {}},
      {"the last one removed", "o:Remove(76)", "74 75", {74, 75}},
      {"the next one removed", "o:Remove(75)", "74 76", {74, 76}},
      {"itself removed", "o:Remove(74)", "74 75 76", {75, 76}},
      {"the others removed and one made anew, which this hit does not walk",
       "o:Remove(75) o:Remove(76) o:AddUstate(76, 5, 1, 1, nil)", "74", {74, 76}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new target per case starts with an empty ustate list, so nothing left by the case before
    // is walked.
    PlayerMain* t = Enemy(3);
    Prepare(t);
    // The modifiers stay the same functions (the host keeps them by path); the first one's
    // deed is a global of each case.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(std::string(R"(
      ran = {}
      deed = function(o) )") + c.first + R"( end
      if not Ustate74 then
        local function mark(id) ran[#ran + 1] = tostring(id) end
        Ustate74 = { OnMod = function(u, target, att, res) mark(74) deed(u.mOwner) end }
        Ustate75 = { OnMod = function(u) mark(75) end }
        Ustate76 = { OnMod = function(u) mark(76) end }
      end)"));
    // Added in ascending order, which is also the order in which the modifiers are expected to
    // run. The long duration keeps them from ending by themselves.
    for (int id : {74, 75, 76}) ASSERT_NE(t->mUstateMgr->AddUstate(id, 99, 1, 1, nullptr), nullptr);
    ASSERT_TRUE(BattleDamage::PlayerHitPlayer(Hero(), t, 1, nullptr));
    lua::LuaValue ran;
    // Joins the marks in the order they were made, so one comparison covers both which modifiers
    // ran and in what order.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString("return table.concat(ran, ' ')", &ran));
    EXPECT_EQ(ran.ToString(), c.ran);
    std::vector<int> left;
    // Asks in the same ascending order in which the cases list the ustates left.
    for (int id : {74, 75, 76})
      if (t->mUstateMgr->UstateExist(id)) left.push_back(id);
    EXPECT_EQ(left, c.left);
  }
}

}  // namespace
}  // namespace clienttest
