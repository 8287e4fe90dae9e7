// Wire forms of the item messages and tables: golden bytes of what the client writes and
// what a parse keeps.
#include <gtest/gtest.h>

#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Msg/OperItems.pb.h"
#include "core/def/RecordParser.h"

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(char(c));
  return s;
}

TEST(ItemSchema, OperItemsRequestWithOnlyTheOperation) {
  Msg::OperItems::Req req;
  req.set_oper(200231);
  EXPECT_EQ(req.SerializeAsString(), Bytes({0x18, 0xA7, 0x9C, 0x0C}));
}

TEST(ItemSchema, TableRows) {
  // An all-default row is kept as a row.
  Config::ItemAttr t;
  ASSERT_TRUE(RecordParser::ParseFrom(t, Bytes({0x0A, 0x00})));
  ASSERT_EQ(t.item_size(), 1);
  EXPECT_EQ(t.item(0).atk(), 0);
  // -1 travels as ten bytes and reads back.
  Config::ItemAttr::Item row;
  row.set_atk(-1);
  const std::string w = row.SerializeAsString();
  EXPECT_EQ(w.size(), 11u);
  EXPECT_EQ(uint8_t(w[0]), 0x58);
  Config::ItemAttr::Item back;
  ASSERT_TRUE(RecordParser::ParseFrom(back, w));
  EXPECT_EQ(back.atk(), -1);
  // An undeclared field 99 is dropped: writing the row again leaves it out.
  Config::ItemBase::Item base;
  ASSERT_TRUE(RecordParser::ParseFrom(base, Bytes({0x08, 0x05, 0x98, 0x06, 0x07})));
  EXPECT_EQ(base.idx(), 5);
  EXPECT_EQ(base.SerializeAsString(), Bytes({0x08, 0x05}));
}

TEST(ItemSchema, OperationTypesPackedAndUnpacked) {
  Msg::OperItems::Res packed, unpacked;
  ASSERT_TRUE(RecordParser::ParseFrom(packed, Bytes({0x32, 0x02, 0x01, 0x02})));
  ASSERT_TRUE(RecordParser::ParseFrom(unpacked, Bytes({0x30, 0x01, 0x30, 0x02})));
  EXPECT_EQ(packed.types_size(), 2);
  EXPECT_EQ(unpacked.types_size(), 2);
  EXPECT_EQ(unpacked.types(1), 2);
}

}  // namespace
