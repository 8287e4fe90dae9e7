/*
 * Checks the text table behind GameLang::GetText: a tab-separated text is imported through
 * LanguageManager, lands in the static codesTxtDic and is looked up by number. The fixture resets
 * that static state around each test and collects log lines in console. Hand-written tables pin
 * the rules for rows, and random edits of a small table then check that whatever gets stored has a
 * non-zero number and a non-empty text.
 */
#include "data/GameLang.h"

#include <gtest/gtest.h>

#include <random>

#include "data/ConfTextMgr.h"
#include "platform/engine/Debug.h"

namespace {

struct GameLangTest : ::testing::Test {
  void SetUp() override {
    LanguageManager::GAMELANG_ROW = 1;
    // The sink captures this fixture, so TearDown has to put the old one back before the fixture
    // is destroyed.
    mOld = engine::Debug::SetSink([this](engine::LogType, std::string_view s) { console.emplace_back(s); });
  }
  void TearDown() override {
    LanguageManager::GAMELANG_ROW = 1;
    LanguageManager::codesTxtDic.clear();
    engine::Debug::SetSink(mOld);
  }
  static void Import(std::string text) {
    TextAsset ta{"GameLang", std::move(text)};
    LanguageManager::ImportGameLangTxt(&ta);
  }
  std::vector<std::string> console;
  engine::Debug::Sink mOld;
};

TEST_F(GameLangTest, TableRules) {
  Import("id\ttext\n"            // header: not a number
         "15\tfirst\\nsecond\n"  // line break
         "0\tzero\n"             // 0 is skipped
         "16\n"                  // one column
         "17\t\n"                // empty text
         "7\tearlier\r\n"
         "7\tlater\textra column\r"
         " 8 \tpadded\n"
         "x9\tbad\n"
         "1370\twan");
  struct Case {
    int32_t n;
    std::string text;
  };
  // Number 7 occurs twice and the later row wins. The header and the x9 row have no number in the
  // first column and are dropped, so 7, 8, 15 and 1370 remain, which gives the size of 4 below.
  for (auto& c : {Case{15, "first\nsecond"}, Case{7, "later"}, Case{8, "padded"}, Case{1370, "wan"},
                  Case{0, "Undefined #0"}, Case{16, "Undefined #16"}, Case{17, "Undefined #17"},
                  Case{99999, "Undefined #99999"}, Case{-3, "Undefined #-3"}}) {
    EXPECT_EQ(GameLang::GetText(c.n), c.text) << c.n;
  }
  EXPECT_EQ(LanguageManager::codesTxtDic.size(), 4u);
  // The number is cut toward zero in units of 10000: 123456 gives 12, 9999 gives 0 and -123456
  // gives -12.
  EXPECT_EQ(LanguageDefs::GetNumDisplayShort(123456), "12wan");
  EXPECT_EQ(LanguageDefs::GetNumDisplayShort(9999), "0wan");
  EXPECT_EQ(LanguageDefs::GetNumDisplayShort(-123456), "-12wan");
}

TEST_F(GameLangTest, OtherTextColumn) {
  LanguageManager::GAMELANG_ROW = 2;
  // Columns count from 0, so row 1 has no column 2 and is treated as absent.
  Import("1\ttwo columns\n2\tzh\ten\n");
  EXPECT_EQ(GameLang::GetText(1), "Undefined #1");
  EXPECT_EQ(GameLang::GetText(2), "en");
}

TEST_F(GameLangTest, MissingTableAndReimport) {
  Import("5\tfive\n");
  // A null asset still empties the table, so the earlier text for 5 is gone.
  LanguageManager::ImportGameLangTxt(nullptr);
  EXPECT_EQ(GameLang::GetText(5), "Undefined #5");
  EXPECT_EQ(console, std::vector<std::string>{"Language file not find: "});
  Import("6\tsix");
  EXPECT_EQ(GameLang::GetText(6), "six");
  EXPECT_EQ(GameLang::GetText(5), "Undefined #5");
}

TEST_F(GameLangTest, MutatedTablesNeverCrash) {
  const std::string base = "id\ttext\n1\tOK\n2\tCancel\\nNow\r\n1370\twan\n938\tConfig error \n";
  std::mt19937 rng(5103);
  const char pool[] = "\t\n\r\\n0123456789-+ x\xc3\xa9";
  for (int i = 0; i < 3000; ++i) {
    std::string m = base;
    for (int k = 1 + static_cast<int>(rng() % 4); k > 0; --k) {
      // The position may equal the length: insert then appends and erase removes nothing, but
      // replacing a character needs the guard.
      size_t at = rng() % (m.size() + 1);
      switch (rng() % 3) {
        case 0: if (at < m.size()) m[at] = pool[rng() % (sizeof pool - 1)]; break;
        case 1: m.erase(at, rng() % 4); break;
        default: m.insert(at, 1, pool[rng() % (sizeof pool - 1)]); break;
      }
    }
    Import(m);
    for (auto& [n, t] : LanguageManager::codesTxtDic) {
      EXPECT_NE(n, 0);
      EXPECT_FALSE(t.empty());
    }
  }
}

}  // namespace
