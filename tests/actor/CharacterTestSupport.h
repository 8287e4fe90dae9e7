#pragma once
// Shared pieces of the character session tests: the character and class-101 model templates,
// and the files a session needs before and after the client starts (the character template
// and an enciphered act bundle in the packaged folder; the model bundle in the device folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "Cfg/AbilityDetail.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/RoleBase.pb.h"
#include "Def/Role.pb.h"

#include "item/SkillItem.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "data/EncryptUtil.h"
#include "data/EnginePlatformUtils.h"
#include "platform/engine/AssetBundle.h"

namespace chartest {

inline constexpr const char* kPlayerTemplate = R"({
  "name": "Player",
  "components": [{"type": "CharacterController"}],
  "children": [{"name": "EfManager"}, {"name": "AttBoxM"}]
})";
inline constexpr const char* kModelTemplate = R"({
  "name": "M1011",
  "components": [{"type": "PlayerModelInfo", "fields": {"fRoleHeight": 1.8, "fRoleRadius": 0.4}}]
})";

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Before the client starts: the character template the main role is built from.
inline void ShipCharacterTemplate(const std::filesystem::path& dataDir, const char* json = kPlayerTemplate) {
  WriteFile(dataDir / "Resources/Prefab/Player/Player.json", json);
}

// Before the client starts: the character template and the act groups (name → document).
inline void ShipCharacterAndActs(const std::filesystem::path& dataDir, const std::map<std::string, std::string>& acts) {
  ShipCharacterTemplate(dataDir);
  engine::AssetBundleWriter w;
  for (const auto& [name, doc] : acts) w.Add(name, engine::AssetKind::Text, doc);
  WriteFile(dataDir / "Resources/Bundles/android/cona.bytes", *EncryptUtil::Instance().EncryptStringToBytes_Aes(w.Finish()));
}

// After the client starts: the shipped act bundle, loaded as the login view loads it.
inline void LoadShippedActs() {
  auto acts = BundleUtils::BundleFromFile("cona.bytes", true);
  ASSERT_TRUE(acts);
  ConfAMgr::Instance().LoadAssetList(acts.get());
}

// After the client starts: the class-101 model in the device folder.
inline void ShipModel1011() {
  engine::AssetBundleWriter model;
  model.Add("1011", engine::AssetKind::Template, kModelTemplate);
  WriteFile(std::filesystem::path(EnginePlatformUtils::GetPersistPath()) / "playermodel1011.bytes", model.Finish());
}

// The class row of the first player class with its act group.
inline Config::RoleBase ClassTable(int act_id) {
  Config::RoleBase classes;
  classes.add_item()->set_cls(101);
  classes.mutable_item(0)->set_act_id(act_id);
  return classes;
}

// A level-10 hero of the first class with 5000 hp.
inline Def::Role HeroRole(int64_t id) {
  Def::Role r;
  r.set_id(id);
  r.set_name("Hero");
  r.set_cls(101);
  r.set_lvl(10);
  r.mutable_attr()->set_hp(5000);
  return r;
}

// A level-1 skill of the class that plays act `act` when cast.
inline std::shared_ptr<SkillItem> ActSkill(int idx, int act, int cls) {
  Def::Item rec;
  rec.set_idx(idx);
  rec.set_lvl(1);
  auto pro = std::make_shared<Config::ItemBase::Item>();
  pro->set_idx(idx);
  pro->set_cls(cls);
  auto sk = std::make_shared<SkillItem>(rec, pro);
  auto row = std::make_shared<Config::AbilityDetail::Item>();
  row->set_idx(idx);
  row->set_act_id(act);
  sk->skdetail = row;
  return sk;
}

}  // namespace chartest
