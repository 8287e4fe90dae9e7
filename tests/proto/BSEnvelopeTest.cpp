// The battle envelope's wire form: field numbers and types as the other clients and the
// battle-sync server write them, defaults left out, undeclared fields skipped, and no crash
// or garbage from damaged envelopes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Msg/BS.pb.h"
#include "support/Mutate.h"

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(char(c));
  return s;
}

Msg::BS::Req TwoEvents() {
  Msg::BS::Req req;
  req.set_peer(300);
  req.set_frame(62);
  auto* a = req.add_content();
  a->set_ev(7);
  a->set_buf("ab");
  auto* b = req.add_content();
  b->set_ev(1);
  return req;
}

TEST(BSEnvelopeTest, RequestWireFormIsFieldByField) {
  // peer 1 varint, frame 2 varint, content 3 length-delimited events of ev 1 varint and buf 2 bytes;
  // the second event's empty buf is not written.
  const std::string want = Bytes({0x08, 0xAC, 0x02, 0x10, 62, 0x1A, 6, 0x08, 7, 0x12, 2, 'a', 'b', 0x1A, 2, 0x08, 1});
  EXPECT_EQ(TwoEvents().SerializeAsString(), want);

  Msg::BS::Req back;
  ASSERT_TRUE(back.ParseFromString(want));
  EXPECT_EQ(back.peer(), 300);
  EXPECT_EQ(back.frame(), 62);
  ASSERT_EQ(back.content_size(), 2);
  EXPECT_EQ(back.content(0).ev(), 7);
  EXPECT_EQ(back.content(0).buf(), "ab");
  EXPECT_EQ(back.content(1).ev(), 1);
  EXPECT_EQ(back.content(1).buf(), "");
}

TEST(BSEnvelopeTest, DefaultsAreNotWrittenAndAnEmptyBatchStillCarriesItsFrame) {
  struct Case {
    const char* what;
    Msg::BS::Req req;
    std::string wire;
  };
  Msg::BS::Req empty;
  Msg::BS::Req frameOnly;
  frameOnly.set_frame(100);
  Msg::BS::Req negative;
  negative.set_peer(-1);
  const Case cases[] = {
      {"nothing set", empty, ""},
      {"empty content, frame 100", frameOnly, Bytes({0x10, 100})},
      {"negative peer as ten varint bytes", negative,
       Bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.req.SerializeAsString(), c.wire) << c.what;
    Msg::BS::Req back;
    ASSERT_TRUE(back.ParseFromString(c.wire)) << c.what;
    EXPECT_EQ(back.frame(), c.req.frame()) << c.what;
    EXPECT_EQ(back.peer(), c.req.peer()) << c.what;
    EXPECT_EQ(back.content_size(), 0) << c.what;
  }
}

TEST(BSEnvelopeTest, ResponseKeepsItsOwnNumbering) {
  Msg::BS::Res res;
  res.set_code(5);
  res.set_peer(2);
  res.set_frame(3);
  res.add_content()->set_ev(9);
  EXPECT_EQ(res.SerializeAsString(), Bytes({0x08, 5, 0x10, 2, 0x18, 3, 0x22, 2, 0x08, 9}));
}

TEST(BSEnvelopeTest, UndeclaredFieldsAreSkippedWhenDiscarded) {
  // A field 9 varint and a field 5 inside an event, around the declared ones.
  const std::string wire = Bytes({0x48, 1, 0x10, 4, 0x1A, 4, 0x28, 3, 0x08, 2});
  Msg::BS::Req req;
  ASSERT_TRUE(req.ParseFromString(wire));
  req.DiscardUnknownFields();
  EXPECT_EQ(req.frame(), 4);
  ASSERT_EQ(req.content_size(), 1);
  EXPECT_EQ(req.content(0).ev(), 2);
  EXPECT_EQ(req.SerializeAsString(), Bytes({0x10, 4, 0x1A, 2, 0x08, 2}));
}

// Damaged envelopes either fail to parse or give an envelope that writes itself back into
// bytes that parse to the same envelope; events never appear from nowhere.
TEST(BSEnvelopeTest, DamagedEnvelopesParseConsistentlyOrFail) {
  std::mt19937 rng(20261227);
  const std::string valid = TwoEvents().SerializeAsString();
  int parsed = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string bad = testsupport::Mutate(valid, rng);
    Msg::BS::Req req;
    if (!req.ParseFromString(bad)) continue;
    ++parsed;
    req.DiscardUnknownFields();
    EXPECT_LE(size_t(req.content_size()), bad.size() / 2) << i;
    Msg::BS::Req again;
    ASSERT_TRUE(again.ParseFromString(req.SerializeAsString())) << i;
    EXPECT_EQ(again.SerializeAsString(), req.SerializeAsString()) << i;
  }
  EXPECT_GT(parsed, 0);
}

}  // namespace
