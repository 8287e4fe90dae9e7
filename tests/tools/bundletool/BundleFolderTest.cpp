#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "BundleFolder.h"
#include "platform/engine/AssetBundle.h"

namespace fs = std::filesystem;

class BundleFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bundletool_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Prefab");
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const fs::path& rel, const std::string& text) { std::ofstream(dir / rel, std::ios::binary) << text; }
  fs::path dir;
};

TEST_F(BundleFolderTest, FolderPacksIntoNamedAssetsOfTheRightKind) {
  Write("ClientSettings.xml", "<ClientSettings/>");
  Write("Prefab/Box.prefab", R"({"name": "Box"})");
  Write("raw.bytes", std::string("\0\xfe", 2));
  std::string err;
  auto blob = PackFolder(dir, &err);
  ASSERT_TRUE(blob) << err;
  auto b = engine::AssetBundle::LoadFromMemory(*blob, &err);
  ASSERT_TRUE(b) << err;
  EXPECT_EQ(b->LoadText("ClientSettings"), "<ClientSettings/>");
  EXPECT_EQ(b->Find("raw")->kind, engine::AssetKind::Bytes);
  EXPECT_EQ(b->LoadBytes("raw"), std::string("\0\xfe", 2));
  ASSERT_TRUE(b->LoadTemplate("Prefab/Box"));
  EXPECT_EQ(PackFolder(dir, &err), blob) << "same folder, same bytes";
}

TEST_F(BundleFolderTest, CollidingNamesAndMissingFolderFail) {
  Write("Table.txt", "a");
  Write("Table.xml", "b");
  std::string err;
  EXPECT_FALSE(PackFolder(dir, &err));
  EXPECT_NE(err.find("Table"), std::string::npos);
  EXPECT_FALSE(PackFolder(dir / "nope", &err));
}
