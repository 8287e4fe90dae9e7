#pragma once
// The item benchmarks' world: an engine with the client's components, the bench's tables, a
// bag, the player manager and a main role whose record and worn list the item rules read;
// all undone on destruction.
#include <functional>
#include <memory>
#include <string_view>

#include "Def/Role.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "app/CoreComponents.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

namespace benchsupport {

inline Def::Role BenchRole() {
  Def::Role role;
  role.set_id(42);
  role.set_lvl(60);
  return role;
}

struct MainRoleBench {
  std::unique_ptr<engine::Engine> eng;
  std::unique_ptr<ItemPackage> bag;
  std::unique_ptr<PlayerManager> players;
  MainRole* me = nullptr;

  // `tables` loads the bench's tables once the engine exists.
  explicit MainRoleBench(const std::function<void()>& tables, const Def::Role& role = BenchRole()) {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    eng = std::make_unique<engine::Engine>();
    RegisterCoreComponents(*eng);
    tables();
    bag = std::make_unique<ItemPackage>();
    players = std::make_unique<PlayerManager>();
    PlayerManager::SetCur(players.get());
    me = players->SpawnMainRole(role);
    MainRole* role_ = me;
    PlayerItemUtils::fnMainRoleInfo = [role_]() -> const Def::Role* { return &role_->mRoleInfo; };
    PlayerItemUtils::fnMainRoleEquipList = [role_]() { return role_->mEquipList.get(); };
  }
  ~MainRoleBench() {
    eng.reset();
    PlayerItemUtils::fnMainRoleInfo = nullptr;
    PlayerItemUtils::fnMainRoleEquipList = nullptr;
    PlayerManager::SetCur(nullptr);
  }
  MainRoleBench(const MainRoleBench&) = delete;
  MainRoleBench& operator=(const MainRoleBench&) = delete;
};

}  // namespace benchsupport
