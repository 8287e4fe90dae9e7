#pragma once
// A running PVE fight of the real client for the AI tests: the fight's scene is shipped with
// a scene model of one section (wide, 0 to 20, or narrow, 0 to 0.8, along x), the fight
// starts and opens its section, and fighters of the roster are built beside the main role.
// AI parameter rows come from an "AIParam" text; the probe brain ("probe") records what the
// AI asks of it and may queue actions when asked for Idle.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../../battle/FightTestSupport.h"
#include "../../actor/CharacterTestSupport.h"
#include "../../app/ClientFixture.h"
#include "actor/Player.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerAttr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerStateMgr.h"
#include "battle/Battle.h"
#include "battle/BattleScene.h"
#include "combat/PlayerHitProMgr.h"
#include "combat/UstateMgr.h"
#include "combat/ai/AIActionQueue.h"
#include "combat/ai/AIParamMgr.h"
#include "combat/ai/PlayerAI.h"
#include "combat/ai/PlayerAIBrain.h"
#include "combat/ai/PlayerAIBrainManager.h"
#include "data/ConfigMgr.h"
#include "data/SceneResMgr.h"
#include "lobby/LoadLevel.h"
#include "platform/engine/AssetBundle.h"

namespace clienttest {

class ProbeBrain : public PlayerAIBrain {
 public:
  void CallAIState(const std::string& sInput) override {
    states.push_back(sInput);
    if (sInput == "Idle") Idle();
  }
  void Idle() override {
    ++nIdle;
    if (onIdle) onIdle(*this);
  }
  void OnBeHit(PlayerMain* pl, const PlayerHitResult& hit) override { hits.push_back({pl, hit.eBeHitType}); }
  void UpdatePerFrame() override { ++nFrames; }

  struct Hit {
    PlayerMain* attacker;
    eBattlePlayerBeHitType type;
  };
  std::vector<std::string> states;
  std::vector<Hit> hits;
  int nIdle = 0, nFrames = 0;
  std::function<void(ProbeBrain&)> onIdle;
};

class AIFightTest : public ClientTest {
 protected:
  static constexpr int32_t kWide = 122, kNarrow = 123;

  void SetUp() override {
    chartest::ShipCharacterTemplate(h.DataDir());
    ClientTest::SetUp();
    fighttest::WriteFightScenes(h);
    ShipMaps({{"Wide", 20}, {"Narrow", 0.8f}});
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item()) {
      if (row.idx() == kWide) row.set_model("Map/Wide");
      if (row.idx() == kNarrow) row.set_model("Map/Narrow");
    }
    SceneConfMgr::Instance().mSceneBaseConf = table;
    static const bool registered = [] {
      PlayerAIBrainManager::GetInstance().RegisterFactory("probe", std::make_unique<PlayerAIBrainFactory<ProbeBrain>>());
      return true;
    }();
    (void)registered;
    SetAIParams({Row("T", "probe", 0), Row("T05", "probe", 0.05f), Row("Tneg", "probe", -1), Row("NoBrain", "", 0), Row("Ghost", "nosuch", 0)});
  }
  void TearDown() override {
    fighters.clear();
    AIParamMgr::DestroyInstance();
    ConfigMgr::Instance().RemoveConfigText("AIParam");
    // What a test of hits may have set.
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ConfigMgr::Instance().RemoveConfigText("HitPro");
    PlayerHitProMgr::DestroyInstance();
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneResMgr::Instance().mapCachedModel.clear();
    LoadLevel::sLevelName.clear();
    ClientTest::TearDown();
  }

