// The battle packets' wire forms, written by hand from the field tables: every record
// against its bytes both ways, defaults left out, and the snapshot with 7 and 13 chains.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "BattleSync/BSType.pb.h"
#include "BattleSync/BattleResult.pb.h"
#include "BattleSync/FlipCard.pb.h"
#include "BattleSync/HPChg.pb.h"
#include "BattleSync/Hit.pb.h"
#include "BattleSync/Kill.pb.h"
#include "BattleSync/Move.pb.h"
#include "BattleSync/PlayerAttr.pb.h"
#include "BattleSync/Ready.pb.h"
#include "BattleSync/Refill.pb.h"
#include "BattleSync/Reteam.pb.h"
#include "BattleSync/SceneEv.pb.h"
#include "BattleSync/SceneObjSt.pb.h"
#include "BattleSync/Shoot.pb.h"
#include "BattleSync/ShootDie.pb.h"
#include "BattleSync/Skill.pb.h"
#include "BattleSync/SpawnEff.pb.h"
#include "BattleSync/SpawnNPC.pb.h"
#include "BattleSync/SpawnNPCP.pb.h"
#include "BattleSync/SpawnSceneObj.pb.h"
#include "BattleSync/State.pb.h"
#include "BattleSync/Ustate.pb.h"

namespace {

// Each int is narrowed to one byte, so an entry must already be a finished wire byte: 0 to 255,
// with larger values split by hand or passed through Varint. Building from a list rather than a C
// string keeps zero bytes, which the float constants below are full of.
std::string B(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(char(c));
  return s;
}

// Little-endian floats used below.
const std::string F1 = B({0, 0, 0x80, 0x3F});      // 1.0
const std::string F2 = B({0, 0, 0, 0x40});         // 2.0
const std::string FHalf = B({0, 0, 0, 0x3F});      // 0.5
const std::string F1_5 = B({0, 0, 0xC0, 0x3F});    // 1.5
const std::string FM1 = B({0, 0, 0x80, 0xBF});     // -1.0
const std::string F100 = B({0, 0, 0xC8, 0x42});    // 100.0
// The bytes read back as 0x42C50000: exponent 2^6 and mantissa 1.5390625, which gives 98.5. Each
// value here is exact in binary, so comparing bytes involves no rounding.
const std::string F98_5 = B({0, 0, 0xC5, 0x42});   // 98.5
const std::string F10 = B({0, 0, 0x20, 0x41});     // 10.0
const std::string F12 = B({0, 0, 0x40, 0x41});     // 12.0
const std::string F3 = B({0, 0, 0x40, 0x40});      // 3.0

// Emits seven bits at a time, lowest first, with the top bit set on every byte but the last. 300
// gives 0xAC (0x80 | 44), then 2. Zero skips the loop and still yields one byte, so an empty body
// gets a length of 0.
std::string Varint(uint64_t v) {
  std::string s;
  for (; v >= 0x80; v >>= 7) s.push_back(char(0x80 | (v & 0x7F)));
  s.push_back(char(v));
  return s;
}

// The tag goes out as a single byte, so this suits field numbers up to 15 only. Fields 21 and 22
// need two tag bytes and are assembled by hand in OnePlayer.
std::string Len(int tagByte, const std::string& body) { return B({tagByte}) + Varint(body.size()) + body; }

struct Case {
  const char* what;
  // Builds a fresh, filled message on each call and hands over ownership. Returning the base class
  // lets one table hold every record type.
  std::function<std::unique_ptr<google::protobuf::Message>()> make;
  std::string wire;
};

// M is named by the caller and F is deduced. The fill lambda is captured by value because the
// returned function outlives this call.
template <class M, class F>
std::function<std::unique_ptr<google::protobuf::Message>()> Make(F fill) {
  return [fill] {
    auto m = std::make_unique<M>();
    fill(*m);
    return m;
  };
}

// In the expected bytes a tag is field number * 8 + wire type: 0 varint, 2 length-delimited, 5
// four-byte float. So 0x15 is field 2 as a float and 0x28 is field 5 as a varint. Fields appear in
// ascending number whatever order the setters run in.
TEST(BattleSyncRecordTest, EveryRecordMatchesItsBytesBothWays) {
  const Case cases[] = {
      {"Move", Make<BattleSync::Move>([](auto& m) { m.set_player(300), m.set_x(1.5f), m.set_z(-1); }),
       B({0x08, 0xAC, 0x02, 0x15}) + F1_5 + B({0x1D}) + FM1},
      {"State, y and targ 0 left out",
       Make<BattleSync::State>([](auto& m) { m.set_player(7), m.set_x(1), m.set_z(2), m.set_face(2), m.set_stateparam(331); }),
       B({0x08, 7, 0x15}) + F1 + B({0x25}) + F2 + B({0x28, 2, 0x30, 0xCB, 0x02})},
      {"Skill", Make<BattleSync::Skill>([](auto& m) { m.set_player(7), m.set_x(0.5f), m.set_face(1), m.set_skill(1001); }),
       B({0x08, 7, 0x15}) + FHalf + B({0x28, 1, 0x30, 0xE9, 0x07})},
      {"Hit, negative slip as ten bytes, fields 22 and 23 with two-byte tags",
       Make<BattleSync::Hit>([](auto& m) {
         m.set_attaker(5), m.set_target(7), m.set_hitpro(12), m.set_damage(100), m.set_skill(1001);
         // A negative int32 is sign-extended to 64 bits before encoding, so -150 takes ten bytes:
         // 0xEA, 0xFE, seven 0xFF and a final 0x01.
         m.set_isdead(true), m.set_hitwhenattacking(true), m.set_tgslipx(26), m.set_tgslipy(-150);
         // From field 16 on, the tag itself is a two-byte varint: field 22 is 22 * 8 = 176,
         // written 0xB0 0x01, and field 23 is 184, written 0xB8 0x01.
         m.set_sender(5), m.set_deststateparam(310);
       }),
       B({0x08, 5, 0x10, 7, 0x18, 12, 0x3D}) + F100 +
           B({0x40, 0xE9, 0x07, 0x48, 1, 0x58, 1, 0x60, 26, 0x68, 0xEA, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
              0x01, 0xB0, 0x01, 5, 0xB8, 0x01, 0xB6, 0x02})},
      {"HPChg, MP 0 left out", Make<BattleSync::HPChg>([](auto& m) { m.set_player(7), m.set_hp(98.5f); }),
       B({0x08, 7, 0x15}) + F98_5},
      {"Kill without killer and statep", Make<BattleSync::Kill>([](auto& m) { m.set_player(7), m.set_y(1), m.set_face(2); }),
       B({0x08, 7, 0x25}) + F1 + B({0x30, 2})},
      {"Kill with killer and statep",
       Make<BattleSync::Kill>([](auto& m) { m.set_player(7), m.set_killer(5), m.set_statep(331); }),
       B({0x08, 7, 0x10, 5, 0x38, 0xCB, 0x02})},
      {"Ustate", Make<BattleSync::Ustate>([](auto& m) {
         m.set_player(7), m.set_uid(3), m.set_udur(2), m.set_ustr(0.5f), m.set_uoverlap(1), m.set_plattacker(5),
             m.set_skidx(9);
       }),
       B({0x08, 7, 0x10, 3, 0x1D}) + F2 + B({0x25}) + FHalf + B({0x28, 1, 0x30, 5, 0x38, 9})},
      {"PlayerAttr", Make<BattleSync::PlayerAttr>([](auto& m) { m.set_player(7), m.set_hpmax(1200), m.set_hp(100), m.set_atk(10); }),
       B({0x08, 7, 0x10, 0xB0, 0x09, 0x25}) + F100 + B({0x2D}) + F10},
      {"SceneEv", Make<BattleSync::SceneEv>([](auto& m) { m.set_id(4); }), B({0x08, 4})},
      {"Ready", Make<BattleSync::Ready>([](auto& m) { m.set_player(7); }), B({0x08, 7})},
      {"Start: Ready with player 0 is empty", Make<BattleSync::Ready>([](auto&) {}), ""},
      {"Reteam", Make<BattleSync::Reteam>([](auto& m) { m.set_player(7), m.set_tid(2); }), B({0x08, 7, 0x10, 2})},
      {"FlipCard skips fields 4, 5 and 8 to 10",
       Make<BattleSync::FlipCard>([](auto& m) { m.set_player(7), m.set_pos(2), m.set_tp(1), m.set_itm1(501), m.set_itmnum1(3); }),
       B({0x08, 7, 0x10, 2, 0x18, 1, 0x30, 0xF5, 0x03, 0x38, 3})},
      {"BattleResult", Make<BattleSync::BattleResult>([](auto& m) { m.set_code(1); }), B({0x08, 1})},
      {"Shoot", Make<BattleSync::Shoot>([](auto& m) {
         m.set_player(7), m.set_idx(20), m.set_x(1), m.set_dz(1), m.set_skill(1001), m.set_shootid(3);
       }),
       B({0x08, 7, 0x18, 20, 0x25}) + F1 + B({0x4D}) + F1 + B({0x68, 0xE9, 0x07, 0x70, 3})},
      {"ShootDie without owner", Make<BattleSync::ShootDie>([](auto& m) { m.set_shootid(4); }), B({0x10, 4})},
      {"SceneObjSt", Make<BattleSync::SceneObjSt>([](auto& m) { m.set_sn(3), m.set_hp(50), m.set_st(2); }),
       B({0x08, 3, 0x10, 50, 0x18, 2})},
      {"SpawnNPC from a scene row", Make<BattleSync::SpawnNPC>([](auto& m) {
         // Level is a float on the wire even though whole numbers are passed in, hence tag 0x45
         // followed by F12. The id 10001 is a varint: 0x91 (0x80 | 17), then 0x4E (78).
         m.set_id(10001), m.set_x(1), m.set_z(2), m.set_face(1), m.set_group_id(3), m.set_npcidx(40), m.set_level(12);
         m.set_attr(5), m.set_attrref(1.5f);
       }),
       B({0x10, 0x91, 0x4E, 0x1D}) + F1 + B({0x25}) + F2 + B({0x28, 1, 0x30, 3, 0x38, 40, 0x45}) + F12 +
           B({0x68, 5, 0x75}) + F1_5},
      {"SpawnNPC hidden", Make<BattleSync::SpawnNPC>([](auto& m) {
         m.set_id(99), m.set_npcidx(40), m.set_level(3), m.set_ishidden(true), m.set_hiddenstr(0.5f);
       }),
       B({0x10, 99, 0x38, 40, 0x45}) + F3 + B({0x78, 1, 0x85, 0x01}) + FHalf},
      {"SpawnNPCP", Make<BattleSync::SpawnNPCP>([](auto& m) { m.set_serial(12); }), B({0x10, 12})},
      {"SpawnSceneObj", Make<BattleSync::SpawnSceneObj>([](auto& m) { m.set_id(12), m.set_serial(12), m.set_rolenpc(40); }),
       B({0x08, 12, 0x18, 12, 0x20, 40})},
      {"SpawnEff", Make<BattleSync::SpawnEff>([](auto& m) { m.set_file("fx"), m.set_x(1); }),
       B({0x0A, 2, 'f', 'x', 0x15}) + F1},
  };
  for (const Case& c : cases) {
    const auto m = c.make();
    EXPECT_EQ(m->SerializeAsString(), c.wire) << c.what;
    // New() gives an empty message of the same concrete type, owned by the caller, so the loop can
    // parse without knowing which record it holds.
    std::unique_ptr<google::protobuf::Message> back(m->New());
    ASSERT_TRUE(back->ParseFromString(c.wire)) << c.what;
    EXPECT_EQ(back->SerializeAsString(), c.wire) << c.what;
    // Equal bytes alone could come from fields kept as unknown. The text form prints declared
    // fields by name, so this also shows that the values landed in the right ones.
    EXPECT_EQ(back->DebugString(), m->DebugString()) << c.what;
  }
}

TEST(BattleSyncRecordTest, CodesAreTheWireNumbers) {
  const std::pair<BattleSync::BSType, int> codes[] = {
      {BattleSync::BS_MOVE, 1},          {BattleSync::BS_STATE, 3},        {BattleSync::BS_HIT, 4},
      {BattleSync::BS_HPCHG, 5},         {BattleSync::BS_SKILL, 6},        {BattleSync::BS_SCENEEV_ACTV, 7},
      {BattleSync::BS_SCENEEV_TRIG, 8},  {BattleSync::BS_SHOOT, 9},        {BattleSync::BS_KILL, 10},
      {BattleSync::BS_SCENEOBJ_ST, 11},  {BattleSync::BS_SPAWN_NPC, 12},   {BattleSync::BS_SPAWN_SO, 13},
      {BattleSync::BS_SPAWN_NPCP, 14},   {BattleSync::BS_US, 15},          {BattleSync::BS_SHOOT_DIE, 16},
      {BattleSync::BS_SPAWN_EFF, 17},    {BattleSync::BS_READY, 100},      {BattleSync::BS_START, 101},
      {BattleSync::BS_PLATTR, 103},      {BattleSync::BS_RETEAM, 104},     {BattleSync::BS_FLIPCARD, 110},
      {BattleSync::BS_RESULT, 111},      {BattleSync::FS_START, 201},      {BattleSync::FS_REFILL, 202},
      {BattleSync::FS_INPUT, 203},       {BattleSync::FS_SYNCHP, 204},     {BattleSync::BS_PING, 999},
  };
  // The literals are deliberately repeated beside the enumerators, so renumbering one in the
  // schema fails here under its name.
  for (auto [code, n] : codes) EXPECT_EQ(int(code), n) << BattleSync::BSType_Name(code);
}

// A snapshot of one player with `chains` skill chains, and its bytes built from the pieces.
struct Snapshot {
  BattleSync::BState state;
  std::string wire;
};

// Fills the message through setters and builds the bytes separately, so the two can disagree.
// Chain indexes and inner sizes are written as single bytes, which holds while chains stays at 128
// or below.
Snapshot OnePlayer(int chains) {
  Snapshot s;
  s.state.set_host(5);
  s.state.set_rand(77);
  s.state.set_randi(3);
  auto* p = s.state.add_roles();
  p->set_cls(2);
  p->set_id(5);
  p->set_posx(1);
  p->set_hp(100);
  p->set_face(2);
  p->set_st(331);
  p->set_st_frame(2);
  auto* u = p->add_ustates();
  u->set_idx(3);
  u->set_timemax(2);
  u->set_caster(7);
  // Field 11 float, 14 float, 16 varint (two-byte tag 0x80 0x01), 17 varint, 19 float, 21 and 22 messages.
  std::string player = B({0x10, 2, 0x18, 5, 0x5D}) + F1 + B({0x75}) + F100 + B({0x80, 0x01, 2, 0x88, 0x01, 0xCB, 0x02}) +
                       B({0x9D, 0x01}) + F2;
  // Nine bytes: two for idx, five for the float timemax and two for caster.
  const std::string ustate = B({0x08, 3, 0x1D}) + F2 + B({0x30, 7});
  player += B({0xAA, 0x01, int(ustate.size())}) + ustate;
  for (int i = 0; i < chains; ++i) {
    auto* c = p->add_skcs();
    c->set_idx(i);
    c->set_cd(0.5f);
    // idx 0 is left out of the first chain.
    const std::string skc = (i ? B({0x08, i}) : "") + B({0x1D}) + FHalf;
    player += B({0xB2, 0x01, int(skc.size())}) + skc;
  }
  // The player body comes to 107 bytes with 7 chains and 167 with 13, so its length prefix grows
  // from one byte to two (0xA7 0x01). That is why it goes through Len.
  s.wire = B({0x08, 5, 0x10, 77, 0x18, 3}) + Len(0x22, player);
  return s;
}

TEST(BattleSyncRecordTest, SnapshotWithSevenAndThirteenChainsAndItsTwoCarriers) {
  for (int chains : {7, 13}) {
    const Snapshot s = OnePlayer(chains);
    EXPECT_EQ(s.state.SerializeAsString(), s.wire) << chains;
    BattleSync::BState back;
    ASSERT_TRUE(back.ParseFromString(s.wire)) << chains;
    ASSERT_EQ(back.roles_size(), 1);
    EXPECT_EQ(back.roles(0).skcs_size(), chains);
    // Reading the last chain needs at least one, so a count of 0 cannot be added to the loop as it
    // stands.
    EXPECT_EQ(back.roles(0).skcs(chains - 1).idx(), chains - 1);
    EXPECT_EQ(back.roles(0).ustates(0).caster(), 7);
    EXPECT_EQ(back.roles(0).type(), "");

    BattleSync::FSStart start;
    *start.mutable_state() = s.state;
    start.set_sync_frame(150);
    // 150 as a varint is 0x96 0x01. The first byte happens to equal 150 itself, because its top
    // bit is already set, so the literal is the encoded byte and not the plain value. The snapshot
    // nests unchanged as field 1.
    EXPECT_EQ(start.SerializeAsString(), Len(0x0A, s.wire) + B({0x10, 150, 0x01})) << chains;
    BattleSync::Refill refill;
    *refill.mutable_state() = s.state;
    refill.set_sync_frame(9);
    EXPECT_EQ(refill.SerializeAsString(), Len(0x0A, s.wire) + B({0x10, 9})) << chains;
    BattleSync::Refill refillBack;
    ASSERT_TRUE(refillBack.ParseFromString(refill.SerializeAsString()));
    // battle_frame was never set, so it is absent from the bytes and reads back as 0.
    EXPECT_EQ(refillBack.battle_frame(), 0);
    EXPECT_EQ(refillBack.state().roles(0).skcs_size(), chains);
  }
}

}  // namespace
