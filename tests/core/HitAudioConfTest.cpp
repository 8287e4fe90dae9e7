// The hit-sound tables: loading, the look-up with its fallbacks, and malformed text.
#include "core/PlayerHitAudioConfMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogSink.h"
#include "data/ConfigMgr.h"
#include "platform/engine/Random.h"

namespace {

const char* const kHitSound =
    "id\tname\tfile\tvolume\tpitch\n"
    "abc\tfallback\thit/default\t\t\n"          // not a number: id 0; empty ranges: 1
    "5\tsword\thit/sword\t0.8,1\t0.9,1.1\r\n"   // CRLF
    "7\tshort\thit/short\t1\n"                   // too few columns
    "5\tdup\thit/dup\t1\t1\n"                    // repeated id
    "9\taxe\thit/axe\t0.5\t1\textra\n";
const char* const kHitSoundRef =
    "cls\t1\t2\tz\n"   // target classes 1, 2 and 0
    "0\t0\t0\t0\n"
    "1\t5\t9\t5\n"
    "2\t9\n"           // one reference
    "3\n"              // no reference
    "1\t0\t0\t0\n"     // repeated attacker
    "4\t5\t5\t5\t9\t9\n"
    "6\t42\t5\n"       // id 42 has no sound
    "\n";

class HitAudioConfTest : public ::testing::Test {
 protected:
  ConsoleCapture console;
  PlayerHitAudioConfMgr mgr{kHitSound, kHitSoundRef};
  std::string FileOf(int attacker, int target) {
    const BattleAudioConf* c = mgr.GetHitAudio(attacker, target);
    return c ? c->sFile : "<none>";
  }
};

TEST_F(HitAudioConfTest, LoadsEntriesAndReferenceRows) {
  ASSERT_EQ(mgr.mapConf.size(), 3u);
  const BattleAudioConf& sword = mgr.mapConf.at(5).AudioConf;
  EXPECT_EQ(mgr.mapConf.at(5).id, 5);
  EXPECT_EQ(sword.sFile, "hit/sword");
  EXPECT_EQ(sword.fProbability, 1);
  EXPECT_TRUE(sword.sFile2.empty());
  EXPECT_EQ(sword.volume.v1, 0.8f);
  EXPECT_EQ(sword.volume.v2, 1);
  EXPECT_EQ(sword.pitch.v1, 0.9f);
  EXPECT_EQ(sword.pitch.v2, 1.1f);
  EXPECT_EQ(mgr.mapConf.at(0).AudioConf.sFile, "hit/default");
  EXPECT_EQ(mgr.mapConf.at(0).AudioConf.volume.v1, 1);
  EXPECT_EQ(mgr.mapConf.at(9).AudioConf.volume.v2, 0.5f);

  ASSERT_EQ(mgr.mapRef.size(), 5u);  // 0, 1, 2, 4 and 6; 3 has no reference, the blank line is skipped
  const HitAudioRefLine& row = mgr.mapRef.at(1);
  EXPECT_EQ(row.attacker, 1);
  ASSERT_EQ(row.arRef.size(), 3u);
  EXPECT_EQ(row.arRef[0].targ, 1);
  EXPECT_EQ(row.arRef[1].targ, 2);
  EXPECT_EQ(row.arRef[2].targ, 0);
  EXPECT_EQ(row.arRef[1].ref_id, 9);
  EXPECT_EQ(mgr.mapRef.at(4).arRef.size(), 3u);  // columns past the header are ignored
  EXPECT_EQ(mgr.mapRef.count(3), 0u);
  // The repeated id, the line without reference and the repeated attacker.
  EXPECT_EQ(console.lines.size(), 3u);
}

TEST_F(HitAudioConfTest, LookUpFallsBackToRowZeroFirstColumnAndSoundZero) {
  struct Case {
    int attacker, target;
    const char* file;
  };
  const Case cases[] = {
      {1, 1, "hit/sword"},   {1, 2, "hit/axe"},     {1, 0, "hit/sword"},   // the column of the target
      {1, 7, "hit/sword"},   {2, 2, "hit/axe"},                            // no column: the first
      {8, 1, "hit/default"}, {3, 2, "hit/default"},                        // no row: row 0
      {6, 1, "hit/default"}, {6, 2, "hit/sword"},                          // no sound 42: sound 0
  };
  for (const Case& c : cases) EXPECT_EQ(FileOf(c.attacker, c.target), c.file) << c.attacker << " vs " << c.target;

  PlayerHitAudioConfMgr noFallback("id\tn\tf\tv\tp\n5\ts\thit/sword\t1\t1\n", "c\t1\n1\t5\n2\t7\n");
  EXPECT_EQ(noFallback.GetHitAudio(1, 1)->sFile, "hit/sword");
  EXPECT_EQ(noFallback.GetHitAudio(3, 1), nullptr);  // no row and no row 0
  EXPECT_EQ(noFallback.GetHitAudio(2, 1), nullptr);  // no sound 7 and no sound 0
}

TEST(HitAudioConfLoadTest, TablesComeFromTheConfigurationTexts) {
  PlayerHitAudioConfMgr none(std::nullopt, std::nullopt);
  EXPECT_TRUE(none.mapConf.empty());
  EXPECT_EQ(none.GetHitAudio(0, 0), nullptr);
  auto fromConf = [] {
    return PlayerHitAudioConfMgr(ConfigMgr::Instance().GetConfigString("HitSound"),
                                 ConfigMgr::Instance().GetConfigString("HitSoundRef"));
  };
  PlayerHitAudioConfMgr missing = fromConf();  // neither text is loaded
  EXPECT_TRUE(missing.mapConf.empty());
  EXPECT_TRUE(missing.mapRef.empty());

  ConfigMgr::Instance().SetConfigText("HitSound", kHitSound);
  ConfigMgr::Instance().SetConfigText("HitSoundRef", kHitSoundRef);
  PlayerHitAudioConfMgr loaded = fromConf();
  ConfigMgr::Instance().RemoveConfigText("HitSound");
  ConfigMgr::Instance().RemoveConfigText("HitSoundRef");
  EXPECT_EQ(loaded.mapConf.size(), 3u);
  EXPECT_EQ(loaded.mapRef.size(), 5u);
  EXPECT_EQ(loaded.GetHitAudio(1, 2)->sFile, "hit/axe");
}

// Valid tables mutated under a fixed seed: loading never throws, and every answer is one
// of the loaded entries.
TEST(HitAudioConfLoadTest, MutatedTablesNeverBreakTheLoad) {
  ConsoleCapture console;
  using namespace std::string_literals;
  const std::string alphabet = "0123456789\t\n\r,.-x \xff\0"s;
  engine::Random rnd(777);
  auto mutate = [&](std::string s) {
    for (int m = rnd.Range(1, 8); m > 0; --m) {
      size_t at = s.empty() ? 0 : static_cast<size_t>(rnd.Range(0, static_cast<int>(s.size())));
      char c = alphabet[static_cast<size_t>(rnd.Range(0, static_cast<int>(alphabet.size())))];
      switch (rnd.Range(0, 4)) {
        case 0: s.insert(at, 1, c); break;
        case 1: if (!s.empty()) s[at] = c; break;
        case 2: if (!s.empty()) s.erase(at, 1); break;
        default: s.insert(at, s.substr(at, static_cast<size_t>(rnd.Range(1, 12)))); break;
      }
    }
    return s;
  };
  for (int i = 0; i < 1500; ++i) {
    const std::string hs = mutate(kHitSound), ref = mutate(kHitSoundRef);
    SCOPED_TRACE(testing::Message() << "iteration " << i);
    std::optional<PlayerHitAudioConfMgr> mgr;
    ASSERT_NO_THROW(mgr.emplace(hs, ref));
    for (int q = 0; q < 8; ++q) {
      const BattleAudioConf* c = nullptr;
      ASSERT_NO_THROW(c = mgr->GetHitAudio(rnd.Range(-1, 10), rnd.Range(-1, 10)));
      if (!c) continue;
      bool found = false;
      for (const auto& [id, conf] : mgr->mapConf) found = found || &conf.AudioConf == c;
      EXPECT_TRUE(found);
    }
  }
}

}  // namespace
