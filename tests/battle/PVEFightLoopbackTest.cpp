// A single-player level fought to its end in the running client: the level's answer (type 1
// with its drops) starts the fight at once on a packaged scene model with two waves; the main
// role fights by the battle form's presses against monsters that a real "AIParam" row and the
// melee brain drive; clearing the boss's group 99 reports the level end with the stars; the
// result wins or loses with the gains against the bag, the level history keeps the best stars,
// and the role goes back to the town. Then the level's tables delivered again while it runs,
// and monsters removed quietly while their projectiles fly.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "FightTestSupport.h"
#include "../fx/PostEffectSupport.h"
#include "../actor/CharacterTestSupport.h"
#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "../scene/MapModelSupport.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleBase.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "Cfg/RoleNPC.pb.h"
#include "Cfg/SceneEvent.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Msg/GetLevels.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Msg/SetEvent.pb.h"
#include "actor/tables/ForceFieldConf.h"
#include "actor/npc/NPC.h"
#include "actor/act/PlayerActTimeLine.h"
#include "actor/PlayerAttr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerMaterialControl.h"
#include "actor/PlayerModel.h"
#include "actor/act/PlayerState.h"
#include "actor/act/PlayerStateMgr.h"
#include "BattleSync/ShootDie.pb.h"
#include "actor/tables/RoleInfoMgr.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "battle/Battle.h"
#include "battle/BattleScene.h"
#include "battle/ShootConf.h"
#include "battle/ShootMgr.h"
#include "core/ClientSettings.h"
#include "data/BundleUtils.h"
#include "data/EffectResourceMgr.h"
#include "data/EnginePlatformUtils.h"
#include "fx/CEffectManager.h"
#include "fx/HitEffectMgr.h"
#include "fx/post/CBlur.h"
#include "fx/post/CPostProcess.h"
#include "fx/post/CRendererB.h"
#include "actor/act/PlayerActConfMgr.h"
#include "platform/engine/Camera.h"
#include "combat/UstateConfig.h"
#include "combat/UstateMgr.h"
#include "data/ServerConfigMgr.h"
#include "platform/engine/Template.h"
#include "combat/PlayerHitProMgr.h"
#include "combat/ai/AIParamMgr.h"
#include "combat/ai/PlayerAI.h"
#include "combat/ai/PlayerAIBrain_DefaultMelee.h"
#include "data/ConfigMgr.h"
#include "data/EncryptUtil.h"
#include "data/SceneResMgr.h"
#include "item/ItemPackage.h"
#include "lobby/LoadLevel.h"
#include "lobby/PassLevelNotifier.h"
#include "lobby/PlayerPVEHistory.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaState.h"
#include "scene/CamShakeMgr.h"
#include "scene/CamSlowMotionMgr.h"
#include "script/ScriptMgr.h"
#include "ui/UICountDown.h"

namespace clienttest {
namespace {

constexpr int32_t kLevel = 102001;
constexpr int32_t kTown = 100;  // a town of the fixture's table
constexpr int32_t kImp = 6001, kChief = 6002;
constexpr int32_t kGold = 501001, kCleaver = 101002;
constexpr int64_t kGoldId = 7001, kCleaverId = 7002;

// The character: on the characters' layer, with its attack box.
constexpr const char* kCharacter = R"({"name": "Player", "layer": 8,
  "components": [{"type": "CharacterController"}],
  "children": [{"name": "EfManager"},
               {"name": "AttBoxM", "components": [{"type": "PlayerAttackBoxMgr"}],
                "children": [{"name": "AttBox", "components": [{"type": "PlayerAttackBox"}]}]}]})";

// The hero: stand, run, a chain of two blows, hurt. The monsters: stand, run, a claw, hurt.
constexpr const char* kHeroActs = R"(<AnmType>
  <Anm id="100"><SubAct id="0" TimeRange="0,40" AnmLoop="1"/>
    <StateSwitch TimeRange="0,40" DestStateParam="110"><Input MoveKey="any"/></StateSwitch>
    <StateSwitch TimeRange="0,40" DestStateParam="200"><Input Key="1" SkillKeyState="1"/></StateSwitch></Anm>
  <Anm id="110"><SubAct id="0" TimeRange="0,30" AnmLoop="1"/><FreeMove TimeRange="0,30" SpeedMul="1" AutoTurn="1"/></Anm>
  <Anm id="200"><SubAct id="0" TimeRange="0,25"/>
    <AttackBox TimeRange="6,10" Tag="1"><Box HitPro="1001" Min="-0.5,0,0" Max="0.5,2,2"/></AttackBox>
    <StateSwitch TimeRange="12,25" DestStateParam="201"><Input Key="1" SkillKeyState="1"/></StateSwitch></Anm>
  <Anm id="201"><SubAct id="0" TimeRange="0,30"/>
    <AttackBox TimeRange="8,12" Tag="1"><Box HitPro="1001" Min="-0.5,0,0" Max="0.5,2,2.5"/></AttackBox></Anm>
  <Anm id="300"><SubAct id="0" TimeRange="0,15"/></Anm>
  <Anm id="210"><SubAct id="0" TimeRange="0,30"/>
    <AttackBox TimeRange="2,6" Tag="1"><Box HitPro="1001" Min="-0.5,0,0" Max="0.5,2,3"/></AttackBox>
    <StateSwitch TimeRange="10,30" DestStateParam="211"><Hit TimeRange="0,30"/></StateSwitch></Anm>
  <Anm id="211"><SubAct id="0" TimeRange="0,30"/></Anm>
  <Anm id="220"><SubAct id="0" TimeRange="0,40"/>
    <CamShake frame="2" Dir="0,0.5,0" Duration="2"/><SlowMotion frame="2" Duration="5" SlowRate="0.5"/>
    <HideBody TimeRange="5,10"/><HidePart TimeRange="15,20" part="Sword"/></Anm>
</AnmType>)";
constexpr const char* kMonsterActs = R"(<AnmType>
  <Anm id="100"><SubAct id="0" TimeRange="0,40" AnmLoop="1"/>
    <StateSwitch TimeRange="0,40" DestStateParam="110"><Input MoveKey="any"/></StateSwitch></Anm>
  <Anm id="110"><SubAct id="0" TimeRange="0,30" AnmLoop="1"/><FreeMove TimeRange="0,30" SpeedMul="1" AutoTurn="1"/></Anm>
  <Anm id="200"><SubAct id="0" TimeRange="0,40"/>
    <AttackBox TimeRange="14,18" Tag="1"><Box HitPro="6001" Min="-0.5,0,0" Max="0.5,1.6,1.6"/></AttackBox></Anm>
  <Anm id="300"><SubAct id="0" TimeRange="0,15"/></Anm>
</AnmType>)";

constexpr const char* kHitPro = R"(<HitProList>
  <HitPro id="1001"><Damage Attack="1"/><HitProc type="Default" DestStateParam="300"/></HitPro>
  <HitPro id="6001"><Damage Attack="1"/><HitProc type="Default" DestStateParam="300"/></HitPro>
  <HitPro id="6002"><Damage Attack="7"/><HitProc type="Default" DestStateParam="300"/></HitPro>
