/*
 * Checks how a bundle is found by name, deciphered and opened, and what is logged when that fails.
 * The tests write files into the persist and packaged folders of the fixture, then read them back
 * through BundleUtils, where the persist copy wins. Later tests feed in damaged containers and
 * ciphertext and pass the outcome on to ConfigMgr. The digest test stands apart and needs just a
 * temporary folder.
 */
#include "data/BundleUtils.h"

#include <random>

#include "DataFixture.h"
#include "support/TempDir.h"
#include "data/ConfigMgr.h"

namespace {

using BundleUtilsTest = DataTest;

TEST_F(BundleUtilsTest, PersistFolderFirstThenPackagedCopy) {
  WriteFile(PackagedDir() / "conf.bytes", Enciphered({{"Which", "packaged"}}));
  WriteFile(PersistDir() / "conf.bytes", Enciphered({{"Which", "persist"}}));
  // Both folders hold the name with different text, so the text shows which copy was read. The
  // flag asks for deciphering.
  auto b = BundleUtils::BundleFromFile("conf.bytes", true);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->LoadText("Which"), "persist");
  // Without the persist copy the packaged one comes back.
  std::filesystem::remove(PersistDir() / "conf.bytes");
  b = BundleUtils::BundleFromFile("conf.bytes", true);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->LoadText("Which"), "packaged");
  // Falling back to the packaged copy is a normal path and logs nothing.
  EXPECT_TRUE(errors.empty());
}

TEST_F(BundleUtilsTest, NamesAndEndings) {
  WriteFile(PersistDir() / "p.bytes", "persist-bytes");
  WriteFile(PackagedDir() / "only.bytes", "packaged-bytes");
  WriteFile(PackagedDir() / "Mixed.BYTES", "mixed-case");
  struct Case {
    const char* name;
    // An empty optional means no file was found, which differs from a file with no bytes.
    std::optional<std::string> bytes;
  };
  // The "Only.bytes" case needs a file system that tells upper and lower case apart.
  const Case cases[] = {
      {"p.bytes", "persist-bytes"},
      {"/p.bytes", "persist-bytes"},   // a leading separator is kept
      {"only.bytes", "packaged-bytes"},
      {"only", "packaged-bytes"},      // no ending: looked up under the same name
      {"Only.bytes", std::nullopt},    // LoadFileContent keeps the case
      {"Mixed.BYTES", "mixed-case"},   // the ending is not exactly ".bytes": looked up whole
      {"missing.bytes", std::nullopt},
  };
  for (auto& c : cases) EXPECT_EQ(BundleUtils::LoadFileContent(c.name), c.bytes) << c.name;
}

TEST_F(BundleUtilsTest, BundleNamesAreLowerCased) {
  WriteFile(PersistDir() / "conf.bytes", Enciphered({{"A", "persist"}}));
  // The whole name is lowered, ending included, unlike in LoadFileContent, so this finds
  // conf.bytes.
  auto b = BundleUtils::BundleFromFile("Conf.BYTES", true);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->LoadText("A"), "persist");
  // The persist copy would win over the packaged one, so it has to go first.
  std::filesystem::remove(PersistDir() / "conf.bytes");
  WriteFile(PackagedDir() / "conf.bytes", Enciphered({{"A", "packaged"}}));
  b = BundleUtils::BundleFromFile("CONF.bytes", true);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->LoadText("A"), "packaged");
  // Plain bundles are read as they are.
  WriteFile(PackagedDir() / "uibase.bytes", Container({{"UI", "x"}}));
  EXPECT_TRUE(BundleUtils::BundleFromFile("UIBase.bytes", false));
}