  // One section of the given width from x 0, 4 deep, per map; one map index names them all.
  void ShipMaps(const std::vector<std::pair<std::string, float>>& maps) {
    const auto dir = h.DataDir() / "Resources" / "Bundles" / "android";
    std::filesystem::create_directories(dir);
    std::string desc = "##time=2026-12-01\n";
    for (const auto& [name, width] : maps) {
      std::string bundle = "map_" + name;
      for (char& c : bundle) c = char(std::tolower(static_cast<unsigned char>(c)));
      engine::AssetBundleWriter w;
      w.Add(name, engine::AssetKind::Template,
            R"({"name": ")" + name + R"(", "children": [{"name": "logic", "components": [{"type": "SceneSections",
                "fields": {"m_sections": [{"m_left": 0, "m_right": )" + std::to_string(width) + R"(}], "m_fSizeZ": 4}}],
                "children": [{"name": "Entrance", "transform": {"position": [0.4, 0, 1]}, "components": [{"type": "SceneZone"}]}]}]})");
      std::ofstream(dir / (bundle + ".bytes"), std::ios::binary) << w.Finish();
      desc += "Map/" + name + "\t" + bundle + "\t" + name + "\n";
    }
    engine::AssetBundleWriter base;
    base.Add("MapPackageDesc", engine::AssetKind::Text, desc);
    SceneResMgr::Instance().LoadBaseBundle(engine::AssetBundle::LoadFromMemory(base.Finish(), nullptr));
  }

  // An "AIParam" line of 55 cells: id, brain, and the step interval in the last cell.
  static std::string Row(const std::string& id, const std::string& brain, float interval) {
    std::string line = id + "\t" + brain;
    for (int c = 2; c < 54; ++c) line += "\t";
    return line + "\t" + std::to_string(interval);
  }
  static void SetAIParams(const std::vector<std::string>& rows) {
    std::string text = "id\tbrain\nkey\tname\n";
    for (const std::string& r : rows) text += r + "\n";
    ConfigMgr::Instance().SetConfigText("AIParam", text);
    AIParamMgr::DestroyInstance();
  }

  // Logged in, the fight started with its first section open.
  void EnterFight(int32_t scene = kWide) {
    LoginAsHero();
    ASSERT_NE(me(), nullptr);
    ChangeScene(scene, 9001);
    Battle* b = Battle::Cur();
    ASSERT_NE(b, nullptr);
    auto* bs = dynamic_cast<BattleScene*>(b->GetScene());
    ASSERT_NE(bs, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return bs->buildComplete && b->mState == Battle::State::run && bs->bMoveBoundsInited; }));
    hero = me()->PlayerComponent();
    ASSERT_NE(hero, nullptr);
    // The login's role has no HP: the hero gets some and stands up.
    hero->mPlayerAttr->OverrideBattleAttr(10, 1000, 10, 0, 0, 0, 0);
    hero->mStateMgr->SetStateByType(ePlayerState::stand);
    ASSERT_FALSE(hero->mStateMgr->IsCurPassive());
    Frames(1);
    ASSERT_EQ(b->mState, Battle::State::run);
    ASSERT_FALSE(hero->mStateMgr->IsCurPassive());
  }

  // A fighter of the roster (stepped by the fight's frames) at x, 0, z.
  PlayerMain* Fighter(int team, float x, float z = 0) {
    Def::Role r;
    r.set_id(2000 + int64_t(fighters.size()));
    r.set_name("f" + std::to_string(fighters.size()));
    r.mutable_attr()->set_hp(1000);
    Player* pl = client().mPlayerManager->Spawn(r, client().curGameMode());
    EXPECT_NE(pl, nullptr);
    if (!pl) return nullptr;
    pl->Build();
    // After the build: a single-player fight puts every role it completes in team 1.
    pl->SetPlayerTeam(team);
    PlayerMain* c = pl->PlayerComponent();
    EXPECT_NE(c, nullptr);
    if (!c) return nullptr;
    c->mPlayerAttr->OverrideBattleAttr(10, 1000, 10, 0, 0, 0, 0);
    c->SetPos(x, 0, z);
    fighters.push_back(c);
    return c;
  }

  // Starts the AI of a parameter id on a character; its probe brain, or none.
  static ProbeBrain* StartProbe(PlayerMain* pl, const std::string& id = "T") {
    pl->StartAI(id);
    return pl->mAI ? dynamic_cast<ProbeBrain*>(pl->mAI->m_AIBrain.get()) : nullptr;
  }

  PlayerMain* hero = nullptr;
  std::vector<PlayerMain*> fighters;
};

}  // namespace clienttest
