// Wire forms of the friend and mail messages and of the friend-request and headline tables:
// field numbers with gaps, the request's one filled field, the read flag's three bytes.
#include <gtest/gtest.h>

#include <string>

#include "Cfg/BuddyRequest.pb.h"
#include "Cfg/DBHeadLine.pb.h"
#include "Msg/GetBuddies.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/OperBuddy.pb.h"
#include "Msg/OperMail.pb.h"

namespace {

std::string Hex(const std::string& s) {
  static const char* h = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += h[c >> 4];
    out += h[c & 15];
  }
  return out;
}

TEST(BuddyMailSchema, TheMessagesUseTheirWireNumbers) {
  Msg::OperBuddy::Req add;
  add.set_oper(100401);
  add.set_id(5);
  add.set_name("A");
  EXPECT_EQ(Hex(add.SerializeAsString()), "18 B1 90 06 20 05 2A 01 41");
  Msg::OperBuddy::Res ans;
  ans.set_oper(100403);
  ans.mutable_buddy()->set_status(1);
  EXPECT_EQ(Hex(ans.SerializeAsString()), "20 B3 90 06 2A 02 28 01");
  Msg::OperMail::Req take;
  take.set_oper(103005);
  take.set_id(9);
  EXPECT_EQ(Hex(take.SerializeAsString()), "10 DD A4 06 20 09");
  Msg::OperMail::Res st;
  st.set_id(9);
  st.set_status(3);
  EXPECT_EQ(Hex(st.SerializeAsString()), "28 09 38 03");
  Msg::GetBuddies::Req ask;  // `all` is false in every request: an empty body
  EXPECT_EQ(ask.SerializeAsString(), "");
  Msg::GetBuddies::Res list;
  list.set_all(true);
  list.add_buddy()->set_id(1);
  list.add_black()->set_id(2);
  EXPECT_EQ(Hex(list.SerializeAsString()), "18 01 22 02 08 01 2A 02 08 02");
  Msg::GetMails::Res mails;
  mails.add_mail()->set_status(2);
  EXPECT_EQ(Hex(mails.SerializeAsString()), "22 03 98 01 02");
}

TEST(BuddyMailSchema, FriendRequestAndHeadlineRows) {
  Config::BuddyRequest t;
  t.add_item()->set_read(true);
  EXPECT_EQ(Hex(t.item(0).SerializeAsString()), "A0 01 01");
  EXPECT_EQ(Hex(t.SerializeAsString()), "0A 03 A0 01 01");
  Config::BuddyRequest::Item neg;
  neg.set_sender(-1);
  EXPECT_EQ(neg.SerializeAsString().size(), 11u) << "the tag and a ten-byte varint";
  // Any non-zero varint reads as true; a merge never clears the flag.
  Config::BuddyRequest::Item back;
  ASSERT_TRUE(back.ParseFromString(std::string("\xA0\x01\x05", 3)));
  EXPECT_TRUE(back.read());
  back.MergeFrom(Config::BuddyRequest::Item());
  EXPECT_TRUE(back.read());
  Config::DBHeadLine h;
  h.add_item();
  EXPECT_EQ(Hex(h.SerializeAsString()), "0A 00");
  Config::DBHeadLine again;
  ASSERT_TRUE(again.ParseFromString(h.SerializeAsString()));
  ASSERT_EQ(again.item_size(), 1);
  EXPECT_EQ(again.item(0).headline(), "");
}

}  // namespace
