// Mutated cache files and delivered tables under a fixed seed: nothing may crash, and a
// table recorded as applied must have a usable cache copy behind it.
#include <fstream>
#include <random>

#include <google/protobuf/stubs/logging.h>

#include "ConfTestSupport.h"
#include "core/def/RecordParser.h"

namespace {

using namespace conftest;

std::string Mutate(std::string s, std::mt19937& rng) {
  int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    size_t pos = s.empty() ? 0 : rng() % s.size();
    switch (rng() % 5) {
      case 0:
        if (!s.empty()) s[pos] = static_cast<char>(s[pos] ^ (1u << (rng() % 8)));
        break;
      case 1:
        if (!s.empty()) s[pos] = static_cast<char>(rng());
        break;
      case 2: s.insert(s.begin() + static_cast<long>(pos), static_cast<char>(rng())); break;
      case 3:
        if (!s.empty()) s.erase(pos, 1 + rng() % 4);
        break;
      default: s.resize(pos); break;
    }
  }
  return s;
}

class RobustnessTest : public ConfTest {
 protected:
  // The library's own complaints about invalid texts would flood the output.
  google::protobuf::LogSilencer silence;
};

TEST_F(RobustnessTest, MutatedCacheFiles) {
  std::mt19937 rng(20240611);
  const std::string table = ResCodeTable({{1, "one"}, {2, std::string(300, 'b')}});
  for (int st : {0, 1, 2}) {
    ServerConfigMgr::SaveConfigToFile(999, Record(999, table, "v", st));
    std::ifstream f(CacheFile(999), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    f.close();
    Msg::GetConfig::Res cat;
    cat.set_list(true);
    auto* c = cat.add_data();
    c->set_type(999);
    c->set_md5("v");
    for (int i = 0; i < 700; ++i) {
      const std::string bytes = Mutate(good, rng);
      std::ofstream(CacheFile(999), std::ios::binary | std::ios::trunc) << bytes;
      ServerConfigMgr::mapMD5.clear();
      ResCodeConf::Instance().mConf.reset();
      ServerConfigMgr::CheckConfAndSend(999, cat);  // no link: a request would only be logged
      // Applied exactly when the mutated file still holds a usable current copy.
      bool usable = false;
      if (auto rec = ServerConfigMgr::ReadConfigFromFile(999); rec && rec->md5() == "v") {
        try {
          ServerConfigMgr::FindHolder(999)->parse(ServerConfigMgr::DecodePayload(rec->cfg(), rec->serialize_type()));
          usable = true;
        } catch (const ConfDecodeError&) {
        }
      }
      ASSERT_EQ(ServerConfigMgr::mapMD5.count(999) == 1, usable) << "iteration " << i;
      ASSERT_EQ(ResCodeConf::Instance().data_complete(), usable);
    }
  }
}

TEST_F(RobustnessTest, MutatedDeliveries) {
  std::mt19937 rng(777);
  const std::string table = ResCodeTable({{1, "one"}, {2, std::string(300, 'c')}, {3, "three"}});
  for (int st : {0, 1, 2}) {
    Msg::GetConfig::Res res;
    *res.add_data() = Record(999, table, "v", st);
    const std::string wire = res.SerializeAsString();
    for (int i = 0; i < 700; ++i) {
      std::filesystem::remove(CacheFile(999));
      ServerConfigMgr::mapMD5.clear();
      Msg::GetConfig::Res got;
      if (!RecordParser::ParseFrom(got, Mutate(wire, rng))) continue;  // as the reply's frame reads it
      DataMsgHandler::_GetConfig(got);
      for (const auto& [type, md5] : ServerConfigMgr::mapMD5) {
        auto cached = ServerConfigMgr::ReadConfigFromFile(type);
        ASSERT_TRUE(cached) << "iteration " << i;
        ASSERT_EQ(cached->md5(), md5);
        ASSERT_NO_THROW(ServerConfigMgr::DecodePayload(cached->cfg(), cached->serialize_type()));
      }
    }
  }
}

TEST_F(RobustnessTest, MutatedCompressedPayloads) {
  std::mt19937 rng(4242);
  const std::string table = ResCodeTable({{7, std::string(2000, 'z') + "end"}});
  ServerConfigMgr::nMaxDecodedSize = 1 << 20;
  for (int st : {0, 1}) {
    const std::string enc = Encode(table, st);
    for (int i = 0; i < 1500; ++i) {
      try {
        std::string out = ServerConfigMgr::DecodePayload(Mutate(enc, rng), st);
        ASSERT_LE(out.size(), ServerConfigMgr::nMaxDecodedSize);
      } catch (const ConfDecodeError&) {
      }
    }
  }
}

// Bytes flipped inside the texts of a delivered table leave its structure whole: the table must
// be applied every time, with every row, valid UTF-8 texts, and what the library itself
// accepts read exactly as the library reads it.
TEST_F(RobustnessTest, FlippedBytesInsideTableTexts) {
  std::mt19937 rng(31337);
  const std::string table = ResCodeTable({{1, std::string(40, '~')}, {2, "~~~~~~~~"}, {3, std::string(300, '~')}});
  std::vector<size_t> texts;  // no other byte of the table is '~'
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == '~') texts.push_back(i);
  int refused = 0;  // by the library alone
  for (int st : {0, 1, 2}) {
    for (int i = 0; i < 300; ++i) {
      std::string t = table;
      const int flips = 1 + static_cast<int>(rng() % 6);
      for (int e = 0; e < flips; ++e) t[texts[rng() % texts.size()]] = static_cast<char>(rng());
      std::filesystem::remove(CacheFile(999));
      ServerConfigMgr::mapMD5.clear();
      ResCodeConf::Instance().mConf.reset();
      ServerConfigMgr::ApplyDelivered(Record(999, t, "v", st));
      ASSERT_EQ(ServerConfigMgr::mapMD5.count(999), 1u) << "iteration " << i;
      const auto& got = ResCodeConf::Instance().mConf;
      ASSERT_TRUE(got);
      ASSERT_EQ(got->item_size(), 3);
      for (int r = 0; r < 3; ++r) ASSERT_EQ(got->item(r).code(), r + 1);
      Config::ResCode strict;
      ASSERT_TRUE(strict.ParseFromString(got->SerializeAsString())) << "a text is still not UTF-8";
      Config::ResCode library;
      if (library.ParseFromString(t)) {
        ASSERT_EQ(library.SerializeAsString(), got->SerializeAsString());
      } else {
        ++refused;
      }
    }
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
