// The shape of the Def schema files as compiled: records per file in order, imports, and the
// family-wide rules on field kinds and containers. One table over all files.
#include "Def/App.pb.h"
#include "Def/Boundary.pb.h"
#include "Def/Buddy.pb.h"
#include "Def/Command.pb.h"
#include "Def/Common.pb.h"
#include "Def/Coordinates.pb.h"
#include "Def/Counter.pb.h"
#include "Def/Event.pb.h"
#include "Def/Guild.pb.h"
#include "Def/GuildRole.pb.h"
#include "Def/Item.pb.h"
#include "Def/ItemGroup.pb.h"
#include "Def/LastUser.pb.h"
#include "Def/Level.pb.h"
#include "Def/Mail.pb.h"
#include "Def/NameList.pb.h"
#include "Def/Order.pb.h"
#include "Def/Quest.pb.h"
#include "Def/Rank.pb.h"
#include "Def/Rival.pb.h"
#include "Def/Role.pb.h"
#include "Def/RoleAttr.pb.h"
#include "Def/RoleTip.pb.h"
#include "Def/Table.pb.h"
#include "Def/Team.pb.h"
#include "Def/User.pb.h"
#include "Def/UserTip.pb.h"
#include "Def/Variable.pb.h"
#include "core/def/DefRecord.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// Checks the compiled Protocol Buffers descriptors of the Def schemas against a hand-written
// table, so that a change to a schema shows up as a failing test. Each row pairs a live file
// descriptor with the name, top-level records and direct imports expected of it. One test compares
// the rows themselves. The others, apart from the field-order test, which names its two records
// directly, flatten the files into a list of records and apply the same rules to each. The last
// test goes beyond descriptors and creates real messages through the generated factory.
struct SchemaFile {
  const FileDescriptor* file;  // taken from a generated class so its object file is linked
  // Path as the schema compiler saw it, relative to its import root. It also labels failures and
  // picks out the one file that may declare enumerations.
  std::string name;
  // Top-level records only, in declaration order. ItemGroup's nested Element is therefore absent
  // from its row.
  std::vector<std::string> records;
  // Direct imports only, in the order the schema states them. Buddy lists RoleTip because it
  // imports that file itself, not because Rank does.
  std::vector<std::string> imports;
};

const std::vector<SchemaFile>& Files() {
  // Built on the first call and then shared by the tests. A new schema file needs a row here and a
  // higher file count in the first test, plus a higher container count if it brings containers.
  static const std::vector<SchemaFile> files = {
      {Def::App::descriptor()->file(), "Def/App.proto", {"App", "AppContainer"}, {}},
      {Def::Boundary::descriptor()->file(), "Def/Boundary.proto", {"Boundary"}, {"Def/Coordinates.proto"}},
      {Def::Buddy::descriptor()->file(), "Def/Buddy.proto", {"Buddy", "BuddyContainer"},
       {"Def/Rank.proto", "Def/RoleTip.proto"}},
      {Def::Command::descriptor()->file(), "Def/Command.proto", {"Command", "CommandContainer"}, {}},
      {Def::Common::descriptor()->file(), "Def/Common.proto", {"Common"}, {}},
      {Def::Coordinates::descriptor()->file(), "Def/Coordinates.proto", {"Coordinates"}, {}},
      {Def::Counter::descriptor()->file(), "Def/Counter.proto", {"Counter", "CounterContainer"}, {}},
      {Def::Event::descriptor()->file(), "Def/Event.proto", {"Event", "EventContainer"}, {"Def/RoleTip.proto"}},
      {Def::Guild::descriptor()->file(), "Def/Guild.proto", {"Member", "Guild", "GuildContainer"},
       {"Def/Counter.proto", "Def/RoleTip.proto"}},
      {Def::GuildRole::descriptor()->file(), "Def/GuildRole.proto", {"GuildRole", "GuildRoleContainer"}, {}},
      {Def::Item::descriptor()->file(), "Def/Item.proto",
       {"ItemAttr", "ItemAttrContainer", "ItemCost", "ItemCostContainer", "ItemDimension", "Item",
        "ItemContainer"},
       {"Def/RoleAttr.proto"}},
      {Def::ItemGroup::descriptor()->file(), "Def/ItemGroup.proto", {"ItemGroup", "ItemGroupContainer"}, {}},
      {Def::LastUser::descriptor()->file(), "Def/LastUser.proto", {"LastUser", "LastUserContainer"}, {}},
      {Def::Level::descriptor()->file(), "Def/Level.proto", {"Level", "LevelContainer"}, {}},
      {Def::Mail::descriptor()->file(), "Def/Mail.proto", {"Mail", "MailContainer"}, {"Def/ItemGroup.proto"}},
      {Def::NameList::descriptor()->file(), "Def/NameList.proto", {"NameList", "NameListContainer"}, {}},
      {Def::Order::descriptor()->file(), "Def/Order.proto", {"Order", "OrderContainer"}, {}},
      {Def::Quest::descriptor()->file(), "Def/Quest.proto", {"Quest", "QuestContainer"}, {}},
      {Def::Rank::descriptor()->file(), "Def/Rank.proto", {"Rank", "RankContainer"}, {"Def/RoleTip.proto"}},
      {Def::Rival::descriptor()->file(), "Def/Rival.proto", {"Rival"}, {"Def/Role.proto"}},
      {Def::Role::descriptor()->file(), "Def/Role.proto", {"Role", "RoleContainer"},
       {"Def/Coordinates.proto", "Def/Counter.proto", "Def/Item.proto", "Def/Quest.proto",
        "Def/RoleAttr.proto"}},
      {Def::RoleAttr::descriptor()->file(), "Def/RoleAttr.proto", {"RoleAttr"}, {}},
      {Def::RoleTip::descriptor()->file(), "Def/RoleTip.proto", {"RoleTip"}, {}},
      {Def::Table::descriptor()->file(), "Def/Table.proto", {"Table", "TableContainer"}, {}},
      {Def::Team::descriptor()->file(), "Def/Team.proto", {"Team", "TeamContainer"}, {"Def/RoleTip.proto"}},
      {Def::User::descriptor()->file(), "Def/User.proto", {"User", "UserContainer"}, {}},
      {Def::UserTip::descriptor()->file(), "Def/UserTip.proto", {"UserTip"}, {}},
      {Def::Variable::descriptor()->file(), "Def/Variable.proto", {"Variable", "VariableContainer"}, {}},
  };
  return files;
}

