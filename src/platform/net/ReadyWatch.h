#pragma once
// Tells, without a call to the socket, whether anything may have reached a descriptor since
// it was last asked: a thread of its own sleeps on every watched descriptor and marks the one
// that data, a hang-up or an error reaches. An idle link polled once a frame saves its call to
// the socket, which after the frame's sleep costs more than the rest of the link's frame.
//
// The owner's thread asks; the watching thread is the process's one. A watch that cannot be
// set up reports "maybe" every time, so that its owner asks the socket as without it.
#include <cstdint>
#include <memory>

namespace net {

class ReadyWatch {
 public:
  explicit ReadyWatch(int fd);  // a negative descriptor watches nothing: always "maybe"
  ~ReadyWatch();
  ReadyWatch(const ReadyWatch&) = delete;
  ReadyWatch& operator=(const ReadyWatch&) = delete;

  // True the first time, and afterwards when something may have reached the descriptor since
  // the last true; the watch starts anew from this call, so that what comes while the owner
  // reads is told next time.
  bool TakeReady();

 private:
  class Watcher;
  struct Mark;
  std::shared_ptr<Watcher> mWatcher;  // it outlives its watches, at exit too
  std::shared_ptr<Mark> mMark;
  int mFd = -1;
  uint64_t mId = 0;
};

}  // namespace net