</HitProList>)";

// Projectiles that fly on and hit their target directly: kind 1 at its 10th frame, then it
// ends at the 20th; kind 2 flies for 4 s and hits late.
constexpr const char* kShoots = R"(<ShootConf>
<Shoot id="1"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,1" f="20"/></Motion>
  <TimeTrigger frame="10"><Action type="hittarget" id="6002"/></TimeTrigger></State></Shoot>
<Shoot id="2"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,1" f="200"/></Motion>
  <TimeTrigger frame="150"><Action type="hittarget" id="6002"/></TimeTrigger></State></Shoot>
</ShootConf>)";
constexpr const char* kShootTemplate = R"({"name": "Shoot", "components": [{"type": "ShootObj"}]})";
constexpr const char* kUstates = R"(<UstateList><Ustate id="90"><Logic type="AC" /></Ustate></UstateList>)";

// One melee row: alarm within 8 either way, approach, the claw (act 200) within 1.5 along x.
std::string AIParamText() {
  std::vector<std::string> c(55);
  c[0] = "m_melee";
  c[1] = "melee";
  c[2] = "8,8";
  c[3] = "12,4";
  c[4] = "1,1";
  c[5] = "1";       // idle only waits
  c[6] = "1";
  c[12] = "1";      // the alarm always approaches
  c[14] = "1";
  c[16] = "1";      // attack without a pause
  c[25] = "1.5";    // the claw's cool-down
  c[26] = "0,1.5";
  c[27] = "0.8";
  c[28] = "1";
  c[29] = "200";
  c[54] = "0.2";
  std::string line;
  for (size_t i = 0; i < c.size(); ++i) line += (i ? "\t" : "") + c[i];
  return "id\tbrain\n#\t\n" + line + "\n";
}

std::string Bundle(const std::vector<std::pair<std::string, std::string>>& assets, engine::AssetKind kind) {
  engine::AssetBundleWriter w;
  for (const auto& [name, body] : assets) w.Add(name, kind, body);
  return w.Finish();
}

