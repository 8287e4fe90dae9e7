/*
 * Builds a small bundle with AssetBundleWriter and loads it through AssetBundle: intact, damaged
 * in known ways and mutated at random. SampleBundle supplies the bytes for all three tests. A
 * bundle ends in four bytes holding the CRC-32 of everything before them, so simple damage is
 * already stopped by that check. The mutation test writes a matching checksum after its edits,
 * which lets the damage through to the code that reads the structure.
 */
#include <random>

#include "EngineFixture.h"
#include "platform/engine/AssetBundle.h"

#include <zlib.h>

namespace {

using engine::AssetBundle;
using engine::AssetBundleWriter;
using engine::AssetKind;

std::string SampleBundle() {
  AssetBundleWriter w;
  EXPECT_TRUE(w.Add("ClientSettings", AssetKind::Text, "<ClientSettings/>"));
  // The length is given because the data starts with a zero byte; without it the string would end
  // there and be empty.
  EXPECT_TRUE(w.Add("blob", AssetKind::Bytes, std::string("\0\1\2\xff", 4)));
  EXPECT_TRUE(w.Add("Prefab/Box", AssetKind::Template, R"({"name": "Box"})"));
  EXPECT_TRUE(w.Add("empty", AssetKind::Text, ""));
  // A refused Add returns false and leaves the earlier entry as it was: "blob" still reads back
  // with its first four bytes.
  EXPECT_FALSE(w.Add("blob", AssetKind::Bytes, "again")) << "names are unique";
  EXPECT_FALSE(w.Add("", AssetKind::Bytes, "x"));
  return w.Finish();
}

TEST(AssetBundle, WrittenBundleReadsBack) {
  std::string err;
  auto b = AssetBundle::LoadFromMemory(SampleBundle(), &err);
  ASSERT_TRUE(b) << err;
  // Names come back sorted by byte value, not in the order added, so capitals precede small
  // letters.
  EXPECT_EQ(b->GetAllAssetNames(), (std::vector<std::string>{"ClientSettings", "Prefab/Box", "blob", "empty"}));
  EXPECT_EQ(b->LoadText("ClientSettings"), "<ClientSettings/>");
  EXPECT_EQ(b->LoadBytes("blob"), std::string("\0\1\2\xff", 4));
  // An empty text is a value and differs from the missing result of the two lookups below.
  EXPECT_EQ(b->LoadText("empty"), "");
  EXPECT_FALSE(b->LoadText("Prefab/Box")) << "a template is not a text";
  EXPECT_FALSE(b->LoadText("missing"));
  auto t = b->LoadTemplate("Prefab/Box");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->RootName(), "Box");
}

TEST(AssetBundle, DamagedBundlesAreRejectedWithAReason) {
  const std::string good = SampleBundle();
  struct Case {
    const char* what;
    std::string blob;
    const char* reason;
  };
  std::string badMagic = good;
  // The checksum no longer fits either, so the expected reason shows that the magic is tested
  // first.
  badMagic[0] = 'X';
  std::string flipped = good;
  flipped[20] ^= 0x40;
  const Case cases[] = {
      {"empty", "", "too short"},
      {"truncated", good.substr(0, good.size() - 7), "checksum"},
      {"one byte short", good.substr(0, good.size() - 1), "checksum"},
      {"bad magic", badMagic, "bad magic"},
      {"flipped bit", flipped, "checksum"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(AssetBundle::LoadFromMemory(c.blob, &err)) << c.what;
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
  }
  std::string err;
  EXPECT_FALSE(AssetBundle::LoadFromFile("/nonexistent/bundle", &err));
  EXPECT_NE(err.find("not found"), std::string::npos);
}

// Random damage, with the checksum recomputed so the structure checks are what stands.
TEST(AssetBundle, MutatedBundlesNeverCrash) {
  std::mt19937 rng(42);
  const std::string good = SampleBundle();
  int accepted = 0;
  for (int i = 0; i < 2000; ++i) {
    // Drops the old checksum, so that the edits fall on the content alone.
    std::string s = good.substr(0, good.size() - 4);
    int edits = 1 + static_cast<int>(rng() % 3);
    // Deletions can use up the string, and the modulo below must not divide by zero.
    for (int k = 0; k < edits && !s.empty(); ++k) {
      size_t pos = rng() % s.size();
      if (rng() % 4 == 0) s.erase(pos, 1 + rng() % 6);
      else s[pos] = static_cast<char>(rng());
    }
    uint32_t crc = 0;
    {
      std::string tmp = s;
      // CRC-32 as the container defines it.
      crc = static_cast<uint32_t>(::crc32(0L, reinterpret_cast<const unsigned char*>(tmp.data()),
                                          static_cast<unsigned>(tmp.size())));
    }
    // Appends the checksum low byte first: 0x12345678 becomes 78 56 34 12.
    for (int b = 0; b < 4; ++b) s.push_back(static_cast<char>((crc >> (8 * b)) & 0xff));
    std::string err;
    auto bundle = AssetBundle::LoadFromMemory(s, &err);
    if (bundle) {
      ++accepted;
      // Loads every entry as a template, whatever its kind, to run the parser over damaged data. A
      // null result is fine.
      for (auto& n : bundle->GetAllAssetNames()) (void)bundle->LoadTemplate(n);
    } else {
      EXPECT_FALSE(err.empty());
    }
  }
  EXPECT_GT(accepted, 0) << "some mutations only touch data bytes and must still load";
}

}  // namespace
