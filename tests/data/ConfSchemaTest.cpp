#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>
#include <string>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include "Cfg/ItemCard.pb.h"
#include "Cfg/ItemCardFixed.pb.h"
#include "Cfg/StatBase.pb.h"
#include "core/def/RecordParser.h"
#include "Msg/GetClientConfig.pb.h"
#include "Msg/GetConfig.pb.h"
#include "Msg/LoadConfig.pb.h"

namespace {

namespace gp = google::protobuf;

TEST(GetConfigMessages, WireForms) {
  struct Case {
    int type;
    const char* md5;
    std::string want;
  };
  for (const Case& c : {Case{410, "", std::string("\x10\x9A\x03", 3)}, Case{700, "", std::string("\x10\xBC\x05", 3)},
                        Case{999, "abc", std::string("\x10\xE7\x07\x1A\x03" "abc", 8)}}) {
    Msg::GetConfig::Req r;
    r.set_type(c.type);
    r.set_md5(c.md5);
    EXPECT_EQ(r.SerializeAsString(), c.want) << c.type;
  }
  Msg::GetConfig::Res cat;
  cat.set_list(true);
  auto* rec = cat.add_data();
  rec->set_type(999);
  rec->set_md5("abc");
  EXPECT_EQ(cat.SerializeAsString(), std::string("\x18\x01\x3A\x08\x08\xE7\x07\x1A\x03" "abc", 12));

  // Numbers 4 and 6 of the response are undeclared and dropped.
  Msg::GetConfig::Res back;
  ASSERT_TRUE(RecordParser::ParseFrom(back, cat.SerializeAsString() + std::string("\x20\x05\x30\x06", 4)));
  EXPECT_EQ(back.SerializeAsString(), cat.SerializeAsString());
  EXPECT_EQ(Msg::ConfigNode::descriptor()->full_name(), "Msg.ConfigNode");
  EXPECT_EQ(Msg::GetClientConfig::Config::descriptor()->FindFieldByName("type")->type(), gp::FieldDescriptor::TYPE_STRING);
}

// Every table schema under proto/Cfg keeps the family's form: one top-level message named
// like its file in package Config, with one nested row message of singular scalars and the
// one field `repeated Item item = 1`; no imports and no options.
TEST(ConfigFamily, EveryTableSchemaKeepsTheRowTableForm) {
  const std::set<std::string> singleRecords = {"AppSetup", "BotSetup"};
  const std::set<gp::FieldDescriptor::Type> scalars = {gp::FieldDescriptor::TYPE_INT32, gp::FieldDescriptor::TYPE_INT64,
                                                        gp::FieldDescriptor::TYPE_FLOAT, gp::FieldDescriptor::TYPE_BOOL,
                                                        gp::FieldDescriptor::TYPE_STRING};
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(CLIENT_SOURCE_DIR) + "/proto/Cfg")) {
    if (entry.path().extension() != ".proto") continue;
    const std::string name = entry.path().stem().string();
    if (singleRecords.count(name)) continue;
    SCOPED_TRACE(name);
    const gp::FileDescriptor* f = gp::DescriptorPool::generated_pool()->FindFileByName("Cfg/" + name + ".proto");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->package(), "Config");
    EXPECT_EQ(f->dependency_count(), 0);
    EXPECT_EQ(f->options().ByteSizeLong(), 0u);
    ASSERT_EQ(f->message_type_count(), 1);
    const gp::Descriptor* t = f->message_type(0);
    EXPECT_EQ(t->name(), name);
    ASSERT_EQ(t->nested_type_count(), 1);
    const gp::Descriptor* row = t->nested_type(0);
    EXPECT_EQ(row->name(), "Item");
    ASSERT_EQ(t->field_count(), 1);
    EXPECT_EQ(t->field(0)->name(), "item");
    EXPECT_EQ(t->field(0)->number(), 1);
    EXPECT_TRUE(t->field(0)->is_repeated());
    EXPECT_EQ(t->field(0)->message_type(), row);
    EXPECT_EQ(row->nested_type_count() + row->enum_type_count() + row->oneof_decl_count(), 0);
    int last = 0;
    std::vector<int> numbers;
    for (int i = 0; i < row->field_count(); ++i) {
      const gp::FieldDescriptor* fd = row->field(i);
      EXPECT_FALSE(fd->is_repeated()) << fd->name();
      EXPECT_TRUE(scalars.count(fd->type())) << fd->name();
      numbers.push_back(fd->number());
      if (name != "ItemRandAttr" && name != "RoleClass") {
        EXPECT_GT(fd->number(), last) << fd->name();
      }
      last = fd->number();
    }
    // The two tables that declare a field out of number order: ItemRandAttr's type (20) right
    // after field (4), RoleClass's lvl (20) right after name (2).
    if (name == "ItemRandAttr") {
      EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 20, 5, 6, 7, 8, 9}));
    }
    if (name == "RoleClass") {
      EXPECT_EQ(numbers, (std::vector<int>{1, 2, 20, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    }
    ++checked;
  }
  EXPECT_GE(checked, 6);
}

// The two card schemas share names, not numbers: a drawn card read as a fixed one takes its
// weight (10) for its type and drops its type (11); any rows read as StatBase carry nothing.
TEST(ConfigFamily, CardRowsReadWithTheOtherCardSchemaMoveWeightIntoType) {
  Config::ItemCard card;
  auto* r = card.add_item();
  r->set_id(3);
  r->set_brief("draw");
  r->set_idx(401001);
  r->set_weight(70);
  r->set_type(2);
  Config::ItemCardFixed fixed;
  ASSERT_TRUE(RecordParser::ParseFrom(fixed, card.SerializeAsString()));
  ASSERT_EQ(fixed.item_size(), 1);
  EXPECT_EQ(fixed.item(0).id(), 3);
  EXPECT_EQ(fixed.item(0).brief(), "draw");
  EXPECT_EQ(fixed.item(0).idx(), 401001);
  EXPECT_EQ(fixed.item(0).type(), 70);
  EXPECT_EQ(fixed.item(0).evt(), 0);
  Config::StatBase stat;
  ASSERT_TRUE(RecordParser::ParseFrom(stat, card.SerializeAsString()));
  EXPECT_EQ(stat.item_size(), 1);
  EXPECT_EQ(stat.item(0).ByteSizeLong(), 0u);
}

}  // namespace