// Every record of the family, nested ones included.
std::vector<const Descriptor*> AllRecords() {
  std::vector<const Descriptor*> out;
  // Work list used as a stack, which avoids recursion. Records come out from the last file to the
  // first, so callers must not rely on schema order.
  std::vector<const Descriptor*> todo;
  for (const auto& f : Files())
    for (int i = 0; i < f.file->message_type_count(); ++i) todo.push_back(f.file->message_type(i));
  while (!todo.empty()) {
    const Descriptor* d = todo.back();
    todo.pop_back();
    out.push_back(d);
    // Pushing the children of each popped record reaches nesting of any depth. Entry types that
    // the schema compiler generates for map fields would turn up here too.
    for (int i = 0; i < d->nested_type_count(); ++i) todo.push_back(d->nested_type(i));
  }
  return out;
}

TEST(DefSchema, FilesHoldTheirRecordsInOrderWithTheirImports) {
  // Comparing rows cannot reveal a lost row, so the size is pinned first.
  ASSERT_EQ(Files().size(), 28u);
  for (const auto& f : Files()) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.file->name(), f.name);
    EXPECT_EQ(f.file->package(), "Def");
    // The defaults test further down leans on this: a plain proto3 scalar at its default value is
    // left out of the encoding.
    EXPECT_EQ(f.file->syntax(), FileDescriptor::SYNTAX_PROTO3);
    EXPECT_EQ(f.file->options().ByteSizeLong(), 0u) << "no file options";
    std::vector<std::string> records;
    // message_type(i) follows declaration order, so swapping two records in a schema fails the
    // comparison even though the set of names is unchanged.
    for (int i = 0; i < f.file->message_type_count(); ++i) records.push_back(f.file->message_type(i)->name());
    EXPECT_EQ(records, f.records);
    std::vector<std::string> imports;
    for (int i = 0; i < f.file->dependency_count(); ++i) imports.push_back(f.file->dependency(i)->name());
    EXPECT_EQ(imports, f.imports);
    // Only the shared enumerations file declares enumerations.
    EXPECT_EQ(f.file->enum_type_count(), f.name == "Def/Common.proto" ? 60 : 0);
  }
}

TEST(DefSchema, FieldsAreScalarsOrRecordsWithoutOneofsMapsOrRepeatedScalars) {
  for (const Descriptor* d : AllRecords()) {
    SCOPED_TRACE(d->full_name());
    // A proto3 field marked optional also counts here, because it gets a synthetic oneof of its
    // own.
    EXPECT_EQ(d->oneof_decl_count(), 0);
    // The per-file count covers top-level enumerations only; this one catches those declared
    // inside a record.
    EXPECT_EQ(d->enum_type_count(), 0);
    EXPECT_EQ(d->options().ByteSizeLong(), 0u);
    for (int i = 0; i < d->field_count(); ++i) {
      const FieldDescriptor* fd = d->field(i);
      SCOPED_TRACE(fd->name());
      EXPECT_NE(fd->type(), FieldDescriptor::TYPE_ENUM) << "enumeration values travel as int32";
      EXPECT_FALSE(fd->is_map());
      if (fd->is_repeated()) {
        EXPECT_EQ(fd->type(), FieldDescriptor::TYPE_MESSAGE);
      }
      switch (fd->type()) {
        case FieldDescriptor::TYPE_INT32: case FieldDescriptor::TYPE_INT64: case FieldDescriptor::TYPE_BOOL:
        case FieldDescriptor::TYPE_FLOAT: case FieldDescriptor::TYPE_STRING: case FieldDescriptor::TYPE_BYTES:
          break;
        case FieldDescriptor::TYPE_MESSAGE:
          // Rules out records borrowed from other packages, such as the library's own Timestamp.
          EXPECT_EQ(fd->message_type()->file()->package(), "Def");
          break;
        // Unsigned, double, fixed-width and zigzag kinds end up here. So does an enumeration
        // field, which is then reported twice.
        default:
          ADD_FAILURE() << "field kind outside the family's set";
      }
    }
  }
}

