/*
 * Checks how configuration tables from the server are decoded, cached on the device and handed to
 * their holders. A delivery enters through DataMsgHandler::_GetConfig; each record is taken from
 * the cache when its md5 matches, otherwise from the message, then decoded, given to the holder of
 * its type and recorded in mapMD5. The tests go from single decoders over cache files to whole
 * deliveries, so a failure in an early group often explains later ones. The last test compares the
 * static table list with the login list.
 */
#include <fstream>
#include <set>

#include "ConfTestSupport.h"

namespace {

using namespace conftest;
namespace fs = std::filesystem;

// Reads in binary mode, because cache files are compared and cut by the byte and a translated line
// end would change them.
std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
// Creates missing parent folders and replaces an existing file completely.
void WriteFile(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << s;
}

// ---- decoding ----

class DecodeTest : public ConfTest {};

TEST_F(DecodeTest, EachSerializeTypeRoundTrips) {
  std::string table = ResCodeTable({{1, "one"}, {2, std::string(5000, 'x')}});
  // Besides 0, 1 and 2 the loop passes 7 and -1, so numbers outside that range must also give back
  // the table instead of failing.
  for (int st : {0, 1, 2, 7, -1}) {
    SCOPED_TRACE(st);
    EXPECT_EQ(ServerConfigMgr::DecodePayload(Encode(table, st), st), table);
  }
}

TEST_F(DecodeTest, DamagedPayloadsAreRejected) {
  std::string table = ResCodeTable({{1, std::string(3000, 'a') + "tail"}});
  std::string z = Zlib(table);
  std::string zFlipped = z;
  // Flipping bits in the middle leaves the start and the length intact, so the damage has to be
  // noticed while decoding.
  zFlipped[z.size() / 2] ^= 0x55;
  std::string l = Lzf(table);
  std::string lBackRef = std::string("\xE0\xFF\xFF", 3);  // a back reference before the start
  struct Case {
    const char* name;
    std::string data;
    int st;
  };
  for (const Case& c : {Case{"zlib truncated", z.substr(0, z.size() - 6), 0}, Case{"zlib flipped", zFlipped, 0},
                        Case{"zlib empty", "", 0}, Case{"not zlib", table, 0}, Case{"lzf truncated", l.substr(0, l.size() - 3), 1},
                        Case{"lzf bad back reference", lBackRef, 1}}) {
    // All damage must surface as ConfDecodeError; a partly decoded table must never be returned.
    SCOPED_TRACE(c.name);
    EXPECT_THROW(ServerConfigMgr::DecodePayload(c.data, c.st), ConfDecodeError);
  }
}

TEST_F(DecodeTest, LzfBufferGrowsUpToTheBound) {
  // 1 MiB of one byte compresses about 30:1, so the buffer must double several times.
  std::string big(1 << 20, 'q');
  std::string l = Lzf(big);
  // Guards the test itself: if the data compressed less well, the growth of the buffer would no
  // longer be exercised.
  ASSERT_LT(l.size() * 8, big.size());
  EXPECT_EQ(ServerConfigMgr::DecompressLZF(l), big);

  // The bound is inclusive: 1048576 bytes pass with a limit of 1048576 and fail with 1048575, for
  // LZF and zlib alike.
  ServerConfigMgr::nMaxDecodedSize = big.size();  // exactly at the bound: accepted
  EXPECT_EQ(ServerConfigMgr::DecompressLZF(l), big);
  ServerConfigMgr::nMaxDecodedSize = big.size() - 1;
  EXPECT_THROW(ServerConfigMgr::DecompressLZF(l), ConfDecodeError);
  EXPECT_THROW(ServerConfigMgr::DecompressConfig(Zlib(big)), ConfDecodeError);
  EXPECT_EQ(ServerConfigMgr::DecompressLZF(""), "");
}

// ---- the device cache ----

class CacheTest : public ConfTest {};

TEST_F(CacheTest, SavedRecordReadsBackWithAllFiveFields) {
  auto rec = Record(220, ResCodeTable({{5, "five"}}), "v1", 1);
  // A length that cannot be right shows that the field is stored as it came and not computed again
  // from the payload.
  rec.set_len(-7);
  ServerConfigMgr::SaveConfigToFile(220, rec);
  EXPECT_TRUE(fs::exists(CacheFile(220)));
  auto back = ServerConfigMgr::ReadConfigFromFile(220);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->SerializeAsString(), rec.SerializeAsString());
  EXPECT_EQ(back->len(), -7);
  // The record is written to a temporary file first, and none may be left over after a successful
  // save.
  EXPECT_FALSE(fs::exists(CacheFile(220).string() + ".tmp"));