class PVEFightLoopbackTest : public ClientTest, public PassLevelNotifier::Listener {
 protected:
  void SetUp() override {
    chartest::ShipCharacterTemplate(h.DataDir(), kCharacter);
    chartest::WriteFile(h.DataDir() / "Resources/Bundles/android/cona.bytes",
                        *EncryptUtil::Instance().EncryptStringToBytes_Aes(
                            Bundle({{"101", kHeroActs}, {"102", kHeroActs}, {"103", kHeroActs}, {"601", kMonsterActs}},
                                   engine::AssetKind::Text)));
    ClientTest::SetUp();
    fighttest::WriteFightScenes(h);
    // Two sections of 14 along x, the entrance at x 2.
    scenetest::ShipMapModel(h.DataDir(), "Cave", R"({"name": "Cave",
      "components": [{"type": "SceneStaticConf", "fields": {"fCamYMin": 4, "fCamYMax": 6, "fCamZMin": -12, "fCamZMax": -8}}],
      "children": [{"name": "logic", "components": [{"type": "SceneSections",
          "fields": {"m_sections": [{"m_left": 0, "m_right": 14}, {"m_left": 14, "m_right": 28}], "m_fSizeZ": 4}}],
        "children": [{"name": "Entrance", "transform": {"position": [2, 0, 0]}, "components": [{"type": "SceneZone"}]}]}]})");
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    chartest::ShipModel1011();
    chartest::WriteFile(
        std::filesystem::path(EnginePlatformUtils::GetPersistPath()) / "playernpc600.bytes",
        Bundle({{"60011", R"({"name": "Imp", "components": [{"type": "PlayerModelInfo", "fields": {"fRoleHeight": 1.4, "fRoleRadius": 0.4}}]})"},
                {"60021", R"({"name": "Chief", "components": [{"type": "PlayerModelInfo", "fields": {"fRoleHeight": 2.2, "fRoleRadius": 0.6}}]})"}},
               engine::AssetKind::Template));
    ConfigMgr::Instance().SetConfigText("HitPro", kHitPro);
    PlayerHitProMgr::DestroyInstance();
    ConfigMgr::Instance().SetConfigText("AIParam", AIParamText());
    AIParamMgr::DestroyInstance();
    ConfigMgr::Instance().SetConfigText("ShootConf", kShoots);
    ShootConfMgr::Instance().Reload();
    ConfigMgr::Instance().SetConfigText("Ustate", kUstates);
    UstateConfigMgr::Instance().ReloadConf();
    std::string err;
    auto shoot = engine::Template::FromJson(kShootTemplate, &err);
    ASSERT_TRUE(shoot) << err;
    eng->resources().RegisterTemplate("Prefab/Battle/Shoot", shoot);
    PlayerPVEHistory::Instance().Clear();
    PassLevelNotifier::Instance().AddListener(this);
    eng->random().InitState(20261227);
  }
  void TearDown() override {
    PassLevelNotifier::Instance().RemoveListener(this);
    PlayerPVEHistory::Instance().Clear();
    ConfigMgr::Instance().RemoveConfigText("HitPro");
    ConfigMgr::Instance().RemoveConfigText("AIParam");
    ConfigMgr::Instance().RemoveConfigText("ShootConf");
    ShootConfMgr::Instance().Reload();
    ConfigMgr::Instance().RemoveConfigText("Ustate");
    UstateConfigMgr::Instance().mMapUstateConf.clear();
    if (ShootMgr* m = ShootMgr::Cur()) {
      m->Clear();
      m->fnPushBS = nullptr;
    }
    PlayerHitProMgr::DestroyInstance();
    AIParamMgr::DestroyInstance();
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneResMgr::Instance().mapCachedModel.clear();
    LoadLevel::sLevelName.clear();
    CamSlowMotionMgr::Instance().Reset();  // a passed level slows the clock down for a while
    ClientTest::TearDown();
  }

  void OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& gains) override {
    results.push_back({res.status(), gains.GetItemNum(kGold), gains.GetItemNum(kCleaver), gains.Count()});
  }

  // The level's tables: the scene rows, the two waves (group 1 at the start, the chief's group
  // 99 when it is cleared), the NPC rows and attributes, the classes and the items. A later
  // round changes rows of each: the level's time limit, the second wave's group (98 + round),
  // the chief's place, the NPCs' move speed (+0.5 a round) and HP, the damage and attribute
  // constants, the class's act group (101 + round) and the gold's name.
  struct LevelTables {
    Config::SceneBase scenes;
    Config::SceneEvent events;
    Config::SceneNPC placements;
    Config::RoleNPC npcs;
    Config::RoleAttr attrs;
    Config::RoleAttrCalc calc;
    Config::RoleDamage dam;
    Config::RoleBase classes;
    Config::ItemBase items;
    std::vector<std::pair<int, const google::protobuf::Message*>> All() const {
      return {{500, &scenes}, {502, &events}, {503, &placements}, {414, &npcs}, {400, &attrs},
              {403, &calc},   {418, &dam},    {410, &classes},    {220, &items}};
    }
  };
  static std::unique_ptr<LevelTables> Tables(int round, const std::string& condScript = "") {
    auto out = std::make_unique<LevelTables>();
    Config::SceneBase& scenes = out->scenes;
    for (const SceneKind& k : SceneKinds()) {
      auto* row = scenes.add_item();
      row->set_idx(k.idx);
      row->set_type(k.type);
      row->set_cate(k.cate);
    }
    auto* level = scenes.add_item();
    level->set_idx(kLevel);
    level->set_type(1);
    level->set_cate(10);
    level->set_model("Map/Cave");
    level->set_cond_type_1(1);  // within 120 s
    level->set_cond_arg_1(120 + round);
    level->set_cond_type_2(3);  // 3 kills
    level->set_cond_arg_2(3);
    level->set_cond_type_3(5);  // more than half of the HP left
    level->set_cond_arg_3(5000);
    level->set_cond_script(condScript);
    Config::SceneEvent& events = out->events;
    auto ev = [&](int32_t idx, int32_t type, int32_t arg, int32_t action, int32_t actionArg) {
      auto* r = events.add_item();
      r->set_idx(idx);
      r->set_scene(kLevel);
      r->set_event_type(type);
      r->set_event_arg(arg);
      r->set_action_type(action);
      r->set_action_arg(actionArg);
    };
    ev(1, Battle::EVENT_SCENE_START, 0, Battle::EVENT_GROUP_ON, 1);
    ev(2, Battle::EVENT_GROUP_OFF, 1, Battle::EVENT_GROUP_ON, round == 0 ? 99 : 98 + round);
    Config::SceneNPC& placements = out->placements;
    auto place = [&](int32_t serial, int32_t group, int32_t npc, float x) {
      auto* r = placements.add_item();
      r->set_idx(serial);
      r->set_scene(kLevel);
      r->set_serial(serial);
      r->set_group_id(group);
      r->set_npcidx(npc);
      r->set_level("1");
      r->set_postype("p");
      r->set_cellx(x);
      r->set_face(1);
      r->set_ai("m_melee");
    };
    place(1, 1, kImp, 7);
    place(2, 1, kImp, 9);
    place(3, 99, kChief, 10 + 0.5f * float(round));
    Config::RoleNPC& npcs = out->npcs;
    for (auto [idx, kind, model] : {std::tuple{kImp, "2", "60011"}, std::tuple{kChief, "4", "60021"}}) {
      auto* r = npcs.add_item();
      r->set_idx(idx);
      r->set_type(kind);
      r->set_model(model);
      r->set_attr(1);
      r->set_actid(601);
      r->set_move_speed(2.5f + 0.5f * float(round));
    }
    Config::RoleAttr& attrs = out->attrs;
    auto* a = attrs.add_item();
    a->set_idx(1);
    a->set_level(1);
    a->set_hp(300 + 10 * round);
    a->set_atk(100);
    a->set_def(10);
    Config::RoleAttrCalc& calc = out->calc;
    auto* c = calc.add_item();
    c->set_idx(1);
    c->set_level(1);
    c->set_killc(10 + round);
    c->set_behitc(5);
    c->set_skdam(1);
    Config::RoleDamage& dam = out->dam;
    for (int lvl = 1; lvl <= 10; ++lvl) {
      auto* d = dam.add_item();
      d->set_lvl(lvl);
      d->set_def_param(100 + round);
      d->set_hit_param(100);
      d->set_dodge_param(100);
      d->set_crir_param(100);
      d->set_criv_param(100);
      d->set_penetrate_param(100);
    }
    out->classes = chartest::ClassTable(101 + round);
    itemtest::BaseRow(out->items, kGold, round == 0 ? "Gold" : ("Gold " + std::to_string(round)).c_str(), 1, 0);
    itemtest::BaseRow(out->items, kCleaver, "Cleaver", 3, 0);
    return out;
  }

  // Round 0 of the tables, then the hero with 100 gold.
  void DeliverLevelAndHero(const std::string& condScript = "") {
    Send("Msg.GetConfig.Res", itemtest::Delivery(Tables(0, condScript)->All()));
    Def::Role hero = chartest::HeroRole(kHero);
    hero.mutable_attr()->set_atk(120);
    hero.mutable_attr()->set_def(20);
    Def::Item* gold = hero.add_item();
    gold->set_id(kGoldId);
    gold->set_idx(kGold);
    gold->set_role(kHero);
    gold->set_stack(100);
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    *cur.mutable_role() = hero;
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);
  }

  // The level's answer: a cleaver planned on the first imp, 30 gold spread over the level,
  // 50 gold for the boss.
  Battle_PVE* EnterLevel() {
    Msg::ChangeScene::Res res;
    res.set_role_id(kHero);
    res.set_scene_id(kLevel);
    res.set_dsid(2);
    Def::ItemGroup* planned = res.add_drop();
    planned->set_idx(1);
    auto* cleaver = planned->add_item();
    cleaver->set_idx(kCleaver);
    cleaver->set_num(1);
    auto* spread = res.mutable_drop_a()->add_item();
    spread->set_idx(kGold);
    spread->set_num(30);
    auto* boss = res.mutable_drop_b()->add_item();
    boss->set_idx(kGold);
    boss->set_num(50);
    Send("Msg.ChangeScene.Res", res);
    Sync();
    auto* pve = dynamic_cast<Battle_PVE*>(Battle::Cur());
    if (!pve) return nullptr;
    auto* bs = dynamic_cast<BattleScene*>(pve->GetScene());
    if (!bs || !PumpUntil([&] { return bs->buildComplete; })) return nullptr;
    return pve;
  }

  // The tables of a round, each under a version of its own, so that the client takes them.
  void DeliverAgain(int round) {
    Msg::GetConfig::Res d = itemtest::Delivery(Tables(round)->All());
    for (auto& rec : *d.mutable_data()) rec.set_md5(rec.md5() + ".r" + std::to_string(round));
    Send("Msg.GetConfig.Res", d);
  }
  // A projectile of the fight's manager; its announcements are recorded.
  ShootObj* Fire(int kind, PlayerMain* owner, PlayerMain* target, engine::Vector3 pos, engine::Vector3 dir) {
    ShootMgr* mgr = ShootMgr::Obtain(Battle::Cur());
    if (!mgr) return nullptr;
    if (!mgr->fnPushBS)
      mgr->fnPushBS = [this](int32_t code, const google::protobuf::MessageLite& m) { pushed.emplace_back(code, m.SerializeAsString()); };
    ShootCreateParam p;
    p.mPlayer = owner;
    p.mTarget = target;
    p.mPro = ShootConfMgr::Instance().GetPro(kind);
    p.vInitPos = pos;
    p.vDir = dir;
    return mgr->CreateShoot(p);
  }
  // The level's end among frames the client sent.
  static bool HasLevelEnd(const std::vector<ClientFrame>& frames) {
    for (const ClientFrame& f : frames)
      if (f.name == "Msg.SetEvent.Req") {
        Msg::SetEvent::Req req;
        req.ParseFromString(f.body);
        if (req.evt() == Battle::EVENT_LEVEL_END) return true;
      }
    return false;
  }
  PlayerMain* Hero() { return me() ? me()->PlayerComponent() : nullptr; }
  int LinesWith(const std::string& part) const {
    int n = 0;
    for (const auto& l : console.lines) n += l.text.find(part) != std::string::npos;
    return n;
  }
  std::vector<PlayerMain*> Monsters(Battle* b) {
    std::vector<PlayerMain*> out;
    for (PlayerMain* n : b->GetAllNPCs())
      if (n && !n->IsHPZero() && n->mOwner && n->mOwner->nTeam != 1) out.push_back(n);
    return out;
  }

  // The battle form's presses, one frame at a time: walk to the nearest monster, turn to it,
  // then press attack every other frame, resting after each chain of two; until the fight
  // ends, for at most `seconds` of fight time. Returns the level end the client sent meanwhile.
  std::optional<Msg::SetEvent::Req> FightUntilLevelEnd(Battle* b, float seconds,
                                                       const std::function<void(float)>& each = nullptr,
                                                       const std::function<void()>& eachFrame = {}) {
    auto* keys = dynamic_cast<PlayerInput_Self*>(Hero()->mInput.get());
    EXPECT_NE(keys, nullptr) << "the main role takes the battle form's presses";
    if (!keys) return std::nullopt;
    bool down = false;
    int presses = 0;
    float rest = 0;
    std::optional<Msg::SetEvent::Req> end;
    auto take = [&](const ClientFrame& f) {
      if (f.name == "Msg.Echo.Req") {  // the link's heartbeat, answered as a server does
        Msg::Echo::Req req;
        req.ParseFromString(f.body);
        Msg::Echo::Res res;
        res.set_code(req.code());
        Send("Msg.Echo.Res", res);
      } else if (f.name == "Msg.SetEvent.Req") {
        Msg::SetEvent::Req req;
        req.ParseFromString(f.body);
        if (req.evt() == Battle::EVENT_LEVEL_END) end = req;
      }
    };
    for (float t = 0; t < seconds && b->mState != Battle::State::end; t += 0.02f) {
      while (auto f = server.NextFrame(std::chrono::milliseconds(0))) take(*f);
      if (each) each(t);
      for (PlayerMain* m : Monsters(b)) groupsSeen.insert(static_cast<NPC*>(m->mOwner)->mSceneNPCConf->group_id());
      PlayerMain* self = Hero();
      PlayerMain* target = nullptr;
      for (PlayerMain* m : Monsters(b))
        if (!target || std::fabs(m->GetPos().x - self->GetPos().x) < std::fabs(target->GetPos().x - self->GetPos().x))
          target = m;
      float axis = 0;
      rest -= 0.02f;
      if (target) {
        const float dx = target->GetPos().x - self->GetPos().x;
        const bool facing = std::fabs(dx) < 0.1f || (dx > 0) == (self->GetFaceX() > 0);
        if (std::fabs(dx) > 1.2f || !facing) axis = dx > 0 ? 1.0f : -1.0f;
        else if (rest <= 0) {
          down = !down;
          keys->TriggerAttackFromUI(1, down);
          if (!down && ++presses % 2 == 0) rest = 0.6f;
        }
      }
      eng->input().SetAxis("Horizontal", axis);
      Frames(1);
      if (eachFrame) eachFrame();
      heroLowest = std::min(heroLowest, self->mPlayerAttr->GetHP());
      for (PlayerMain* m : Monsters(b))
        if (m->mStateMgr->CurStateType() == 20) ++monsterAttackFrames;  // the claw's state
    }
    eng->input().SetAxis("Horizontal", 0);
    for (const ClientFrame& f : Sync()) take(f);
    return end;
  }

  struct Result {
    int32_t status, gold, cleaver, count;
  };
  std::vector<Result> results;
  std::vector<std::pair<int32_t, std::string>> pushed;
  std::set<int32_t> groupsSeen;
  float heroLowest = 1e9f;
  int monsterAttackFrames = 0;
};

