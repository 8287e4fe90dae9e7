// Wire forms of the item messages and tables: golden bytes of what the client writes and
// what a parse keeps.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemFuse.pb.h"
#include "Cfg/ItemInit.pb.h"
#include "Cfg/ItemMall.pb.h"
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

// The shop catalogue and the initial-item rows by field number and type, as the server writes
// them: every declared field read back from its tag.
TEST(ItemSchema, ShopAndInitialItemRowsByFieldNumber) {
  struct Field {
    const char* name;
    int number;
    google::protobuf::FieldDescriptor::Type type;
  };
  using FD = google::protobuf::FieldDescriptor;
  const std::vector<Field> mall = {
      {"mall", 1, FD::TYPE_INT32},           {"group", 2, FD::TYPE_INT32},         {"cate", 3, FD::TYPE_INT32},
      {"refresh", 4, FD::TYPE_BOOL},         {"pos", 10, FD::TYPE_INT32},          {"idx", 11, FD::TYPE_INT32},
      {"name", 12, FD::TYPE_STRING},         {"idx_a", 13, FD::TYPE_INT32},        {"price_a", 14, FD::TYPE_INT32},
      {"idx_b", 15, FD::TYPE_INT32},         {"price_b", 16, FD::TYPE_INT32},      {"num", 17, FD::TYPE_INT32},
      {"isnew", 20, FD::TYPE_BOOL},          {"discount", 21, FD::TYPE_INT32},     {"recommend", 22, FD::TYPE_BOOL},
      {"limit_type", 23, FD::TYPE_INT32},    {"limit", 24, FD::TYPE_INT32},        {"limit_lvl_low", 30, FD::TYPE_INT32},
      {"limit_lvl_up", 31, FD::TYPE_INT32},  {"limit_vip", 32, FD::TYPE_INT32},    {"limit_rank_top", 40, FD::TYPE_INT32},
      {"limit_rank_cur", 41, FD::TYPE_INT32}, {"limit_charge", 42, FD::TYPE_INT32},
  };
  const std::vector<Field> init = {{"id", 1, FD::TYPE_INT32},  {"brief", 2, FD::TYPE_STRING}, {"cls", 3, FD::TYPE_INT32},
                                   {"lvl", 4, FD::TYPE_INT32}, {"idx", 5, FD::TYPE_INT32},    {"field", 6, FD::TYPE_INT32},
                                   {"num", 7, FD::TYPE_INT32}};
  for (auto [d, fields] : {std::pair{Config::ItemMall::Item::descriptor(), &mall},
                           std::pair{Config::ItemInit::Item::descriptor(), &init}}) {
    SCOPED_TRACE(d->full_name());
    EXPECT_EQ(d->field_count(), int(fields->size()));
    for (const Field& f : *fields) {
      const FD* fd = d->FindFieldByNumber(f.number);
      ASSERT_NE(fd, nullptr) << f.name;
      EXPECT_EQ(fd->name(), f.name);
      EXPECT_EQ(fd->type(), f.type) << f.name;
    }
  }
  // Shop row: pos 31, price_b 7, limit_lvl_low 20 as the server writes them.
  Config::ItemMall t;
  ASSERT_TRUE(RecordParser::ParseFrom(t, Bytes({0x0A, 0x08, 0x50, 0x1F, 0x80, 0x01, 0x07, 0xF0, 0x01, 0x14})));
  ASSERT_EQ(t.item_size(), 1);
  EXPECT_EQ(t.item(0).pos(), 31);
  EXPECT_EQ(t.item(0).price_b(), 7);
  EXPECT_EQ(t.item(0).limit_lvl_low(), 20);
}

// The fusion row: a head, a cost pair and five groups of four; no field takes 18 or 19, so
// group d starts at 20 and group e at 24.
TEST(ItemSchema, FusionRowsByFieldNumber) {
  using FD = google::protobuf::FieldDescriptor;
  std::vector<std::pair<std::string, int>> fields = {{"idx", 1},      {"level", 2},    {"star", 3},
                                                     {"cost_idx", 4}, {"cost_num", 5}};
  for (auto [g, first] : {std::pair{'a', 6}, {'b', 10}, {'c', 14}, {'d', 20}, {'e', 24}}) {
    const std::string l(1, g);
    fields.insert(fields.end(), {{"rate_" + l, first}, {"idx_" + l, first + 1}, {"num_" + l + "1", first + 2},
                                 {"num_" + l + "2", first + 3}});
  }
  const google::protobuf::Descriptor* d = Config::ItemFuse::Item::descriptor();
  EXPECT_EQ(d->field_count(), int(fields.size()));
  for (const auto& [name, number] : fields) {
    const FD* fd = d->FindFieldByNumber(number);
    ASSERT_NE(fd, nullptr) << name;
    EXPECT_EQ(fd->name(), name);
    EXPECT_EQ(fd->type(), FD::TYPE_INT32) << name;
  }
  // idx 7, then fields 18 = 1, 19 = 2, 23 = 3, 24 = 4 and 27 = 5 as the server writes them.
  Config::ItemFuse t;
  ASSERT_TRUE(RecordParser::ParseFrom(
      t, Bytes({0x0A, 0x11, 0x08, 0x07, 0x90, 0x01, 0x01, 0x98, 0x01, 0x02, 0xB8, 0x01, 0x03, 0xC0, 0x01, 0x04, 0xD8,
                0x01, 0x05})));
  ASSERT_EQ(t.item_size(), 1);
  const Config::ItemFuse::Item& row = t.item(0);
  EXPECT_EQ(row.idx(), 7);
  EXPECT_EQ(row.rate_d(), 0);
  EXPECT_EQ(row.num_d2(), 3);
  EXPECT_EQ(row.rate_e(), 4);
  EXPECT_EQ(row.num_e2(), 5);
  EXPECT_EQ(row.SerializeAsString(), Bytes({0x08, 0x07, 0xB8, 0x01, 0x03, 0xC0, 0x01, 0x04, 0xD8, 0x01, 0x05}))
      << "fields 18 and 19 are dropped";
}

}  // namespace
