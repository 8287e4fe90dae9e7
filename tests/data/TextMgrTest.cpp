// The numbered texts of "Texts": the header skipped, short lines skipped, the first of a
// repeated id kept with a warning, and a missing text leaving the table as it was.
#include "data/TextMgr.h"

#include <gtest/gtest.h>

#include "core/LogMgr.h"
#include "data/ConfigMgr.h"
#include "platform/engine/Engine.h"
#include "support/LogSink.h"

namespace {

TEST(TextMgr, TextsByIdWithTheFirstOfARepeatedIdKept) {
  engine::Engine eng;
  ConsoleCapture console;
  LogMgr::nFilter = 0xFFFFFFFFu;
  LogMgr::nLogOutType = LogMgr::LOGTARG_CONSOLE;
  TextMgr& texts = TextMgr::Instance();  // loaded on first use
  ConfigMgr::Instance().SetConfigText("Texts", "id\ttext\r\n5\tfirst\r\n6\tsix\textra\nshort\n5\tsecond\nx\tzero\n\n7\t\n");
  texts.ForceReload();
  EXPECT_EQ(texts.Find(5), "first");
  EXPECT_EQ(texts.Find(6), "six");
  EXPECT_EQ(texts.Find(0), "zero");  // an id that is not a number reads as 0
  EXPECT_EQ(texts.Find(7), "");
  EXPECT_EQ(texts.Find(99), "");
  EXPECT_EQ(texts.mapTexts.size(), 4u);
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_EQ(console.lines[0].type, engine::LogType::Warning);
  EXPECT_EQ(console.lines[0].text, "[8:[Texts]Dup id:5]");

  ConfigMgr::Instance().RemoveConfigText("Texts");
  texts.ForceReload();
  EXPECT_EQ(texts.Find(6), "six");
  ConfigMgr::Instance().SetConfigText("Texts", "id\ttext\n1\tone\n");
  texts.ForceReload();
  EXPECT_EQ(texts.Find(1), "one");
  EXPECT_EQ(texts.Find(6), "");
  ConfigMgr::Instance().RemoveConfigText("Texts");
}

}  // namespace