TEST_F(PVEFightLoopbackTest, TheLevelIsFoughtToItsEndAgainstTheMeleeBrainAndWonWithItsGains) {
  LoginOnly();
  ASSERT_NO_FATAL_FAILURE(DeliverLevelAndHero());
  Battle_PVE* pve = EnterLevel();
  ASSERT_NE(pve, nullptr);
  EXPECT_EQ(pve->mState, Battle::State::run) << "a PVE fight starts as soon as its scene is built";
  Frames(2);
  const auto wave1 = Monsters(pve);
  ASSERT_EQ(wave1.size(), 2u) << "the first wave stands at the start";
  for (PlayerMain* m : wave1) {
    ASSERT_NE(m->mAI, nullptr);
    EXPECT_EQ(m->mAI->sAIID, "m_melee");
    EXPECT_NE(dynamic_cast<PlayerAIBrain_DefaultMelee*>(m->mAI->m_AIBrain.get()), nullptr);
  }
  const float hpMax = Hero()->mPlayerAttr->GetHP();
  const auto& plan = pve->mItemDropMgr.lstItemDropNPCSpecific;
  EXPECT_TRUE(std::any_of(plan.begin(), plan.end(), [](const auto& d) {
    return d.nNPCSerial == 1 && d.nItemIdx == kCleaver && d.nItemNum == 1;
  })) << "the planned cleaver waits for the first imp";

  auto end = FightUntilLevelEnd(pve, 60);
  EXPECT_EQ(groupsSeen, (std::set<int32_t>{1, 99})) << "the boss's wave came after the first";
  ASSERT_TRUE(end.has_value()) << "the level end was never sent";
  EXPECT_GT(monsterAttackFrames, 0) << "the melee brain played the claw";
  EXPECT_LT(heroLowest, hpMax) << "the monsters fought back";
  EXPECT_EQ(end->arg_a(), 3) << "in time, three kills, more than half of the HP left";
  EXPECT_EQ(pve->mState, Battle::State::end);
  EXPECT_TRUE(plan.empty()) << "every planned drop fell with its NPC";
  EXPECT_EQ(LinesWith("ItemDropMgr.SpawnItem 101002x1 "), 1) << "the cleaver, once";
  EXPECT_EQ(LinesWith("ItemDropMgr.SpawnItem 501001x50 "), 1) << "the boss's gold, once";

  // The result: the gold's stack rises by 80 over the bag's 100, the cleaver is new.
  Msg::PassLevel::Res won;
  won.set_status(10);
  won.mutable_level()->set_scene(kLevel);
  won.mutable_level()->set_star(3);
  for (auto [id, idx, stack] : {std::tuple{kGoldId, kGold, 180}, std::tuple{kCleaverId, kCleaver, 1}}) {
    Def::Item* r = won.add_reward();
    r->set_id(id);
    r->set_idx(idx);
    r->set_role(kHero);
    r->set_stack(stack);
  }
  Send("Msg.PassLevel.Res", won);
  Sync();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].status, 10);
  EXPECT_EQ(results[0].gold, 80);
  EXPECT_EQ(results[0].cleaver, 1);
  EXPECT_TRUE(Logged("Battle_PVE.OnBattleResult win status=10 gains=2"));
  EXPECT_EQ(client().mPackage->GetItemNum(kGold), 180);
  EXPECT_EQ(client().mPackage->GetItemNum(kCleaver), 1);
  ASSERT_NE(PlayerPVEHistory::Instance().FindByScene(kLevel), nullptr);
  EXPECT_EQ(PlayerPVEHistory::Instance().FindByScene(kLevel)->star(), 3);

  // A later list with two stars for the level keeps the three.
  Msg::GetLevels::Res levels;
  levels.add_lvl()->set_scene(kLevel);
  levels.mutable_lvl(0)->set_star(2);
  Send("Msg.GetLevels.Res", levels);
  Sync();
  EXPECT_EQ(PlayerPVEHistory::Instance().FindByScene(kLevel)->star(), 3);

  // Back to the town: the client asks for its last town, and the answer builds it.
  pve->ReturnToLobby(1);
  bool asked = false;
  for (const auto& f : Sync())
    if (f.name == "Msg.ChangeScene.Req") {
      Msg::ChangeScene::Req req;
      req.ParseFromString(f.body);
      asked = req.scene_id() != kLevel;
    }
  EXPECT_TRUE(asked);
  ChangeScene(kTown, 1);
  EXPECT_EQ(ModeName(), "Lobby");
}