TEST_F(BundleUtilsTest, BadFilesAreLoggedAndGiveNone) {
  std::string good = Enciphered({{"A", "text"}});
  std::string container = Container({{"A", "text"}});
  struct Case {
    const char* what;
    std::string bytes;
    bool decrypt;
    const char* logged;  // the exception text logged before the "Reading:" line, if any
  };
  // Each case fails at a different stage. The container is cut before it is enciphered, so
  // deciphering succeeds and the bundle parser is what rejects it; cutting the ciphertext by 3
  // bytes instead leaves an incomplete block.
  const Case cases[] = {
      {"empty file", "", true, nullptr},
      {"partial block", good.substr(0, good.size() - 3), true, "blocks"},
      {"wrong padding", EncryptUtil::DesCbcEncrypt(EncryptUtil::Block{}, EncryptUtil::Block{}, "12345678"), true, "padding"},
      {"truncated container", *EncryptUtil::Instance().EncryptStringToBytes_Aes(container.substr(0, container.size() - 5)), true, "asset bundle rejected"},
      {"plain read of an enciphered file", good, false, "asset bundle rejected"},
  };
  for (auto& c : cases) {
    // Messages pile up in the list, so without this the size checks below would count those of
    // earlier cases.
    errors.clear();
    WriteFile(PersistDir() / "conf.bytes", c.bytes);
    EXPECT_FALSE(BundleUtils::BundleFromFile("conf.bytes", c.decrypt)) << c.what;
    ASSERT_FALSE(errors.empty()) << c.what;
    EXPECT_EQ(errors.back(), "Reading:conf.bytes from persist file failed") << c.what;
    if (c.logged) {
      // The cause comes first and the "Reading:" line last, with nothing else logged.
      ASSERT_EQ(errors.size(), 2u) << c.what;
      EXPECT_NE(errors[0].find(c.logged), std::string::npos) << c.what << ": " << errors[0];
    } else {
      EXPECT_EQ(errors.size(), 1u) << c.what;
    }
  }
  errors.clear();
  EXPECT_FALSE(BundleUtils::BundleFromFile("nothing.bytes", true));
  // The text names the persist file even though both folders were without it.
  EXPECT_EQ(errors, std::vector<std::string>{"Reading:nothing.bytes from persist file failed"});
  // An empty persist file is still content.
  WriteFile(PersistDir() / "empty.bytes", "");
  EXPECT_EQ(BundleUtils::LoadFileContent("empty.bytes"), std::string());
}

TEST_F(BundleUtilsTest, MutatedBundlesNeverCrash) {
  std::string container = Container({{"ClientSettings", "<Settings><Visual LoginFPS=\"40\"/></Settings>"},
                                     {"GameLang", "1\tOK\n2\tCancel\n"},
                                     {"Game", "Game = {}"}});
  std::mt19937 rng(5101);
  for (int i = 0; i < 400; ++i) {
    std::string m = container;
    // One to three edits per round, each a changed byte, a cut or an inserted byte. The fixed seed
    // repeats the same sequence on each run.
    for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) {
      switch (rng() % 3) {
        case 0: m[rng() % m.size()] = static_cast<char>(rng()); break;
        case 1: m.resize(rng() % m.size()); break;
        default: m.insert(rng() % (m.size() + 1), 1, static_cast<char>(rng())); break;
      }
      // A cut can leave nothing, and the next edit would then take a remainder by zero.
      if (m.empty()) m.push_back('x');
    }
    // Enciphered as a writer would, and also with the ciphertext itself damaged.
    std::string enc = *EncryptUtil::Instance().EncryptStringToBytes_Aes(m);
    // Odd rounds only. The mask is 1 to 255, never 0, so the chosen byte surely changes.
    if (i % 2) enc[rng() % enc.size()] ^= static_cast<char>(1 + rng() % 255);
    WriteFile(PersistDir() / "conf.bytes", enc);
    auto b = BundleUtils::BundleFromFile("conf.bytes", true);
    // A rejected bundle passes a null pointer here, so LoadAssetList has to cope with that as
    // well.
    ConfigMgr::Instance().LoadAssetList(b.get());
    for (auto& ta : ConfigMgr::Instance().GetAllConfig()) EXPECT_FALSE(ta->name.empty());
  }
}

TEST(BundleUtilsMD5, DigestOfAFile) {
  TempDir dir{"md5_test"};
  auto path = dir / "file";
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // digest is taken.
  std::ofstream(path, std::ios::binary) << "abc";
  EXPECT_EQ(BundleUtils::GetMD5HashOfFile(path.string()), "900150983cd24fb0d6963f7d28e17f72");
  std::ofstream(path, std::ios::binary | std::ios::trunc).flush();
  EXPECT_EQ(BundleUtils::GetMD5HashOfFile(path.string()), "d41d8cd98f00b204e9800998ecf8427e");
  std::filesystem::remove(path);
  // A missing file is told apart from an empty one, which still has a digest.
  EXPECT_EQ(BundleUtils::GetMD5HashOfFile(path.string()), "");
}

}  // namespace
