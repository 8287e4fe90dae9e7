#include "data/ConfTextMgr.h"

#include <gtest/gtest.h>

#include "data/ConfigMgr.h"
#include "platform/engine/AssetBundle.h"

namespace {

std::vector<TextAssetPtr> Texts(std::initializer_list<std::pair<const char*, const char*>> l) {
  std::vector<TextAssetPtr> out;
  for (auto& [n, t] : l) out.push_back(std::make_shared<const TextAsset>(TextAsset{n, t}));
  return out;
}

std::vector<std::string> Names(const std::vector<TextAssetPtr>& l) {
  std::vector<std::string> out;
  for (auto& t : l) out.push_back(t->name);
  return out;
}

TEST(ConfTextMgr, LookupsByNameAndCategory) {
  ConfTextMgr set;
  set.SetAssetList(Texts({{"C@a", "1"}, {"D", "2"}, {"C", "3"}, {"CB", "4"}, {"D@C", "5"}, {"C", "6"}}));
  EXPECT_EQ(set.GetConfigText("C")->text, "3");  // the earlier of two
  EXPECT_EQ(set.GetConfigText("c"), nullptr);    // case-sensitive
  EXPECT_EQ(set.GetConfigText("C@"), nullptr);
  struct Case {
    const char* cate;
    std::vector<std::string> names;
  };
  for (auto& c : {Case{"C", {"C@a", "C", "C"}}, Case{"D", {"D", "D@C"}}, Case{"CB", {"CB"}}, Case{"X", {}},
                  Case{"C@", {}}}) {
    EXPECT_EQ(Names(set.GetConfigCategory(c.cate)), c.names) << c.cate;
  }
}

TEST(ConfTextMgr, LoadReplacesTheSetAndKeepsHandedOutTexts) {
  engine::AssetBundleWriter w;
  w.Add("Texts", engine::AssetKind::Text, "hello");
  w.Add("Raw", engine::AssetKind::Bytes, std::string("\0\x01", 2));
  w.Add("Prefab", engine::AssetKind::Template, "{}");
  auto bundle = engine::AssetBundle::LoadFromMemory(w.Finish(), nullptr);
  ASSERT_TRUE(bundle);
  auto& set = ConfigMgr::Instance();
  EXPECT_EQ(set.sConfigPathInResource, "Config/");
  set.SetAssetList(Texts({{"Old", "x"}}));
  set.LoadAssetList(bundle.get(), "ignored", true);
  EXPECT_EQ(Names(set.GetAllConfig()), (std::vector<std::string>{"Raw", "Texts"}));
  EXPECT_EQ(set.GetConfigText("Raw")->text, std::string("\0\x01", 2));
  TextAssetPtr kept = set.GetConfigText("Texts");
  set.LoadAssetList(nullptr);
  EXPECT_TRUE(set.GetAllConfig().empty());
  EXPECT_EQ(kept->text, "hello");
  EXPECT_EQ(&ConfAMgr::Instance(), &ConfAMgr::Instance());
  EXPECT_EQ(ConfChMgr::Instance().sConfigPathInResource, "Config/ChannelConf/");
}

}  // namespace