// Slow motion from hit data at rates no fight can use (below zero, huge, no number): each
// hit's rate is clamped and logged, the clock never runs backwards or leaps, and the fight
// goes on to its end.
TEST_F(PVEFightLoopbackTest, HitDataSlowMotionAtHostileRatesKeepsTheClockSaneAndTheFightGoing) {
  ConfigMgr::Instance().SetConfigText("HitPro", R"(<HitProList>
  <HitPro id="1001"><Damage Attack="1"/><HitProc type="Default" DestStateParam="300"/>
    <Effect><SlowMotion Duration="0.1" SlowRate="-3"/></Effect></HitPro>
  <HitPro id="6001"><Damage Attack="1"/><HitProc type="Default" DestStateParam="300"/></HitPro>
</HitProList>)");
  PlayerHitProMgr::DestroyInstance();
  LoginOnly();
  ASSERT_NO_FATAL_FAILURE(DeliverLevelAndHero());
  Battle_PVE* pve = EnterLevel();
  ASSERT_NE(pve, nullptr);
  auto* row = const_cast<PlayerHitPro*>(PlayerHitProMgr::Instance().GetHitPro(1001));
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->m_Effect.m_SlowMotion.has_value()) << "the hit carries its slow motion";
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  const float rates[] = {-3, 1e38f, -1e38f, 2147483647.0f, -2147483648.0f, nan, inf, -inf};
  size_t next = 0;
  const int before = LinesWith("slow motion time scale");
  int clamped = before;
  double last = eng->time().time;
  auto end = FightUntilLevelEnd(pve, 90, nullptr, [&] {
    const float scale = eng->time().timeScale;
    EXPECT_TRUE(scale >= 0 && scale <= 10) << scale;
    EXPECT_GE(eng->time().time, last);
    EXPECT_LE(eng->time().deltaTime, 10 * 0.02f + 1e-4f);
    last = eng->time().time;
    // Each landed hit takes the next rate of the table.
    if (const int n = LinesWith("slow motion time scale"); n > clamped) {
      clamped = n;
      if (next < std::size(rates)) row->m_Effect.m_SlowMotion->m_fSlowRate = rates[next++];
    }
  });
  EXPECT_GE(clamped - before, int(std::size(rates)) + 1) << "every rate of the table was hit with";
  ASSERT_TRUE(end.has_value()) << "the level end was never sent";
  EXPECT_EQ(pve->mState, Battle::State::end);
}

// A level with a rating script takes the script's stars in place of the three conditions.
TEST_F(PVEFightLoopbackTest, ARatingScriptGivesTheStarsOfTheLevelEnd) {
  LoginOnly();
  ASSERT_NO_FATAL_FAILURE(DeliverLevelAndHero("return 2"));
  Battle_PVE* pve = EnterLevel();
  ASSERT_NE(pve, nullptr);
  auto end = FightUntilLevelEnd(pve, 60);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->arg_a(), 2);
}

// Status 12 is a loss: shown as one, and the history takes no record without a level.
// The hero's scans see the fight's monsters, in the fight's order and by their role type.
TEST_F(PVEFightLoopbackTest, TheHerosScansFindTheFightsMonstersByTheirType) {
  LoginOnly();
  ASSERT_NO_FATAL_FAILURE(DeliverLevelAndHero());
  Battle_PVE* b = EnterLevel();
  ASSERT_NE(b, nullptr);
  PlayerTargetMgr& scan = *Hero()->mTargetMgr;
  const std::vector<PlayerMain*> imps = Monsters(b);
  ASSERT_EQ(imps.size(), 2u) << "the first wave";
  struct Case {
    const char* filter;
    bool found;
  };
  for (const Case& c : {Case{"", true}, Case{"2", true}, Case{"4", false}}) {
    SCOPED_TRACE(c.filter);
    scan.ClearTarget();
    scan.SetTargetTypeFilter(c.filter);
    scan.ScanTarget(0, 0, 10, 30, "nearest");
    if (!c.found) {
      EXPECT_FALSE(scan.TargetExist());
      continue;
    }
    ASSERT_TRUE(scan.TargetExist());
    EXPECT_TRUE(scan.GetTarget() == imps[0] || scan.GetTarget() == imps[1]);
  }
  scan.SetTargetTypeFilter("");
  scan.ScanMultipleTarget(0, 0, 10, 30, 5);
  ASSERT_EQ(scan.TargetCount(), 2);
  EXPECT_EQ(scan.GetTargetByIndex(0), imps[0]);
  EXPECT_EQ(scan.GetTargetByIndex(1), imps[1]);
}

