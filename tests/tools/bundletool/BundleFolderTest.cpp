/*
 * Packs small temporary folders with PackFolder and reads the result back through the engine's
 * AssetBundle loader, so the packer is held to what the loader accepts. The failure paths are
 * checked by their empty result and, for a name clash, by the error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BundleFolder.h"
#include "platform/engine/AssetBundle.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

class BundleFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir / "Prefab"); }
  void Write(const fs::path& rel, const std::string& text) { std::ofstream(dir / rel, std::ios::binary) << text; }
  TempDir tmp{"bundletool"};
  fs::path dir = tmp.path();
};

TEST_F(BundleFolderTest, FolderPacksIntoNamedAssetsOfTheRightKind) {
  Write("ClientSettings.xml", "<ClientSettings/>");
  Write("Prefab/Box.prefab", R"({"name": "Box"})");
  // The length is explicit because the data starts with a zero byte, which would end a plain C
  // string.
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
  // Asset names drop the extension, so both files claim "Table".
  Write("Table.xml", "b");
  std::string err;
  EXPECT_FALSE(PackFolder(dir, &err));
  EXPECT_NE(err.find("Table"), std::string::npos);
  EXPECT_FALSE(PackFolder(dir / "nope", &err));
}