  auto rec2 = Record(220, ResCodeTable({{6, "six"}}), "v2", 0);
  ServerConfigMgr::SaveConfigToFile(220, rec2);
  EXPECT_EQ(ServerConfigMgr::ReadConfigFromFile(220)->md5(), "v2");
}

TEST_F(CacheTest, UnusableFilesCountAsAbsent) {
  EXPECT_FALSE(ServerConfigMgr::ReadConfigFromFile(221));  // missing
  ServerConfigMgr::SaveConfigToFile(220, Record(220, ResCodeTable({{5, "five"}}), "v1"));
  const std::string good = ReadFile(CacheFile(220));
  // Every cut of the file is torn and must be ignored.
  for (size_t n = 0; n < good.size(); ++n) {
    WriteFile(CacheFile(220), good.substr(0, n));
    EXPECT_FALSE(ServerConfigMgr::ReadConfigFromFile(220)) << "cut at " << n;
  }
  std::string badMagic = good;
  badMagic[0] = 'X';
  // A file that is too long is as unusable as one that is cut, here by a single added byte; the
  // other copy differs only in its first byte.
  for (const std::string& bad : {good + "x", badMagic}) {
    WriteFile(CacheFile(220), bad);
    EXPECT_FALSE(ServerConfigMgr::ReadConfigFromFile(220));
  }
  // A record of another type under this name.
  WriteFile(CacheFile(220), good);
  // The copy is intact but carries type 220 inside while its name says 221, so the type in the
  // record has to be compared with the one asked for.
  fs::copy_file(CacheFile(220), CacheFile(221), fs::copy_options::overwrite_existing);
  EXPECT_FALSE(ServerConfigMgr::ReadConfigFromFile(221));
  EXPECT_TRUE(ServerConfigMgr::ReadConfigFromFile(220));
}

TEST_F(CacheTest, FailedWriteThrowsAndKeepsTheOldFile) {
  ServerConfigMgr::SaveConfigToFile(220, Record(220, ResCodeTable({}), "old"));
  // A directory where the temporary file should go makes the write fail.
  fs::create_directories(CacheFile(220).string() + ".tmp");
  // The failure must happen before the old file is touched, so the record with md5 old is still
  // readable afterwards.
  EXPECT_THROW(ServerConfigMgr::SaveConfigToFile(220, Record(220, ResCodeTable({}), "new")), std::runtime_error);
  EXPECT_EQ(ServerConfigMgr::ReadConfigFromFile(220)->md5(), "old");
}

// ---- deliveries ----

class DeliveryTest : public ConfTest {
 protected:
  // Wraps records in a response in the order given, which matters for the tests that repeat a type
  // or put a bad record first.
  static Msg::GetConfig::Res Delivery(std::vector<Msg::GetConfig::Config> recs) {
    Msg::GetConfig::Res res;
    for (auto& r : recs) *res.add_data() = r;
    return res;
  }
};

TEST_F(DeliveryTest, FreshDeliveryIsAppliedCachedAndRecorded) {
  for (int st : {0, 1, 2}) {
    SCOPED_TRACE(st);
    // The recorded md5 values and the cache folder are both removed, so each type starts without
    // anything left from the round before.
    ServerConfigMgr::mapMD5.clear();
    fs::remove_all(PersistDir());
    auto rec = Record(999, ResCodeTable({{10, "st" + std::to_string(st)}}), "m" + std::to_string(st), st);
    DataMsgHandler::_GetConfig(Delivery({rec}));
    EXPECT_EQ(HeldResCode(), "st" + std::to_string(st));
    EXPECT_EQ(ServerConfigMgr::mapMD5[999], rec.md5());
    auto cached = ServerConfigMgr::ReadConfigFromFile(999);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->SerializeAsString(), rec.SerializeAsString());
  }
}

TEST_F(DeliveryTest, CurrentCacheSuppliesThePayload) {
  // Both records carry the md5 same but different texts, which makes visible where the payload
  // came from. The cached one also has serialize type 1, so an overwritten file would be noticed.
  ServerConfigMgr::SaveConfigToFile(999, Record(999, ResCodeTable({{1, "from cache"}}), "same", 1));
  auto rec = Record(999, ResCodeTable({{1, "delivered"}}), "same");
  DataMsgHandler::_GetConfig(Delivery({rec}));
  EXPECT_EQ(HeldResCode(), "from cache");
  EXPECT_EQ(ServerConfigMgr::ReadConfigFromFile(999)->serialize_type(), 1);  // not rewritten
}