// A field of the hero pushes the fight's monsters; a count-down on the fight's clock stands
// still while the fight's time is stopped.
TEST_F(PVEFightLoopbackTest, TheFightsMonstersFeelFieldsAndCountDownsKeepTheFightsClock) {
  LoginOnly();
  ASSERT_NO_FATAL_FAILURE(DeliverLevelAndHero());
  Battle_PVE* b = EnterLevel();
  ASSERT_NE(b, nullptr);
  std::string err;
  auto field = engine::Template::FromJson(R"({"name": "FF", "components": [{"type": "ForceField"}]})", &err);
  ASSERT_TRUE(field) << err;
  eng->resources().RegisterTemplate("Prefab/Battle/ForceField", field);
  ForceFieldConf conf;
  conf.id = 1;
  conf.duration = 1;
  conf.eTarget = eForceFieldTargetType::enemy;
  conf.Area.vExtends = {30, 10};
  conf.ForceConf.eType = eForceFieldForceType::direction;
  conf.ForceConf.fPushScaleX = 20;
  std::vector<float> before;
  for (PlayerMain* m : Monsters(b)) before.push_back(m->GetPos().x);
  ASSERT_EQ(before.size(), 2u);
  PlayerMain::fnCreateForceField(Hero(), conf, Hero()->GetPos(), 2);  // pushing along +x
  Frames(25);
  const std::vector<PlayerMain*> after = Monsters(b);
  ASSERT_EQ(after.size(), 2u);
  for (size_t i = 0; i < after.size(); ++i) EXPECT_GT(after[i]->GetPos().x, before[i] + 3) << "monster " << i;

  engine::GameObject* go = eng->CreateGameObject("CountDown");
  auto* cd = go->AddComponent<UICountDownEx>();
  cd->SetCountDownSecond(10);
  cd->UseBattleTimeScale();
  b->bStopBattleTime = true;
  Frames(50);
  EXPECT_FLOAT_EQ(cd->fSec, 10.0f) << "the fight's time stands still";
  b->bStopBattleTime = false;
  Frames(50);
  EXPECT_NEAR(cd->fSec, 9.0f, 0.05f);
}

// A blow that lands lets its act go on to the next; an act shakes and slows the camera and
// hides the body, then one part, in its windows.
TEST_F(PVEFightLoopbackTest, AnActContinuesOnItsHitShakesSlowsAndHides) {
  LoginOnly();
  ASSERT_NO_FATAL_FAILURE(DeliverLevelAndHero());
  Battle_PVE* b = EnterLevel();
  ASSERT_NE(b, nullptr);
  PlayerMain* hero = Hero();
  const std::vector<PlayerMain*> imps = Monsters(b);
  ASSERT_FALSE(imps.empty());
  const engine::Vector3 imp = imps[0]->GetPos();
  hero->SetPos(imp.x - 1, imp.y, imp.z);
  hero->SetFaceForce(ePlayerFaceDir::right);
  hero->SetActionForce(210);
  EXPECT_TRUE(PumpUntil([&] { return hero->mStateMgr->m_curStateParam == 211; }))
      << "act " << hero->mStateMgr->m_curStateParam;

  engine::GameObject* model = hero->mModel->goModel.Get();
  ASSERT_NE(model, nullptr);
  for (const char* name : {"Body", "Sword"})
    eng->CreateGameObject(name, model->transform())
        ->AddComponent<engine::Renderer>()
        ->SetSharedMaterials({std::make_shared<engine::Material>()});
  hero->mPlayerMtrlCtrl->RebuildPartList();
  auto shown = [&](const char* name) { return model->transform()->Find(name)->gameObject()->activeSelf(); };
  CamSlowMotionMgr::Instance().Reset();
  hero->SetActionForce(220);
  Frames(4);
  EXPECT_GT(CamShakeMgr::Instance().RemainingMagnitude(), 0.0f);
  EXPECT_NE(CamSlowMotionMgr::Instance().m_Param, nullptr);
  EXPECT_LT(eng->time().timeScale, 1.0f);
  CamSlowMotionMgr::Instance().Reset();
  auto until = [&](float frame) { return PumpUntil([&] { return hero->mStateMgr->curState->mTimeLine->fCurFrame >= frame; }); };
  ASSERT_TRUE(until(6));
  EXPECT_FALSE(shown("Body"));
  EXPECT_FALSE(shown("Sword"));
  ASSERT_TRUE(until(12));
  EXPECT_TRUE(shown("Body"));
  EXPECT_TRUE(shown("Sword"));
  ASSERT_TRUE(until(16));
  EXPECT_TRUE(shown("Body"));
  EXPECT_FALSE(shown("Sword")) << "the part's window";
  ASSERT_TRUE(until(22));
  EXPECT_TRUE(shown("Sword"));
}

// A monster's death: the fight counts it before the act group's script hears of it; the
// fight's buttons press through the hero's input.
TEST_F(PVEFightLoopbackTest, TheFightHandlesADeathBeforeItsScriptAndTheButtonsPressTheHerosKeys) {
  LoginOnly();
  ASSERT_NO_FATAL_FAILURE(DeliverLevelAndHero());
  Battle_PVE* b = EnterLevel();
  ASSERT_NE(b, nullptr);
  ScriptMgr& sm = ScriptMgr::Instance();
  ASSERT_TRUE(sm.ScriptDoString(
      "deaths = {} Act601 = { OnHPZero = function(p) deaths[#deaths + 1] = Battle.GetCur():GetLastDeadNPC() ~= nil end }"));
  const std::vector<PlayerMain*> imps = Monsters(b);
  ASSERT_FALSE(imps.empty());
  imps[0]->mPlayerAttr->SetHP(0);
  imps[0]->OnHPZero();
  lua::LuaValue n, first;
  sm.ScriptDoString("return #deaths", &n);
  sm.ScriptDoString("return deaths[1]", &first);
  EXPECT_EQ(n.ToInt64(), 1);
  EXPECT_TRUE(first.ToBool()) << "the fight's death step ran first";

  lua::LuaValue pressed;
  ASSERT_TRUE(sm.ScriptDoString("return Battle.GetCur():GetSelfPlayer().mInput:TriggerAttackFromUI(1, true)", &pressed));
  EXPECT_TRUE(pressed.ToBool());
  EXPECT_TRUE(Hero()->mInput->AttackKeyDown(1));
  sm.ScriptDoString("Battle.GetCur():GetSelfPlayer().mInput:TriggerAttackFromUI(1, false)");
  EXPECT_FALSE(Hero()->mInput->AttackKeyDown(1));
}

TEST_F(PVEFightLoopbackTest, StatusTwelveIsALossAndLeavesTheHistoryAlone) {
  LoginOnly();
  ASSERT_NO_FATAL_FAILURE(DeliverLevelAndHero());
  ASSERT_NE(EnterLevel(), nullptr);
  Msg::PassLevel::Res lost;
  lost.set_status(12);
  Send("Msg.PassLevel.Res", lost);
  Sync();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].count, 0);
  EXPECT_TRUE(Logged("Battle_PVE.OnBattleResult lose status=12 gains=0"));
  EXPECT_EQ(PlayerPVEHistory::Instance().FindByScene(kLevel), nullptr);
}

