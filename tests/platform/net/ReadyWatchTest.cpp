// The readiness watch on a socket pair: what it tells after data, a read, a hang-up, and
// beside other watches.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "WatchWaits.h"
#include "platform/net/ReadyWatch.h"

namespace {

using net::ReadyWatch;

struct Pair {
  Pair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fd), 0); }
  ~Pair() {
    for (int f : fd)
      if (f >= 0) ::close(f);
  }
  void Write(char c = 'x') { ASSERT_EQ(::write(fd[1], &c, 1), 1); }
  int ReadAll() {
    char buf[64];
    int n = 0;
    for (ssize_t r; (r = ::read(fd[0], buf, sizeof buf)) > 0;) n += int(r);
    return n;
  }
  void CloseFar() {
    ::close(fd[1]);
    fd[1] = -1;
  }
  int fd[2] = {-1, -1};
};

bool Told(ReadyWatch& w) {
  return watchwaits::ToldWithin([&] { return w.TakeReady(); });
}
bool Quiet(ReadyWatch& w) {
  return watchwaits::Quiet([&] { return w.TakeReady(); });
}
bool FallsQuiet(ReadyWatch& w) {
  return watchwaits::FallsQuiet([&] { return w.TakeReady(); });
}

TEST(ReadyWatch, TellsDataUntilItIsReadAndNothingWhileNothingComes) {
  Pair p;
  ReadyWatch w(p.fd[0]);
  EXPECT_TRUE(w.TakeReady()) << "nothing is known before the first take";
  EXPECT_TRUE(Quiet(w));

  p.Write();
  EXPECT_TRUE(Told(w));
  // Left unread, the byte is told again at the next take after it.
  EXPECT_TRUE(Told(w));
  EXPECT_EQ(p.ReadAll(), 1);
  // A take armed while the byte was there may tell once more after the read; then nothing.
  EXPECT_TRUE(FallsQuiet(w));

  p.Write();
  p.Write();
  EXPECT_TRUE(Told(w));
  EXPECT_EQ(p.ReadAll(), 2);
  EXPECT_TRUE(FallsQuiet(w));
  p.Write();
  EXPECT_TRUE(Told(w));
}

TEST(ReadyWatch, TellsTheFarEndsHangUp) {
  Pair p;
  ReadyWatch w(p.fd[0]);
  w.TakeReady();
  ASSERT_TRUE(Quiet(w));
  p.CloseFar();
  EXPECT_TRUE(Told(w));
  char c;
  EXPECT_EQ(::read(p.fd[0], &c, 1), 0) << "end of stream";
}

TEST(ReadyWatch, WatchesAreApartAndOneWithoutADescriptorAlwaysSaysMaybe) {
  Pair a, b;
  auto wa = std::make_unique<ReadyWatch>(a.fd[0]);
  ReadyWatch wb(b.fd[0]);
  wa->TakeReady();
  wb.TakeReady();
  a.Write();
  EXPECT_TRUE(Told(*wa));
  EXPECT_TRUE(Quiet(wb)) << "b was told a's data";

  // Gone before its socket closes, a watch leaves the others working.
  wa.reset();
  b.Write();
  EXPECT_TRUE(Told(wb));

  ReadyWatch none(-1);
  EXPECT_TRUE(none.TakeReady());
  EXPECT_TRUE(none.TakeReady());
}

}  // namespace