TEST_F(DeliveryTest, UnusableCurrentCacheFallsBackToTheDelivery) {
  auto broken = Record(999, ResCodeTable({{1, "x"}}), "same", 0);
  // The md5 matches and the file itself is valid, but its payload cannot be decoded. The delivery
  // must then be used and must also replace the broken record on disk.
  broken.set_cfg("not zlib");
  ServerConfigMgr::SaveConfigToFile(999, broken);
  DataMsgHandler::_GetConfig(Delivery({Record(999, ResCodeTable({{1, "delivered"}}), "same")}));
  EXPECT_EQ(HeldResCode(), "delivered");
  EXPECT_EQ(ServerConfigMgr::ReadConfigFromFile(999)->cfg(), Zlib(ResCodeTable({{1, "delivered"}})));
}

TEST_F(DeliveryTest, BadRecordIsNeitherCachedNorRecordedAndOthersApply) {
  ServerConfigMgr::SaveConfigToFile(999, Record(999, ResCodeTable({{1, "old"}}), "v0"));
  // Brings holder, md5 map and cache to the same known state v0, against which the failed
  // deliveries are compared.
  DataMsgHandler::_GetConfig(Delivery({Record(999, ResCodeTable({{1, "old"}}), "v0")}));
  ASSERT_EQ(ServerConfigMgr::mapMD5[999], "v0");

  // Two ways to fail: the first payload is cut to 5 bytes and cannot be decoded, the second
  // decodes but is no valid table.
  auto undecodable = Record(999, ResCodeTable({{1, "new"}}), "v1");
  undecodable.set_cfg(undecodable.cfg().substr(0, 5));
  auto unparsable = Record(999, kBadTable, "v2", 2);
  auto other = Record(250, Config::LocaleMessage().SerializeAsString(), "L1");
  for (const auto& bad : {undecodable, unparsable}) {
    SCOPED_TRACE(bad.md5());
    // Both are emptied for each round, so a message from the first record cannot satisfy the
    // checks for the second.
    console.clear();
    hud.clear();
    DataMsgHandler::_GetConfig(Delivery({bad, other}));
    EXPECT_EQ(HeldResCode(), "old");
    EXPECT_EQ(ServerConfigMgr::mapMD5[999], "v0");
    EXPECT_EQ(ServerConfigMgr::ReadConfigFromFile(999)->md5(), "v0");
    EXPECT_TRUE(ConsoleHas("_GetConfig null 999"));
    // The good record comes after the bad one in the delivery, so its table being complete proves
    // that the loop went on.
    EXPECT_TRUE(LocalMessageConf::Instance().data_complete());
    EXPECT_EQ(ServerConfigMgr::mapMD5[250], "L1");
  }
  EXPECT_EQ(hud, std::vector<std::string>{"T938:999"});  // only the parse failure reaches the HUD
}

TEST_F(DeliveryTest, ThrowingHolderIsLoggedAndOthersApply) {
  // Registration is static, so the extra holder is removed again right after the delivery; 997
  // must not stay registered for later tests.
  ServerConfigMgr::RegisterHolder<Config::ResCode>(997, "Thrower", [](std::shared_ptr<Config::ResCode>) {
    throw std::runtime_error("holder refused");
  });
  DataMsgHandler::_GetConfig(Delivery({Record(997, ResCodeTable({}), "a"), Record(999, ResCodeTable({{1, "ok"}}), "b")}));
  ServerConfigMgr::UnregisterHolder(997);
  EXPECT_TRUE(ConsoleHas("holder refused"));
  EXPECT_EQ(ServerConfigMgr::mapMD5.count(997), 0u);
  EXPECT_EQ(HeldResCode(), "ok");
}

TEST_F(DeliveryTest, FailedCacheWriteStillApplies) {
  // An ordinary file at the path of the folder means that no cache file can be created below it.
  WriteFile(PersistDir(), "a file where the persist folder should be");
  DataMsgHandler::_GetConfig(Delivery({Record(999, ResCodeTable({{1, "applied"}}), "v")}));
  EXPECT_EQ(HeldResCode(), "applied");
  // The md5 is recorded although nothing was cached: it describes the table in use, not the file.
  EXPECT_EQ(ServerConfigMgr::mapMD5[999], "v");
  EXPECT_TRUE(ConsoleHas("_GetConfig null 999"));
}