// The server delivers every table of the level twice more while the level runs (monsters
// with AI, a projectile in flight, scene events armed, ustates on every character), with
// changed rows. What the fight holds stays as it was: the hero's class row and the scene's
// event rows (the second wave still comes as group 99 and the level ends with its result).
// What is built afterwards takes the new rows: the second wave's chief, and the hero's next
// build. (The town's turn is in TownLoopbackTest.)
TEST_F(PVEFightLoopbackTest, TablesDeliveredAgainWhileTheLevelRunsLeaveWhatItHoldsAndReachWhatIsBuiltNext) {
  LoginOnly();
  ASSERT_NO_FATAL_FAILURE(DeliverLevelAndHero());
  Battle_PVE* pve = EnterLevel();
  ASSERT_NE(pve, nullptr);
  Frames(2);
  const auto wave1 = Monsters(pve);
  ASSERT_EQ(wave1.size(), 2u);
  for (PlayerMain* pl : {Hero(), wave1[0], wave1[1]}) {
    ASSERT_NE(pl->mUstateMgr, nullptr);
    ASSERT_NE(pl->mUstateMgr->AddUstate(90, 9999, 1, 1, nullptr), nullptr);
  }
  engine::Handle<ShootObj> flying = Fire(2, wave1[0], Hero(), wave1[0]->GetPos(), {-1, 0, 0});
  ASSERT_TRUE(flying);
  ASSERT_EQ(me()->mRoleBaseInfo->act_id(), 101);

  bool checked = false;
  std::map<int32_t, float> speeds;  // group → the move speed of its NPC rows
  auto end = FightUntilLevelEnd(pve, 60, [&](float t) {
    if (std::fabs(t - 0.1f) < 0.01f) DeliverAgain(1);
    if (std::fabs(t - 0.3f) < 0.01f) DeliverAgain(2);
    for (PlayerMain* m : Monsters(pve)) {
      const auto* npc = static_cast<NPC*>(m->mOwner);
      speeds[npc->mSceneNPCConf->group_id()] = npc->mNpcRoleConf.move_speed();
    }
    if (checked || ServerConfigMgr::mapMD5[410] != "v410.r2") return;
    checked = true;
    EXPECT_TRUE(flying) << "the projectile still flies";
    EXPECT_EQ(me()->mRoleBaseInfo->act_id(), 101) << "the class row the hero holds";
    EXPECT_EQ(RoleInfoMgr::Instance().FindRoleBaseInfo(101)->act_id(), 103) << "the class row of the table";
    EXPECT_EQ(Hero()->mStateMgr->nActType, 101);
    for (PlayerMain* m : Monsters(pve)) EXPECT_TRUE(m->mUstateMgr->UstateExist(90));
  });
  EXPECT_TRUE(checked) << "both deliveries were taken during the fight";
  EXPECT_EQ(groupsSeen, (std::set<int32_t>{1, 99})) << "the scene's event rows as they were at its start";
  ASSERT_TRUE(end.has_value()) << "the level end was never sent";
  EXPECT_EQ(pve->mState, Battle::State::end);
  EXPECT_FLOAT_EQ(speeds[1], 2.5f) << "the first wave keeps the rows of its spawn";
  EXPECT_FLOAT_EQ(speeds[99], 3.5f) << "the chief, spawned after the deliveries, has the new row";

  Msg::PassLevel::Res won;
  won.set_status(10);
  won.mutable_level()->set_scene(kLevel);
  won.mutable_level()->set_star(end->arg_a());
  Send("Msg.PassLevel.Res", won);
  Sync();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].status, 10);

  // The hero's next build, once the fight is over, takes the class row of the last delivery.
  me()->SetDirty();
  ASSERT_TRUE(PumpUntil([&] { return !me()->bDirty && Hero(); }));
  EXPECT_EQ(me()->mRoleBaseInfo->act_id(), 103);
  EXPECT_EQ(Hero()->mStateMgr->nActType, 103);
}

// Removing monsters quietly reports their own serial and group: clearing wave 1 brings the
// chief's group 99, clearing that ends the level. A projectile of a removed monster flies on
// without its owner: its direct hit deals the hit property's own damage, and it ends under the
// name it was made with.
TEST_F(PVEFightLoopbackTest, MonstersRemovedQuietlyClearTheirWavesAndLeaveTheirProjectilesFlying) {
  LoginOnly();
  ASSERT_NO_FATAL_FAILURE(DeliverLevelAndHero());
  Battle_PVE* pve = EnterLevel();
  ASSERT_NE(pve, nullptr);
  Frames(2);
  const auto wave1 = Monsters(pve);
  ASSERT_EQ(wave1.size(), 2u);
  const int64_t impId = wave1[0]->GetID();
  engine::Handle<ShootObj> s = Fire(1, wave1[0], Hero(), wave1[0]->GetPos(), {-1, 0, 0});
  ASSERT_TRUE(s);
  const int shotId = s->nUniqueIDByPlayer;
  for (PlayerMain* m : wave1) pve->InstantKillQuiet(m);
  Frames(1);
  EXPECT_TRUE(Logged("Battle_PVE group cleared 1"));
  EXPECT_FALSE(Logged("Battle_PVE group cleared 0"));
  ASSERT_TRUE(s) << "the owner's removal leaves its projectile flying";
  EXPECT_EQ(s->GetOwner(), nullptr);

  const float hp = Hero()->mPlayerAttr->GetHP();
  ASSERT_TRUE(PumpUntil([&] { return !s; }));
  EXPECT_FLOAT_EQ(hp - Hero()->mPlayerAttr->GetHP(), 7) << "an owner-less hit deals the property's Attack";
  int dies = 0;
  for (const auto& [code, body] : pushed)
    if (code == 16) {
      BattleSync::ShootDie die;
      ASSERT_TRUE(die.ParseFromString(body));
      EXPECT_EQ(die.player(), impId);
      EXPECT_EQ(die.shootid(), shotId);
      ++dies;
    }
  EXPECT_EQ(dies, 1);

  const auto wave2 = Monsters(pve);
  ASSERT_EQ(wave2.size(), 1u) << "the chief's group came";
  EXPECT_EQ(static_cast<NPC*>(wave2[0]->mOwner)->mSceneNPCConf->group_id(), 99);
  pve->InstantKillQuiet(wave2[0]);
  EXPECT_TRUE(Logged("Battle_PVE group cleared 99"));
  bool ended = false;
  for (int i = 0; i < 300 && !ended; ++i) {
    Frames(1);
    while (auto f = server.NextFrame(std::chrono::milliseconds(0))) ended = ended || HasLevelEnd({*f});
  }
  EXPECT_TRUE(ended) << "the last group's clear ends the level";
}

}  // namespace
}  // namespace clienttest

