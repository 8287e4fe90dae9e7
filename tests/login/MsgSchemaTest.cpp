// Wire forms of the message family: every schema's layout, the pairs the client sends and
// handles, and the server-side role and list messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <google/protobuf/descriptor.h>

#include "support/Hex.h"
#include "core/def/RecordParser.h"
#include "Msg/AddNameList.pb.h"
#include "Msg/ChangeSection.pb.h"
#include "Msg/CreateRole.pb.h"
#include "Msg/DeleteRole.pb.h"
#include "Msg/Echo.pb.h"
#include "Msg/GameMaster.pb.h"
#include "Msg/GenerateNPCs.pb.h"
#include "Msg/GetCandidates.pb.h"
#include "Msg/GetCurrentRole.pb.h"
#include "Msg/GetServers.pb.h"
#include "Msg/GetToken.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/Init.pb.h"
#include "Msg/LoadUser.pb.h"
#include "Msg/LogEvent.pb.h"
#include "Msg/Login.pb.h"
#include "Msg/Logout.pb.h"
#include "Msg/ReLogin.pb.h"
#include "Msg/SetCurrentRole.pb.h"
#include "Msg/SetServer.pb.h"
#include "Msg/SyncTime.pb.h"
#include "Msg/UseCDKey.pb.h"
#include "Msg/KillRole.pb.h"
#include "Msg/LoadNameList.pb.h"
#include "Msg/LoadRole.pb.h"
#include "Msg/LoadSysMails.pb.h"
#include "Msg/SavePlayer.pb.h"
#include "Msg/SyncUser.pb.h"
#include "Msg/UnloadRole.pb.h"