TEST(DefSchema, ContainersListTheirRecordOnly) {
  const std::string suffix = "Container";
  int containers = 0;
  for (const Descriptor* d : AllRecords()) {
    const std::string& name = d->name();
    // The size test comes first because the subtraction is unsigned and would wrap for a short
    // name. A record called just "Container" is skipped as well, since it would leave no item
    // name.
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    ++containers;
    SCOPED_TRACE(name);
    const FieldDescriptor* item = d->FindFieldByNumber(1);
    // Fatal, because the lines below dereference the field.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name(), "item");
    EXPECT_TRUE(item->is_repeated());
    // Also fatal: message_type() is null for a field that is not a record.
    ASSERT_EQ(item->type(), FieldDescriptor::TYPE_MESSAGE);
    // "ItemAttrContainer" has 17 characters and the suffix 9, so the first 8 remain: "ItemAttr".
    EXPECT_EQ(item->message_type()->name(), name.substr(0, name.size() - suffix.size()));
    EXPECT_EQ(item->message_type()->file(), d->file());
    // The item attributes are a record of their own with six more fields.
    EXPECT_EQ(d->field_count(), name == "ItemAttrContainer" ? 7 : 1);
  }
  // Guards against the name filter silently matching too little. 21 of the 28 files hold
  // containers, and Item.proto holds three, which gives 23.
  EXPECT_EQ(containers, 23);
}

TEST(DefSchema, ElementIsTheOnlyNestedRecord) {
  std::vector<std::string> nested;
  for (const Descriptor* d : AllRecords())
    if (d->containing_type()) nested.push_back(d->full_name());
  // containing_type() is null for top-level records, so only nested ones were collected. Equality
  // also fails if Element disappears.
  EXPECT_EQ(nested, std::vector<std::string>{"Def.ItemGroup.Element"});
  EXPECT_EQ(Def::ItemGroup::descriptor()->nested_type(0), Def::ItemGroup::Element::descriptor());
}

// Equality, hashing, copying and merging follow declaration order; two records differ from
// number order on purpose.
TEST(DefSchema, OutOfOrderDeclarationsAreKept) {
  struct Case {
    const Descriptor* d;
    std::vector<std::pair<std::string, int>> fields;
  };
  const Case cases[] = {
      {Def::Level::descriptor(),
       {{"id", 10}, {"scene", 1}, {"role", 2}, {"star", 3}, {"passedtime", 4}, {"stamp", 5}, {"stamp_s", 6}, {"times", 7}}},
      {Def::Quest::descriptor(),
       {{"id", 1}, {"idx", 2}, {"type", 3}, {"role", 4}, {"arg", 5}, {"prog_s", 10}, {"prog_c", 11},
        {"status", 6}, {"stamp", 7}, {"stamp_s", 8}, {"deleted", 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d->full_name());
    std::vector<std::pair<std::string, int>> got;
    // field(i) counts by declaration while number() is the wire number. Level's field(0) is "id"
    // with number 10, which number order would put last. Comparing whole lists also catches added
    // or removed fields.
    for (int i = 0; i < c.d->field_count(); ++i) got.emplace_back(c.d->field(i)->name(), c.d->field(i)->number());
    EXPECT_EQ(got, c.fields);
  }
}

// A record at its defaults writes nothing, and nothing parses back to defaults.
TEST(DefSchema, EveryRecordAtDefaultsEncodesToNothing) {
  for (const Descriptor* d : AllRecords()) {
    SCOPED_TRACE(d->full_name());
    // The factory keeps ownership of the prototype; the messages made from it with New() belong to
    // the caller, hence the unique_ptr.
    const google::protobuf::Message* proto =
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(d);
    ASSERT_NE(proto, nullptr);
    std::unique_ptr<google::protobuf::Message> rec(proto->New());
    EXPECT_EQ(rec->ByteSizeLong(), 0u);
    EXPECT_EQ(Def::ToByteArray(*rec), "");
    EXPECT_EQ(Def::ToString(*rec), "{}");
    std::unique_ptr<google::protobuf::Message> parsed(proto->New());
    // Empty input is a valid encoding of a record with no fields set, so the parsed copy must
    // equal the untouched one.
    Def::MergeFrom(*parsed, "");
    EXPECT_TRUE(Def::Equals(*parsed, *rec));
  }
}

}  // namespace
