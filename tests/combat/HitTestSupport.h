#pragma once
// A running PVE fight of the real client with the hero carrying an attack box, and enemies
// made beside it: a character object on the "Player" layer with its hit box, its own player
// record and team, and a started state machine. The hit properties come from a "HitPro"
// text; hits are observed where the attack box hands them to hit resolution.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../actor/CharacterTestSupport.h"
#include "../app/ClientFixture.h"
#include "actor/Player.h"
#include "actor/act/PlayerAttackBox.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "combat/PlayerHitProMgr.h"
#include "data/ConfigMgr.h"
#include "platform/engine/CharacterController.h"
#include "scene/CAABBCollider.h"
#include "scene/CColliderManager.h"

namespace clienttest {

class FightTest : public ClientTest {
 protected:
  struct Hit {
    PlayerMain* att;
    PlayerMain* targ;
    int nHitPro;
  };

  void SetUp() override {
    chartest::ShipCharacterTemplate(h.DataDir(), R"({"name": "Player",
      "components": [{"type": "CharacterController"}],
      "children": [{"name": "EfManager"},
                   {"name": "AttBoxM", "components": [{"type": "PlayerAttackBoxMgr"}],
                    "children": [{"name": "AttBox", "components": [{"type": "PlayerAttackBox"}]}]}]})");
    ClientTest::SetUp();
    PlayerHitProMgr::DestroyInstance();
  }
  void TearDown() override {
    if (wired) PlayerAttackBoxMgr::fnPlayerHitPlayer = wired;
    enemies.clear();
    PlayerHitProMgr::DestroyInstance();
    ConfigMgr::Instance().RemoveConfigText("HitPro");
    ClientTest::TearDown();
  }

  void SetHitPro(const std::string& body) {
    ConfigMgr::Instance().SetConfigText("HitPro", "<HitProList>" + body + "</HitProList>");
    PlayerHitProMgr::DestroyInstance();
  }

  // Logged in, in a PVE fight, the hero's component started.
  void EnterFight() {
    LoginAsHero();
    ChangeScene(122, 9001);
    ASSERT_NE(dynamic_cast<Battle_PVE*>(Battle::Cur()), nullptr);
    ASSERT_NE(Hero(), nullptr);
    Frames(1);
    ASSERT_TRUE(Hero()->bStarted);
  }
  PlayerMain* Hero() { return me() ? me()->PlayerComponent() : nullptr; }

  // An enemy at x with its hit box of half width w; started by one engine frame.
  PlayerMain* Enemy(float x, float hp = 1000, float w = 0.3f) {
    Def::Role r;
    r.set_id(1000 + int64_t(enemies.size()));
    r.set_lvl(5);
    r.mutable_attr()->set_hp(int32_t(hp));  // a unit-state change rebuilds the block from it
    auto owner = std::make_unique<Player>(r);
    owner->SetPlayerTeam(me()->nTeam + 1);
    engine::GameObject* go = eng->CreateGameObject("enemy" + std::to_string(enemies.size()));
    go->SetLayer(eng->physics().NameToLayer("Player"));
    go->AddComponent<engine::CharacterController>();
    auto* box = go->AddComponent<CPassiver>();
    box->m_Min = {-w, 0, -w};
    box->m_Max = {w, 2, w};
    box->DoInit(false);
    box->SetEnabled(true);
    PlayerMain* pl = go->AddComponent<PlayerMain>();
    pl->SetEngineStepped(false);
    pl->mOwner = owner.get();
    pl->InitComponents();
    pl->mPlayerAttr->BattleAttr()->hpmax = hp;
    pl->mPlayerAttr->SetWorldBoosHP(hp);
    pl->SetPos(x, 0, 0);
    enemies.push_back(std::move(owner));
    return pl;
  }

  // Hits handed to hit resolution are recorded on their way.
  void RecordHits() {
    wired = PlayerAttackBoxMgr::fnPlayerHitPlayer;
    PlayerAttackBoxMgr::fnPlayerHitPlayer = [this](PlayerMain* a, PlayerMain* t, int id, SkillItem* sk,
                                                   CAABBCollider* col, const PlayerActAttackBoxConf* conf) {
      hits.push_back({a, t, id});
      if (wired) wired(a, t, id, sk, col, conf);
    };
  }

  // One logic step in the fight's order: the characters' boxes, then the collision test.
  void Step(PlayerMain* att, const PlayerActAttackBoxConf* conf) {
    att->mAttBoxMgr->SetCurAttackBox(conf);
    att->mAttBoxMgr->DoUpdate(0.02f);
    CColliderManager::Instance().Update();
  }

  std::vector<std::unique_ptr<Player>> enemies;
  std::vector<Hit> hits;
  decltype(PlayerAttackBoxMgr::fnPlayerHitPlayer) wired;
};

}  // namespace clienttest