namespace {

using testsupport::Hex;

// Each row pins a message's whole byte string, so a changed field number, wire type or order shows
// up. A tag byte is field number * 8 + wire type, with 0 for a varint and 2 for text or a nested
// message: 0x10 is field 2 as a varint, 0x1A is field 3 with a length after it.
TEST(MsgSchemaTest, SerialisedForms) {
  Msg::LoadRole::Req lr;
  // 300 does not fit the seven payload bits of one varint byte: the low seven bits are 0x2C, sent
  // as AC with the continuation bit, then 300 >> 7 = 2 follows as 02.
  lr.set_role(300);
  Msg::LoadRole::Res lres;
  // The same value sits in field 3 here (tag 18) but in field 2 of the request (tag 10).
  lres.set_role(300);
  Msg::UnloadRole::Req ur;
  ur.set_role(300);
  Msg::KillRole::Req kr;
  kr.set_targetid(1);
  kr.set_killerid(2);
  Msg::SavePlayer::Req sp;
  // Touching a submessage through its mutable accessor marks it present, so even with nothing in
  // it the tag and a zero length are written: 12 00.
  sp.mutable_role();
  sp.add_evt();
  Msg::SavePlayer::Req sp2;
  // A second message holds only lvl, so its tag 2A (field 5) is checked apart from role and evt.
  sp2.add_lvl();
  Msg::SyncUser::Res su;
  su.mutable_data();
  su.mutable_tip();
  Msg::AddNameList::Req an;
  // Nested bytes follow their length: 12 02 announces two bytes, and 08 05 inside them is id = 5
  // in field 1.
  an.mutable_namelist()->set_id(5);
  Msg::LoadNameList::Res ln;
  // Repeated records are written one by one in the order added, each with its own tag and length,
  // hence two 1A 02 groups.
  ln.add_namelist()->set_id(1);
  ln.add_namelist()->set_id(2);
  Msg::LoadSysMails::Res lm;
  lm.add_mail();
  Msg::ChangeSection::Req cs;
  cs.set_peer(7);
  Msg::ChangeSection::Res csr;
  csr.set_code(3);
  csr.set_peer(7);
  Msg::GenerateNPCs::Req gn;
  gn.set_peer(1);
  Msg::GenerateNPCs::Res gnr;
  gnr.set_code(1);
  gnr.set_peer(2);
  // The first record's expected bytes come from the record itself, so that row fixes their length
  // at two and their place, not the number of serial. The second record stays empty and must still
  // be written, as 1A 00, or the receiver would count one record too few.
  gnr.add_cfg()->set_serial(5);
  gnr.add_cfg();
  // The rows serialise when the array is built, so every message must be filled in above it; a
  // later setter would not reach the comparison. The hex side is upper case with single spaces,
  // the form Hex gives.
  struct Case {
    const char* what;
    std::string bytes, hex;
  } cases[] = {
      {"LoadRole.Req", lr.SerializeAsString(), "10 AC 02"},
      {"LoadRole.Res", lres.SerializeAsString(), "18 AC 02"},
      {"UnloadRole.Req", ur.SerializeAsString(), "10 AC 02"},
      {"KillRole.Req", kr.SerializeAsString(), "10 01 18 02"},
      {"SavePlayer.Req", sp.SerializeAsString(), "12 00 22 00"},
      {"SavePlayer.Req lvl", sp2.SerializeAsString(), "2A 00"},
      {"SyncUser.Res", su.SerializeAsString(), "1A 00 22 00"},
      {"AddNameList.Req", an.SerializeAsString(), "12 02 08 05"},
      {"LoadNameList.Res", ln.SerializeAsString(), "1A 02 08 01 1A 02 08 02"},
      {"LoadSysMails.Res", lm.SerializeAsString(), "1A 00"},
      {"ChangeSection.Req", cs.SerializeAsString(), "08 07"},
      {"ChangeSection.Res", csr.SerializeAsString(), "08 03 10 07"},
      {"GenerateNPCs.Req", gn.SerializeAsString(), "08 01"},
      {"GenerateNPCs.Res", gnr.SerializeAsString(), "08 01 10 02 1A 02 " + Hex(gnr.cfg(0).SerializeAsString()) + " 1A 00"},
      {"scope", Msg::SavePlayer().SerializeAsString(), ""},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the label tells which message
  // differs.
  for (const Case& c : cases) EXPECT_EQ(Hex(c.bytes), c.hex) << c.what;
}

// The requests the client sends and the answers it handles, every field set, byte for byte as
// the family's field tables number and type them.
TEST(MsgSchemaTest, TheClientsPairsOnTheWire) {
  // Numbers here stay below 128 and texts are one letter, so each value takes one byte and the
  // rows can be read by eye: user "u" in field 2 is 12 01 75.
  Msg::Login::Req login;
  login.set_peer(1);
  login.set_user("u");
  // device_type is field 3 and device is field 4. Both are text, so the different letters are what
  // would reveal a swap: 1A 01 74, then 22 01 64.
  login.set_device_type("t");
  login.set_device("d");
  login.set_json("j");
  Msg::Login::Res loginRes;
  loginRes.set_code(1);
  loginRes.set_peer(2);
  loginRes.set_user("u");
  loginRes.set_token("k");
  Msg::ReLogin::Req relogin;
  relogin.set_peer(1);
  relogin.set_user("u");
  relogin.set_token("k");
  relogin.mutable_data();
  relogin.set_role(5);
  Msg::ReLogin::Res reloginRes;
  reloginRes.set_code(1);
  reloginRes.set_peer(2);
  Msg::Logout::Res logout;
  logout.set_code(1);
  logout.set_peer(2);
  logout.set_role_id(3);
  Msg::Init::Res init;
  init.set_code(1);
  init.set_peer(2);
  Msg::GetToken::Res token;
  // This answer carries neither code nor peer; token itself is field 1. The same departure is
  // listed in OpeningExceptions, so a change to the schema touches both places.
  token.set_token(7);
  Msg::LoadUser::Res user;
  user.set_code(1);
  user.set_peer(2);
  user.mutable_user();
  // An empty single record and one empty repeated record look alike on the wire, so only the tags
  // 1A and 22 tell user from role.
  user.add_role();
  Msg::GetServers::Req servers;
  // The request opens with text instead of a peer number, so its first tag is 0A (field 1, wire
  // type 2) rather than 08.
  servers.set_cate("c");
  Msg::GetServers::Res serversRes;
  serversRes.set_code(1);
  serversRes.set_cate("c");
  serversRes.add_app();
  Msg::GetCandidates::Res candidates;
  candidates.set_code(1);
  candidates.set_peer(2);
  candidates.add_candidate();
  candidates.set_last(4);
  Msg::SetServer::Req setServer;
  setServer.set_peer(1);
  setServer.set_server(7);
  Msg::SetServer::Res setServerRes;
  setServerRes.set_code(1);
  setServerRes.set_peer(2);
  Msg::CreateRole::Req create;
  create.set_peer(1);
  create.set_user("u");
  create.set_name("n");
  // 101 is 0x65, still a single varint byte, so field 4 reads 20 65.
  create.set_cls(101);
  Msg::CreateRole::Res createRes;
  createRes.set_code(1);
  createRes.set_peer(2);
  createRes.mutable_role();
  Msg::DeleteRole::Req del;
  del.set_peer(1);
  del.set_id(9);
  Msg::DeleteRole::Res delRes;
  delRes.set_code(1);
  delRes.set_peer(2);
  delRes.set_id(9);
  Msg::SetCurrentRole::Req cur;
  cur.set_peer(1);
  cur.set_id(9);
  Msg::SetCurrentRole::Res curRes;
  curRes.set_code(1);
  curRes.set_peer(2);
  curRes.set_id(9);
  curRes.mutable_role();
  Msg::GetCurrentRole::Req getCur;
  getCur.set_peer(1);
  Msg::GetVariables::Res vars;
  vars.set_code(1);
  vars.set_peer(2);
  // The tag expected after peer is 22, field 4: the numbering skips 3, and closing that gap would
  // change the wire form.
  vars.add_var();
  Msg::Echo::Req echo;
  echo.set_peer(1);
  // Request and response hold the same two fields in opposite places: peer then code here (08 01
  // 10 64), code then peer in the answer (08 64 10 02).
  echo.set_code(100);
  Msg::Echo::Res echoRes;
  echoRes.set_code(100);
  echoRes.set_peer(2);
  Msg::SyncTime::Req sync;
  sync.set_peer(1);
  Msg::SyncTime::Res syncRes;
  syncRes.set_code(1);
  syncRes.set_peer(2);
  syncRes.set_time(5);
  Msg::GameMaster::Req gm;
  gm.set_peer(1);
  gm.set_cmd("c");
  // cmd changes its number between the two directions: field 2 in the request, field 4 in the
  // response, where data takes field 3.
  gm.set_type(1);
  gm.set_role(4);
  Msg::GameMaster::Res gmRes;
  gmRes.set_code(1);
  gmRes.set_peer(2);
  gmRes.set_data("d");
  gmRes.set_cmd("c");
  gmRes.set_role(5);
  Msg::UseCDKey::Req cdkey;
  cdkey.set_peer(1);
  cdkey.set_cdkey("k");
  cdkey.set_channel("c");
  cdkey.set_platform("p");
  cdkey.set_server(5);
  cdkey.set_stamp(6);
  Msg::UseCDKey::Res cdkeyRes;
  cdkeyRes.set_code(1);
  cdkeyRes.set_peer(2);
  // type is field 4 (tag 20) although no field 3 is set before it; the expected bytes go from 10
  // 02 straight to 20 04.
  cdkeyRes.set_type(4);
  Msg::LogEvent::Req logEvent;
  logEvent.set_peer(1);
  logEvent.set_session(2);
  // session and evt are fields 2 and 3 here, but 3 and 4 in the response, where code comes first
  // and moves everything along by one.
  logEvent.mutable_evt();
  Msg::LogEvent::Res logEventRes;
  logEventRes.set_code(1);
  logEventRes.set_peer(2);
  logEventRes.set_session(3);
  logEventRes.mutable_evt();
  struct Case {
    const char* what;
    std::string bytes, hex;
  } cases[] = {
      {"Login.Req", login.SerializeAsString(), "08 01 12 01 75 1A 01 74 22 01 64 2A 01 6A"},
      {"Login.Res", loginRes.SerializeAsString(), "08 01 10 02 1A 01 75 22 01 6B"},
      {"ReLogin.Req", relogin.SerializeAsString(), "08 01 12 01 75 1A 01 6B 22 00 28 05"},
      {"ReLogin.Res", reloginRes.SerializeAsString(), "08 01 10 02"},
      {"Logout.Res", logout.SerializeAsString(), "08 01 10 02 18 03"},
      {"Init.Res", init.SerializeAsString(), "08 01 10 02"},
      {"GetToken.Res", token.SerializeAsString(), "08 07"},
      {"LoadUser.Res", user.SerializeAsString(), "08 01 10 02 1A 00 22 00"},
      {"GetServers.Req", servers.SerializeAsString(), "0A 01 63"},
      {"GetServers.Res", serversRes.SerializeAsString(), "08 01 12 01 63 1A 00"},
      {"GetCandidates.Res", candidates.SerializeAsString(), "08 01 10 02 1A 00 20 04"},
      {"SetServer.Req", setServer.SerializeAsString(), "08 01 10 07"},
      {"SetServer.Res", setServerRes.SerializeAsString(), "08 01 10 02"},
      {"CreateRole.Req", create.SerializeAsString(), "08 01 12 01 75 1A 01 6E 20 65"},
      {"CreateRole.Res", createRes.SerializeAsString(), "08 01 10 02 1A 00"},
      {"DeleteRole.Req", del.SerializeAsString(), "08 01 10 09"},
      {"DeleteRole.Res", delRes.SerializeAsString(), "08 01 10 02 18 09"},
      {"SetCurrentRole.Req", cur.SerializeAsString(), "08 01 10 09"},
      {"SetCurrentRole.Res", curRes.SerializeAsString(), "08 01 10 02 18 09 22 00"},
      {"GetCurrentRole.Req", getCur.SerializeAsString(), "08 01"},
      {"GetVariables.Res", vars.SerializeAsString(), "08 01 10 02 22 00"},
      {"Echo.Req", echo.SerializeAsString(), "08 01 10 64"},
      {"Echo.Res", echoRes.SerializeAsString(), "08 64 10 02"},
      {"SyncTime.Req", sync.SerializeAsString(), "08 01"},
      {"SyncTime.Res", syncRes.SerializeAsString(), "08 01 10 02 18 05"},
      {"GameMaster.Req", gm.SerializeAsString(), "08 01 12 01 63 18 01 20 04"},
      {"GameMaster.Res", gmRes.SerializeAsString(), "08 01 10 02 1A 01 64 22 01 63 28 05"},
      {"UseCDKey.Req", cdkey.SerializeAsString(), "08 01 12 01 6B 1A 01 63 22 01 70 28 05 30 06"},
      {"UseCDKey.Res", cdkeyRes.SerializeAsString(), "08 01 10 02 20 04"},
      {"LogEvent.Req", logEvent.SerializeAsString(), "08 01 10 02 1A 00"},
      {"LogEvent.Res", logEventRes.SerializeAsString(), "08 01 10 02 18 03 22 00"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(c.bytes), c.hex) << c.what;
}

namespace gp = google::protobuf;

// Where a schema leaves the family's layout: fields that open a request or a response other
// than `peer` = 1 and `code` = 1, `peer` = 2 (none: the message declares no field).
struct Opening {
  // Name and number of each opening field, in the order the schema declares them.
  std::vector<std::pair<std::string, int>> req, res;
};
// An entry replaces the default rule for both directions, so a side that follows the default must
// still be spelled out, as the request of RunCommand is. The table is built on the first call and
// shared afterwards.
const std::map<std::string, Opening>& OpeningExceptions() {
  static const std::map<std::string, Opening> m = {
      {"AnyMsg", {{}, {}}},
      {"GetToken", {{}, {{"token", 1}}}},
      {"GetServers", {{{"cate", 1}}, {{"code", 1}, {"cate", 2}}}},
      {"RunCommand", {{{"peer", 1}}, {{"code", 1}, {"id", 2}, {"peer", 3}}}},
      {"SyncFrame", {{{"peer", 1}}, {{"frame", 1}, {"code", 2}}}},
  };
  return m;
}

// Every schema under proto/Msg keeps the family's form: package Msg, a field-less scope
// message named like its file holding `Req` then `Res` (and only the records the family
// names), every request opening with `int64 peer = 1`, every response with `int32 code = 1`
// and `int64 peer = 2`, except where the family says otherwise.
TEST(MsgFamily, EverySchemaKeepsTheScopeAndOpeningFields) {
  // Nested records allowed besides Req and Res. The sets are compared for equality, so both an
  // unlisted record and a listed one that has gone fail the test.
  const std::map<std::string, std::set<std::string>> extraNested = {{"GetConfig", {"Config"}}, {"GetClientConfig", {"Config"}},
                                                                    {"BS", {"Event"}}};
  // The one further top-level message a file may declare beside its scope message, compared just
  // as strictly.
  const std::map<std::string, std::string> extraTop = {{"LoadConfig", "ConfigNode"}, {"SetContainers", "Container"}};
  // Counts the schemas that got through the loop body, so that a folder with hardly anything in it
  // cannot pass by default.
  int checked = 0;
  // The folder supplies only the names; the layouts come from the descriptors built into the test
  // program. A .proto that is added to the folder but not compiled in therefore fails at the
  // lookup below.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(CLIENT_SOURCE_DIR) + "/proto/Msg")) {
    if (entry.path().extension() != ".proto") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    const gp::FileDescriptor* f = gp::DescriptorPool::generated_pool()->FindFileByName("Msg/" + name + ".proto");
    // Later lines dereference the descriptor, so a missing one ends the whole test, leaving the
    // schemas not yet visited unchecked in that run.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->package(), "Msg");
    const gp::Descriptor* scope = f->FindMessageTypeByName(name);
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->field_count(), 0);
    std::set<std::string> top;
    // A pool holds one descriptor object per message, so comparing pointers is enough to leave out
    // the scope message.
    for (int i = 0; i < f->message_type_count(); ++i)
      if (f->message_type(i) != scope) top.insert(f->message_type(i)->name());
    auto xt = extraTop.find(name);
    EXPECT_EQ(top, xt == extraTop.end() ? std::set<std::string>{} : std::set<std::string>{xt->second});
    const gp::Descriptor* req = scope->FindNestedTypeByName("Req");
    const gp::Descriptor* res = scope->FindNestedTypeByName("Res");
    ASSERT_TRUE(req && res);
    // index() is the position among the scope's nested messages as declared, so this checks source
    // order, not anything on the wire.
    EXPECT_LT(req->index(), res->index()) << "Req before Res";
    std::set<std::string> more;
    for (int i = 0; i < scope->nested_type_count(); ++i)
      if (scope->nested_type(i) != req && scope->nested_type(i) != res) more.insert(scope->nested_type(i)->name());
    auto xn = extraNested.find(name);
    EXPECT_EQ(more, xn == extraNested.end() ? std::set<std::string>{} : xn->second);
    // Takes up to n fields in declaration order, which need not be number order, so a peer = 1
    // declared second is reported. A message with fewer fields gives a shorter list and fails the
    // comparison instead of being read past its end.
    auto opening = [](const gp::Descriptor* m, size_t n) {
      std::vector<std::pair<std::string, int>> out;
      for (int i = 0; i < m->field_count() && out.size() < n; ++i) out.emplace_back(m->field(i)->name(), m->field(i)->number());
      return out;
    };
    auto ex = OpeningExceptions().find(name);
    if (ex != OpeningExceptions().end()) {
      // Only as many fields as the entry lists are compared; for SyncFrame.Res that is frame = 1
      // and code = 2, and fields after them are free. An empty entry compares nothing with
      // nothing, which is why the count checks follow.
      EXPECT_EQ(opening(req, ex->second.req.size()), ex->second.req);
      EXPECT_EQ(opening(res, ex->second.res.size()), ex->second.res);
      if (ex->second.req.empty()) { EXPECT_EQ(req->field_count(), 0); }
      // GetToken is held to exactly its one listed field, while the other non-empty responses may
      // go on after their opening.
      if (ex->second.res.empty() || name == "GetToken") { EXPECT_EQ(res->field_count(), int(ex->second.res.size())); }
    } else {
      EXPECT_EQ(opening(req, 1), (std::vector<std::pair<std::string, int>>{{"peer", 1}}));
      EXPECT_EQ(opening(res, 2), (std::vector<std::pair<std::string, int>>{{"code", 1}, {"peer", 2}}));
      // The comparison above does not stop the test, so the count is checked before a field is
      // fetched by index.
      if (req->field_count() > 0) { EXPECT_EQ(req->field(0)->type(), gp::FieldDescriptor::TYPE_INT64); }
      if (res->field_count() > 1) {
        EXPECT_EQ(res->field(0)->type(), gp::FieldDescriptor::TYPE_INT32);
        EXPECT_EQ(res->field(1)->type(), gp::FieldDescriptor::TYPE_INT64);
      }
    }
    ++checked;
  }
  // A lower bound, so new schemas need no edit here, while losing enough of them to fall under 42
  // fails.
  EXPECT_GE(checked, 42);
}

// The reading side: what happens to a field the message does not keep, and to a single record that
// arrives twice.
TEST(MsgSchemaTest, ParsedForms) {
  Msg::SavePlayer::Req sp;
  // 18 07 is field 3 as a varint of 7. RecordParser accepts it, and the empty text written back
  // shows that nothing of it was retained.
  ASSERT_TRUE(RecordParser::ParseFrom(sp, std::string("\x18\x07", 2)));
  EXPECT_EQ(sp.SerializeAsString(), "");
  Msg::AddNameList::Req an;
  // namelist is a single record sent twice. Protobuf merges the two: id 5 comes from the first,
  // server 8 (tag 40, field 8) from the second, and writing gives one record of four bytes.
  ASSERT_TRUE(an.ParseFromString(std::string("\x12\x02\x08\x05\x12\x02\x40\x08", 8)));
  EXPECT_EQ(an.namelist().id(), 5);
  EXPECT_EQ(an.namelist().server(), 8);
  EXPECT_EQ(Hex(an.SerializeAsString()), "12 04 08 05 40 08");
}

}  // namespace
