/*
 * Checks the frame format from both ends: `Pack::Build` writes frames into a growing buffer,
 * `PackReader` cuts a byte stream back into packs, and `Parse` splits each pack into name and
 * body. A frame is a total length that counts itself, a name length that also carries the cipher
 * flag, the name and the message bytes, with both words little-endian. Only name and body are
 * enciphered, and a keystream runs on from one frame to the next, so frames must be deciphered in
 * the order they were built. Small helpers build frames, strip the first word as the reader does,
 * or drive a reader over memory in chunks of a chosen size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Msg/Echo.pb.h"
#include "Msg/GameMaster.pb.h"
#include "core/LogMgr.h"
#include "Msg/Login.pb.h"
#include "net/MsgHandler.h"
#include "net/NetworkBufferCache.h"
#include "net/Pack.h"
#include "net/PackReader.h"
#include "net/Pike.h"
#include "support/RefPike.h"

namespace {

constexpr uint32_t kGenius = 0x2F6B1C3Du;

using Bytes = std::vector<uint8_t>;

// Copies only the `nPosition` bytes written, since the buffer itself is larger than the frame. A
// cipher passed in is advanced by the call, so the order of calls fixes the order of the
// keystream.
Bytes Built(std::string_view name, const google::protobuf::MessageLite& msg, encrypt::Pike* cipher = nullptr) {
  NetworkBufferCache buf(8192);
  Pack::Build(buf, name, msg, cipher);
  return Bytes(buf.arBuf.begin(), buf.arBuf.begin() + long(buf.nPosition));
}

Msg::Echo::Req Echo(int code) {
  Msg::Echo::Req r;
  r.set_code(code);
  return r;
}

TEST(NetworkBufferCacheTest, GrowsToTwiceTheNeedAndNeverShrinks) {
  EXPECT_THROW(NetworkBufferCache(0), std::invalid_argument);
  NetworkBufferCache buf(8192);
  Bytes big(10000, 0xAB);
  buf.Write(big.data(), big.size());
  // The write needs 10000 bytes and the buffer has 8192, so it grows to 2 * 10000. The reset below
  // rewinds the position but keeps that size.
  EXPECT_EQ(buf.arBuf.size(), 20000u);
  buf.Reset();
  buf.WriteInt(-2);
  buf.WriteLong(0x0102030405060708);
  EXPECT_EQ(buf.nPosition, 12u);
  EXPECT_EQ(buf.arBuf.size(), 20000u);
  const Bytes head(buf.arBuf.begin(), buf.arBuf.begin() + 12);
  // Four bytes of -2 and eight of the long, both lowest byte first.
  EXPECT_EQ(head, (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(PackBuildTest, HeartbeatFrameIsTheGoldenTwentyTwoBytes) {
  // 0x16 is 22, the whole frame: 4 + 4 + 12 letters + 2 bytes of body. 0x0C is the length of the
  // name. The body is the tag of field 2 and the value 100.
  Bytes expect = {0x16, 0, 0, 0, 0x0C, 0, 0, 0};
  for (char c : std::string("Msg.Echo.Req")) expect.push_back(uint8_t(c));
  expect.push_back(0x10);
  expect.push_back(0x64);
  EXPECT_EQ(Built("Msg.Echo.Req", Echo(100)), expect);

  encrypt::Pike cipher(77, kGenius);
  const Bytes enc = Built("Msg.Echo.Req", Echo(100), &cipher);
  ASSERT_EQ(enc.size(), 22u);
  // The two length words stay readable so that a receiver can cut the stream without a cipher; the
  // only change in them is the 0x40 flag in the top byte of the name length.
  EXPECT_EQ(Bytes(enc.begin(), enc.begin() + 8), (Bytes{0x16, 0, 0, 0, 0x0C, 0, 0, 0x40}));
  Bytes tail(enc.begin() + 8, enc.end());
  testnet::RefPike server(77, kGenius);
  server.Process(tail.data(), tail.size());
  EXPECT_EQ(tail, Bytes(expect.begin() + 8, expect.end()));
}

TEST(PackBuildTest, EmptyBodyConsumesNoKeystream) {
  encrypt::Pike cipher(5, kGenius);
  const Bytes frame = Built("Msg.Login.Req", Msg::Login::Req(), &cipher);
  EXPECT_EQ(frame.size(), 8u + 13u);
  // The next frame continues the keystream right after the 13 name bytes.
  const Bytes next = Built("Msg.Echo.Req", Echo(100), &cipher);
  testnet::RefPike server(5, kGenius);
  // Both enciphered parts are joined and deciphered in one go. The second name comes out right
  // only if the empty body took nothing from the keystream.
  Bytes all(frame.begin() + 8, frame.end());
  all.insert(all.end(), next.begin() + 8, next.end());
  server.Process(all.data(), all.size());
  EXPECT_EQ(std::string(all.begin(), all.begin() + 13), "Msg.Login.Req");
  EXPECT_EQ(std::string(all.begin() + 13, all.begin() + 25), "Msg.Echo.Req");
}

// Makes a pack as the reader would leave it: the buffer starts after the total length word and the
// received count says that everything has arrived. The frame must have at least those four bytes.
Pack Received(const Bytes& frame) {
  Pack p(int32_t(frame.size() - 4));
  std::memcpy(p.buffer.data(), frame.data() + 4, frame.size() - 4);
  p.curRecSize = int32_t(p.buffer.size());
  return p;
}

TEST(PackParseTest, PlainAndEncipheredFrames) {
  Pack plain = Received(Built("Msg.Echo.Req", Echo(7)));
  ASSERT_TRUE(plain.Parse(nullptr));
  EXPECT_EQ(plain.name, "Msg.Echo.Req");
  EXPECT_EQ(plain.ParseContent<Msg::Echo::Req>().code(), 7);

  // Two ciphers from the same token, one for each end. They stay in step because both handle the
  // three frames in the same order.
  encrypt::Pike send(99, kGenius), recv(99, kGenius);
  for (int code : {1, 2, 3}) {
    Pack p = Received(Built("Msg.Echo.Req", Echo(code), &send));
    ASSERT_TRUE(p.Parse(&recv));
    EXPECT_EQ(p.name, "Msg.Echo.Req");
    EXPECT_EQ(p.ParseContent<Msg::Echo::Req>().code(), code);
  }
  // Flag set but no receive cipher: taken unchanged.
  encrypt::Pike other(1, kGenius);
  Bytes frame = Built("Msg.Echo.Req", Echo(1), &other);
  Pack raw = Received(frame);
  ASSERT_TRUE(raw.Parse(nullptr));
  // The parse still succeeds because the name length is readable, but the name consists of the
  // enciphered bytes.
  EXPECT_EQ(raw.name, std::string(frame.begin() + 8, frame.begin() + 20));
}

TEST(PackParseTest, MalformedFramesAreRefused) {
  struct Case {
    const char* what;
    Bytes buffer;  // everything after the total-length word
    // Kept apart from the buffer's size so that a frame can be short of bytes. The incomplete case
    // holds a well-formed 7-byte frame and is refused only because 5 bytes are counted as
    // received.
    int32_t received;
  } cases[] = {
      {"empty", {}, 0},
      {"incomplete", {3, 0, 0, 0, 'a', 'b', 'c'}, 5},
      {"shorter than the name length word", {3, 0}, 2},
      {"name length overruns", {9, 0, 0, 0, 'a', 'b'}, 6},
      {"negative name length", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, 5},
      {"negative with the cipher flag", {1, 0, 0, 0xC0, 'a'}, 5},
  };
  for (const Case& c : cases) {
    // A new frame, and a handed-back one that held a name before.
    for (bool renewed : {false, true}) {
      SCOPED_TRACE(renewed ? "renewed" : "new");
      Pack p(renewed ? 16 : int32_t(c.buffer.size()));
      if (renewed) {
        const Bytes named = {12, 0, 0, 0, 'M', 's', 'g', '.', 'E', 'c', 'h', 'o', '.', 'R', 'e', 's'};
        std::memcpy(p.buffer.data(), named.data(), named.size());
        p.curRecSize = 16;
        ASSERT_TRUE(p.Parse(nullptr));
        ASSERT_EQ(p.name, "Msg.Echo.Res");
        // `Renew` prepares the used pack for a new size. The name parsed before must not survive a
        // refusal, or the bad frame would seem to carry it.
        p.Renew(int32_t(c.buffer.size()));
      }
      // An empty vector may give a null pointer, which `memcpy` does not allow even for zero
      // bytes.
      if (!c.buffer.empty()) std::memcpy(p.buffer.data(), c.buffer.data(), c.buffer.size());
      p.curRecSize = c.received;
      encrypt::Pike cipher(3, kGenius);
      EXPECT_FALSE(p.Parse(&cipher)) << c.what;
      EXPECT_TRUE(p.contentbuf.empty()) << c.what;
      EXPECT_EQ(p.name, "") << c.what;
    }
  }
}

TEST(PackParseTest, UndeclaredFieldsAreDropped) {
  // Msg.Login.Res with code 5, user "u" and an undeclared field 9.
  Bytes frame = Built("Msg.Login.Res", Msg::Login::Res());
  // Field 1 is 5, field 3 is a string of length one, and 0x48 0x2A is field 9 with the value 42,
  // which the message does not declare.
  const Bytes body = {0x08, 0x05, 0x1A, 0x01, 'u', 0x48, 0x2A};
  frame.insert(frame.end(), body.begin(), body.end());
  // The frame was built with an empty body, so its total has to be corrected: 8 + 13 + 7 = 28,
  // which fits the lowest byte.
  frame[0] = uint8_t(frame.size());
  Pack p = Received(frame);
  ASSERT_TRUE(p.Parse(nullptr));
  const auto res = p.ParseContent<Msg::Login::Res>();
  EXPECT_EQ(res.code(), 5);
  EXPECT_EQ(res.user(), "u");
  EXPECT_EQ(res.SerializeAsString(), std::string("\x08\x05\x1A\x01u", 5));

  Pack bad = Received(Built("Msg.Login.Res", Msg::Login::Res()));
  bad.buffer.push_back(0x1A);  // a length-delimited field cut short
  bad.buffer.push_back(0x05);
  bad.curRecSize += 2;
  // `Parse` looks only at the name length and leaves the body alone, so a broken body shows up
  // first when the content is parsed. Here field 3 claims five bytes and none follow.
  ASSERT_TRUE(bad.Parse(nullptr));
  EXPECT_THROW(bad.ParseContent<Msg::Login::Res>(), std::runtime_error);
}

// A byte source over memory that hands out at most `chunk` bytes per read.
struct MemorySource {
  const Bytes& data;
  size_t at = 0;
  size_t chunk = SIZE_MAX;
  size_t Available() const { return data.size() - at; }
  size_t Read(uint8_t* dst, size_t max) {
    // Returns 0 once the data is used up. A small `chunk` imitates a socket that delivers a frame
    // in pieces.
    const size_t n = std::min({max, chunk, Available()});
    std::memcpy(dst, data.data() + at, n);
    at += n;
    return n;
  }
};

struct Cut {
  std::vector<std::string> names;
  std::vector<int> codes;
  std::vector<PackReader::eStep> failures;
};

// Drives the reader over `stream` the way a link's receive loop does: every complete frame
// is parsed and dispatched; a refused length ends the stream (the link would close).
Cut ReadAll(const Bytes& stream, size_t chunk, encrypt::Pike* decipher = nullptr) {
  Cut out;
  MsgHandler handler;
  handler.RegisterHandler("Msg.Echo.Req", [&](const Pack& p) { out.codes.push_back(p.ParseContent<Msg::Echo::Req>().code()); });
  PackReader reader(1 << 20);
  MemorySource src{stream, 0, chunk};
  std::unique_ptr<Pack> pack;
  // The limit turns a reader that never stops into an early end of the loop and not into a hanging
  // test.
  for (int guard = 0; guard < 1 << 22; ++guard) {
    const auto step = reader._RecvIterateMainThread(src, pack);
    if (step == PackReader::eStep::Stop) break;
    if (step != PackReader::eStep::Go) {
      out.failures.push_back(step);
      EXPECT_TRUE(reader.IsIdle());
      break;
    }
    // A `Go` step without a pack means that the frame is not complete yet. A pack that fails to
    // parse is skipped as well, because its total length has already told the reader where the
    // next frame starts.
    if (!pack) continue;
    if (!pack->Parse(decipher)) continue;
    out.names.push_back(pack->name);
    handler.HandleMsg(*pack);
  }
  return out;
}

Bytes Stream(std::initializer_list<int> codes, encrypt::Pike* cipher = nullptr) {
  Bytes s;
  for (int c : codes) {
    const Bytes f = Built("Msg.Echo.Req", Echo(c), cipher);
    s.insert(s.end(), f.begin(), f.end());
  }
  return s;
}

TEST(PackReaderTest, FramesSplitAtAnyByteAreEachDispatchedOnce) {
  const Bytes stream = Stream({1, 2, 300000});
  // The first two frames have 22 bytes each and the third 24, as 300000 takes three varint bytes.
  // Chunks of 21 and 23 bytes therefore drift across the frame boundaries, and the largest one
  // delivers everything at once.
  for (size_t chunk : {size_t(1), size_t(2), size_t(3), size_t(5), size_t(21), size_t(23), SIZE_MAX}) {
    const Cut cut = ReadAll(stream, chunk);
    EXPECT_EQ(cut.codes, (std::vector<int>{1, 2, 300000})) << chunk;
    EXPECT_TRUE(cut.failures.empty());
  }
}

TEST(PackReaderTest, PartialFrameWaitsForMoreBytes) {
  const Bytes stream = Stream({5});
  PackReader reader;
  std::unique_ptr<Pack> pack;
  // Cuts inside the total length word, right after it, and two letters into the name.
  for (size_t cut : {size_t(2), size_t(4), size_t(10)}) {
    const Bytes part(stream.begin(), stream.begin() + long(cut));
    MemorySource src{part};
    reader.Reset();
    while (reader._RecvIterateMainThread(src, pack) == PackReader::eStep::Go) EXPECT_FALSE(pack);
    const Bytes rest(stream.begin() + long(cut), stream.end());
    MemorySource more{rest};
    while (!pack && reader._RecvIterateMainThread(more, pack) == PackReader::eStep::Go) {
    }
    ASSERT_TRUE(pack) << cut;
    ASSERT_TRUE(pack->Parse(nullptr));
    EXPECT_EQ(pack->ParseContent<Msg::Echo::Req>().code(), 5);
  }
}

// One reader over frames of changing names and sizes, each handed back before the next read
// as a link does: every frame reads as if it were the first, a refused one included (its name
// is empty, not the last frame's), and a large frame in between changes nothing.
TEST(PackReaderTest, AFrameHandedBackLeavesNothingInTheNext) {
  const struct {
    std::string name;
    size_t data;  // bytes of 'x' in the body; npos: a frame whose name length overruns it
  } frames[] = {
      {"Msg.GameMaster.Res", 300}, {"", std::string::npos},     {"Msg.GameMaster.Res", 2},
      {"M.G", 40},                 {"Msg.GameMaster.Res", 100000}, {"Msg.GameMaster.Res", 5},
      {"", 0},                     {"Msg.GameMaster.Res", 70000},  {"", std::string::npos},
      {"Msg.GameMaster.Res", 1},
  };
  encrypt::Pike send(77, kGenius);
  Bytes stream;
  std::vector<std::string> want;
  for (const auto& f : frames) {
    Bytes b;
    if (f.data == std::string::npos) {
      // The total of 12 is right but the name length of 200 is not. The frame is plain and takes
      // nothing from the keystream, so the enciphered frames around it stay readable.
      b = {12, 0, 0, 0, 200, 0, 0, 0, 'a', 'b', 'c', 'd'};
      want.push_back("refused:");
    } else {
      Msg::GameMaster::Res m;
      m.set_data(std::string(f.data, 'x'));
      b = Built(f.name, m, &send);
      want.push_back(f.name + ":" + std::to_string(f.data));
    }
    stream.insert(stream.end(), b.begin(), b.end());
  }
  const int32_t target = LogMgr::nLogOutType;
  LogMgr::nLogOutType = LogMgr::LOGTARG_NONE;
  for (size_t chunk : {size_t(3), size_t(1000), SIZE_MAX}) {
    // The stream is read again from its start for every chunk size, so the decipher has to start
    // over too.
    encrypt::Pike dec(77, kGenius);
    PackReader reader(1 << 20);
    MemorySource src{stream, 0, chunk};
    std::unique_ptr<Pack> pack;
    std::vector<std::string> got;
    // The stream holds about 170 KB, so even at 3 bytes a read it takes some 57 000 reads, well
    // below this limit.
    for (int guard = 0; guard < 1 << 20; ++guard) {
      const auto step = reader._RecvIterateMainThread(src, pack);
      if (step == PackReader::eStep::Stop) break;
      ASSERT_EQ(step, PackReader::eStep::Go);
      if (!pack) continue;
      if (!pack->Parse(&dec)) {
        // The name is added so that one left over from the previous frame would make the entry
        // differ from the bare "refused:".
        got.push_back("refused:" + pack->name);
        continue;
      }
      const auto m = pack->ParseContent<Msg::GameMaster::Res>();
      const bool allX = m.data().find_first_not_of('x') == std::string::npos;
      got.push_back(pack->name + ":" + std::to_string(m.data().size()) + (allX ? "" : " (stray bytes)"));
    }
    EXPECT_EQ(got, want) << chunk;
  }
  LogMgr::nLogOutType = target;
}

TEST(PackReaderTest, RefusedLengths) {
  const struct {
    const char* what;
    // The last word below is 0x00100001, or 1048577, one more than the limit of 1 << 20 that
    // `ReadAll` gives its reader.
    Bytes word;
  } cases[] = {
      {"zero", {0, 0, 0, 0}},
      {"one", {1, 0, 0, 0}},
      {"three", {3, 0, 0, 0}},
      {"negative", {0xF0, 0xFF, 0xFF, 0xFF}},
      {"above the bound", {0x01, 0x00, 0x10, 0x00}},
  };
  for (const auto& c : cases) {
    Bytes stream = c.word;
    const Bytes after = Stream({9});
    stream.insert(stream.end(), after.begin(), after.end());
    // One byte per read makes the length word arrive in four steps. The good frame behind it must
    // not be dispatched, since a refused length leaves no known boundary.
    const Cut cut = ReadAll(stream, 1);
    EXPECT_EQ(cut.failures, std::vector<PackReader::eStep>{PackReader::eStep::BadLength}) << c.what;
    EXPECT_TRUE(cut.codes.empty()) << c.what;
  }
}

TEST(PackReaderTest, BadNameLengthDropsOnlyThatFrame) {
  Bytes stream = {12, 0, 0, 0, 200, 0, 0, 0, 'a', 'b', 'c', 'd'};
  const Bytes after = Stream({4});
  stream.insert(stream.end(), after.begin(), after.end());
  const Cut cut = ReadAll(stream, SIZE_MAX);
  EXPECT_EQ(cut.codes, std::vector<int>{4});
}

// Mutated frame streams under a fixed seed: nothing may crash, hang or overrun, and with a
// decipher attached the reader must stay usable.
TEST(PackReaderTest, RandomlyMutatedStreams) {
  std::mt19937 rng(20240601);
  encrypt::Pike send(11, kGenius);
  const Bytes base = [&] {
    // The -1 is written as a ten-byte varint, which gives the mix a longer frame than the small
    // codes do.
    Bytes s = Stream({1, 2, 3, 100, -1, 77777});
    const Bytes enc = Stream({4, 5, 6}, &send);
    s.insert(s.end(), enc.begin(), enc.end());
    return s;
  }();
  const int32_t target = LogMgr::nLogOutType;
  LogMgr::nLogOutType = LogMgr::LOGTARG_NONE;  // thousands of refused frames
  for (int round = 0; round < 3000; ++round) {
    Bytes s = base;
    const int edits = 1 + int(rng() % 6);
    for (int e = 0; e < edits; ++e) {
      const size_t at = rng() % s.size();
      switch (rng() % 4) {
        case 0: s[at] = uint8_t(rng()); break;
        case 1: s[at] ^= uint8_t(1u << (rng() % 8)); break;
        case 2: s.erase(s.begin() + long(at)); break;
        default: s.insert(s.begin() + long(at), uint8_t(rng())); break;
      }
      // The next edit takes a remainder by the size, which must not be zero.
      if (s.empty()) s.push_back(0);
    }
    encrypt::Pike recv(11, kGenius);
    // The result is not looked at, because a mutated stream has no fixed outcome; what counts is
    // that the call returns and that the idle check inside it holds. Messages that no longer parse
    // throw in the handler and are caught by `HandleMsg`.
    ReadAll(s, 1 + rng() % 40, &recv);
  }
  LogMgr::nLogOutType = target;
}

}  // namespace
