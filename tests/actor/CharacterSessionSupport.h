#pragma once
// A client test whose main role is the level-10 hero of the first class: the answers that make
// it the main role and the player root the scenes place it under. Test thread only.
#include <gtest/gtest.h>

#include "../app/ClientFixture.h"
#include "../item/ItemTestSupport.h"
#include "CharacterTestSupport.h"
#include "Msg/GetConfig.pb.h"
#include "Msg/SetCurrentRole.pb.h"

namespace chartest {

class HeroClientTest : public clienttest::ClientTest {
 protected:
  // After login: the delivered tables, then the role as the main role.
  void DeliverAndSetRole(const Msg::GetConfig::Res& delivery, const Def::Role& role) {
    Send("Msg.GetConfig.Res", delivery);
    Msg::SetCurrentRole::Res cur;
    cur.set_id(clienttest::kHero);
    *cur.mutable_role() = role;
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ASSERT_NE(me(), nullptr);
  }
  // After login: the class table with the act group, then the hero as the main role.
  void DeliverClassAndHero(int act_id) {
    Msg::GetConfig::Res delivery;
    *delivery.add_data() = itemtest::Record(410, ClassTable(act_id), 0);
    DeliverAndSetRole(delivery, HeroRole(clienttest::kHero));
  }
  // The root the scenes place the main role under, kept across scene loads.
  engine::GameObject* MakePlayerRoot() {
    engine::GameObject* root = eng->CreateGameObject("PlayerRoot");
    eng->DontDestroyOnLoad(root);
    return root;
  }
};

}  // namespace chartest