namespace clienttest {
namespace {

// The level again with the shipped hit effects in real bundle files behind the effect base
// bundle's index, the shipped post-effect object, and a scene camera under the main camera:
// every landed blow spawns its hit effects through the fight's pool, never more on screen
// than the budget, the pool reuses the played-out ones, the hero's first blow blurs the
// screen on its act's frame, and leaving the fight reports its hit effects.
TEST_F(PVEFightLoopbackTest, TheLevelsHitsShowPooledHitEffectsWithinTheBudgetAndItsBlowsBlurTheScreen) {
  ConfigMgr::Instance().SetConfigText("HitPro", R"(<HitProList>
  <HitPro id="1001"><Damage Attack="1"/><Effect><Obj file="Effect/Hit/HitBlast01" Rotate="-20,20"/>
    <Obj file="Effect/Hit/HitSpark01"/></Effect><HitProc type="Default" DestStateParam="300"/></HitPro>
  <HitPro id="6001"><Damage Attack="1"/><Effect><Obj file="Effect/Hit/HitBlast01"/></Effect>
    <HitProc type="Default" DestStateParam="300"/></HitPro>
  <HitPro id="6002"><Damage Attack="7"/><HitProc type="Default" DestStateParam="300"/></HitPro>
</HitProList>)");
  PlayerHitProMgr::DestroyInstance();
  h.WriteScene("PVE", 6, R"({"objects": [
      {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}],
       "children": [{"name": "SceneCamera", "components": [{"type": "Camera"}]}]},
      {"name": "BattleMainCamPos", "transform": {"position": [0, 5, -10], "rotation": [30, 0, 0]},
       "components": [{"type": "Camera"}, {"type": "CamPlace"},
                      {"type": "BattleMainCamCtrl", "fields": {"m_CamForInit": {"ref": ""}}}]}]})");
  // The shipped hit-effect group bundle and the index lines of the effect base bundle.
  auto shipped = [](const std::filesystem::path& p) {
    std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / "data-src/ui/bundles" / p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::filesystem::path persist = EnginePlatformUtils::GetPersistPath();
  chartest::WriteFile(persist / "effhit.bytes", Bundle({{"HitBlast01", shipped("EffHit/HitBlast01.prefab")},
                                                        {"HitLink01", shipped("EffHit/HitLink01.prefab")},
                                                        {"HitSpark01", shipped("EffHit/HitSpark01.prefab")}},
                                                       engine::AssetKind::Template));
  chartest::WriteFile(persist / "effbase.bytes",
                      Bundle({{"EffectPackageDesc", shipped("EffBase/EffectPackageDesc.txt")}}, engine::AssetKind::Text));
  EffectResourceMgr& effects = EffectResourceMgr::Instance();
  auto forget = [&] {
    effects.mapResIndex.clear();
    effects.mapBundleCache.clear();
    effects.mapEffectPrefabs.clear();
    effects.arBaseRes.reset();
  };
  forget();
  effects.LoadBaseBundle(BundleUtils::BundleFromFile("EffBase.bytes", false));
  ASSERT_TRUE(posttest::ShipEffectManager(*eng));

  LoginOnly();
  ASSERT_NO_FATAL_FAILURE(DeliverLevelAndHero());
  Battle_PVE* pve = EnterLevel();
  ASSERT_NE(pve, nullptr);
  Frames(2);
  // The hero's first blow blurs sideways at its 4th frame.
  PlayerActConfPtr blow = PlayerActConfMgr::Instance().GetActConf(Hero()->mStateMgr->nActType, 200);
  ASSERT_NE(blow, nullptr);
  PlayerActBlurConf blur;
  blur.eMode = PlayerActBlurConf::eBlurMode::horizontal;
  blur.fFrame = 4;
  blur.fBlurRange = 0.4f;
  blur.fTimeLengthIn = 0.1f;
  blur.fTimeLengthOut = 0.2f;
  const_cast<PlayerActConf&>(*blow).arBlurConf.push_back(blur);

  HitEffectMgr& hits = *pve->mHitEffMgr;
  CEffectManager& post = *CEffectManager::Cur();
  engine::Camera* sceneCam = eng->Find("SceneCamera")->GetComponent<engine::Camera>();
  size_t activePeak = 0;
  int blurredFrames = 0;
  float strongest = 0;
  auto end = FightUntilLevelEnd(pve, 60, nullptr, [&] {
    activePeak = std::max(activePeak, hits.lstActiveHitEff.size());
    ASSERT_LE(hits.lstActiveHitEff.size(), size_t(ClientSettings::nHitEffectBugdet));
    ASSERT_LE(hits.epInactiveEff.Count(), 21);
    if (post.IsEnableEffectModule(EMS_POST_BLUR) && sceneCam->targetTexture == post.BackBuffer()) {
      ++blurredFrames;
      strongest = std::max(strongest, std::fabs(CPostProcess::Instance()->m_Blur->m_Renderer->m_Parameter.z));
    }
  });
  ASSERT_TRUE(end.has_value()) << "the level end was never sent";
  const HitEffectMgr::Counts counts = hits.GetCounts();
  EXPECT_GT(counts.nSpawned, 10) << "each landed blow showed its effects";
  EXPECT_GT(counts.nReused, 0) << "played-out effects came back from the pool";
  EXPECT_LT(counts.nSpawned - counts.nReused, counts.nSpawned) << "fewer objects made than shown";
  EXPECT_GT(counts.nPoolPeak, 0);
  EXPECT_GT(activePeak, 0u);
  EXPECT_GT(blurredFrames, 0) << "the blows' act frames blurred the screen into the back buffer";
  EXPECT_NEAR(strongest, 0.4f, 0.05f);

  pve->ReturnToLobby(1);
  Sync();
  ChangeScene(kTown, 1);
  EXPECT_EQ(ModeName(), "Lobby");
  EXPECT_TRUE(Logged("Battle hit effects: " + std::to_string(counts.nSpawned) + " spawned, ")) << hits.CountsLine();
  EXPECT_EQ(post.m_iModuleState, EMS_NONE) << "the fight's scene clear stopped the blur";
  forget();
}

// A projectile's trigger plays its radial blur following the projectile, and no other mode.
TEST_F(PVEFightLoopbackTest, AProjectilesTriggerBlursTheScreenRadiallyFollowingIt) {
  ConfigMgr::Instance().SetConfigText("ShootConf", R"(<ShootConf>
<Shoot id="3"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,1" f="100"/></Motion>
  <TimeTrigger frame="5"><Blur Mode="horizontal" BlurRange="0.9" TimeIn="1" TimeOut="1"/>
    <Blur Mode="radial_out" IsFollow="1" BlurRange="0.6" TimeIn="1" TimeOut="1"/></TimeTrigger></State></Shoot>
</ShootConf>)");
  ShootConfMgr::Instance().Reload();
  ASSERT_TRUE(posttest::ShipEffectManager(*eng));
  LoginOnly();
  ASSERT_NO_FATAL_FAILURE(DeliverLevelAndHero());
  ASSERT_NE(EnterLevel(), nullptr);
  Frames(2);
  ShootObj* shot = Fire(3, Hero(), nullptr, Hero()->GetPos() + engine::Vector3{0, 1, 0}, {1, 0, 0});
  ASSERT_NE(shot, nullptr);
  engine::Handle<engine::GameObject> shotGo = shot->gameObject();
  CEffectManager& post = *CEffectManager::Cur();
  ASSERT_TRUE(PumpUntil([&] { return post.IsEnableEffectModule(EMS_POST_BLUR); }));
  CBlur& blur = *CPostProcess::Instance()->m_Blur;
  EXPECT_EQ(blur.m_eBlurMode, CBlur::BM_RADIAL_OUT);
  EXPECT_EQ(blur.m_BindObject.Get(), shotGo.Get());
  EXPECT_FLOAT_EQ(blur.m_fBlurRange, 0.6f);
}

}  // namespace
}  // namespace clienttest
