// Wire forms of the server-side role and list messages.
#include <gtest/gtest.h>

#include "support/Hex.h"
#include "core/def/RecordParser.h"
#include "Msg/AddNameList.pb.h"
#include "Msg/ChangeSection.pb.h"
#include "Msg/KillRole.pb.h"
#include "Msg/LoadNameList.pb.h"
#include "Msg/LoadRole.pb.h"
#include "Msg/LoadSysMails.pb.h"
#include "Msg/SavePlayer.pb.h"
#include "Msg/SyncUser.pb.h"
#include "Msg/UnloadRole.pb.h"

namespace {

using testsupport::Hex;

TEST(MsgSchemaTest, SerialisedForms) {
  Msg::LoadRole::Req lr;
  lr.set_role(300);
  Msg::LoadRole::Res lres;
  lres.set_role(300);
  Msg::UnloadRole::Req ur;
  ur.set_role(300);
  Msg::KillRole::Req kr;
  kr.set_targetid(1);
  kr.set_killerid(2);
  Msg::SavePlayer::Req sp;
  sp.mutable_role();
  sp.add_evt();
  Msg::SavePlayer::Req sp2;
  sp2.add_lvl();
  Msg::SyncUser::Res su;
  su.mutable_data();
  su.mutable_tip();
  Msg::AddNameList::Req an;
  an.mutable_namelist()->set_id(5);
  Msg::LoadNameList::Res ln;
  ln.add_namelist()->set_id(1);
  ln.add_namelist()->set_id(2);
  Msg::LoadSysMails::Res lm;
  lm.add_mail();
  Msg::ChangeSection::Req cs;
  cs.set_peer(7);
  Msg::ChangeSection::Res csr;
  csr.set_code(3);
  csr.set_peer(7);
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
      {"scope", Msg::SavePlayer().SerializeAsString(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(c.bytes), c.hex) << c.what;
}

TEST(MsgSchemaTest, ParsedForms) {
  Msg::SavePlayer::Req sp;
  ASSERT_TRUE(RecordParser::ParseFrom(sp, std::string("\x18\x07", 2)));
  EXPECT_EQ(sp.SerializeAsString(), "");
  Msg::AddNameList::Req an;
  ASSERT_TRUE(an.ParseFromString(std::string("\x12\x02\x08\x05\x12\x02\x40\x08", 8)));
  EXPECT_EQ(an.namelist().id(), 5);
  EXPECT_EQ(an.namelist().server(), 8);
  EXPECT_EQ(Hex(an.SerializeAsString()), "12 04 08 05 40 08");
}

}  // namespace