TEST_F(DeliveryTest, TypeWithoutHolderEndsInAnyConfMgr) {
  DataMsgHandler::_GetConfig(Delivery({Record(909, ResCodeTable({{1, "dropped"}}), "c")}));
  ASSERT_NE(AnyConfMgr::Instance().GetConf(909), nullptr);
  // The entry exists but is an empty message, so the content of a table without a holder is not
  // kept.
  EXPECT_EQ(AnyConfMgr::Instance().GetConf(909)->ByteSizeLong(), 0u);
  EXPECT_TRUE(ConsoleHas("Recv Any Conf:909"));
}

TEST_F(DeliveryTest, SameTypeTwiceAppliesBothInOrder) {
  // The first record is already applied and cached when the second arrives; its different md5
  // keeps the cache from answering, so the last one wins.
  DataMsgHandler::_GetConfig(Delivery({Record(999, ResCodeTable({{1, "first"}}), "a"), Record(999, ResCodeTable({{1, "second"}}), "b")}));
  EXPECT_EQ(HeldResCode(), "second");
  EXPECT_EQ(ServerConfigMgr::mapMD5[999], "b");
}

TEST_F(DeliveryTest, ErrorCodeAndCatalogueRouting) {
  Msg::GetConfig::Res err = Delivery({Record(999, ResCodeTable({{1, "x"}}), "a")});
  // With an error code set, the records in the same message are ignored and the holder stays
  // empty.
  err.set_code(10020001);
  DataMsgHandler::_GetConfig(err);
  EXPECT_EQ(errorCodes, std::vector<std::string>{"T1061:10020001"});
  EXPECT_EQ(HeldResCode(), "<none>");

  Msg::GetConfig::Res cat = Delivery({Record(999, "", "a")});
  // The list mark turns the response into a catalogue, which goes to OnRecvManifest as a whole and
  // never to the holders.
  cat.set_list(true);
  DataMsgHandler::_GetConfig(cat);  // no login view: dropped
  EXPECT_EQ(HeldResCode(), "<none>");
  std::shared_ptr<const Msg::GetConfig::Res> got;
  DataMsgHandler::OnRecvManifest = [&](std::shared_ptr<const Msg::GetConfig::Res> r) { got = r; };
  DataMsgHandler::_GetConfig(cat);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->data_size(), 1);
}

TEST_F(DeliveryTest, SetConfigFromBufferReportsParseFailure) {
  ResCodeConf::Instance().mConf = std::make_shared<Config::ResCode>();
  // Keeping this pointer holds the old table alive, so a new one cannot get the same address and
  // the comparisons below are reliable.
  auto before = ResCodeConf::Instance().mConf;
  EXPECT_FALSE(ServerConfigMgr::SetConfigFromBuffer(999, kBadTable));
  EXPECT_EQ(ResCodeConf::Instance().mConf, before);
  EXPECT_EQ(hud, std::vector<std::string>{"T938:999"});
  EXPECT_TRUE(ServerConfigMgr::SetConfigFromBuffer(999, ""));  // an empty table is a table
  EXPECT_NE(ResCodeConf::Instance().mConf, before);
  EXPECT_EQ(ResCodeConf::Instance().mConf->item_size(), 0);
  EXPECT_EQ(ServerConfigMgr::PrintConf(999), "");
}

// ---- the table list ----

TEST(ConfTables, EveryLoginTypeHasAHolderRow) {
  std::set<int> listed;
  // The insert reports false for a type already seen, so a duplicate row fails here with its
  // number.
  for (auto& t : ServerConfigMgr::CONF_TABLES) EXPECT_TRUE(listed.insert(t.type).second) << t.type;
  EXPECT_EQ(listed.size(), 70u);
  for (int t : ServerConfigMgr::LOGIN_LIST) EXPECT_TRUE(listed.count(t)) << t;
  for (int t : {700, 701, 702, 703}) EXPECT_TRUE(listed.count(t));
  // Checks that holders can really be found, not just that rows exist. Type 909 must have none, as
  // the test of AnyConfMgr above depends on it.
  for (int t : {901, 902, 903, 904, 999, 250}) EXPECT_NE(ServerConfigMgr::FindHolder(t), nullptr) << t;
  EXPECT_EQ(ServerConfigMgr::FindHolder(909), nullptr);
}

}  // namespace
