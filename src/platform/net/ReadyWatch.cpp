#include "platform/net/ReadyWatch.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace net {

// Its own cache line: the watching thread writes it only when something came.
struct alignas(64) ReadyWatch::Mark {
  std::atomic<bool> ready{true};
  std::atomic<bool> ended{false};  // the watching thread has ended: "maybe" from now on
};

class ReadyWatch::Watcher {
 public:
  Watcher() {
    mEpoll = ::epoll_create1(EPOLL_CLOEXEC);
    mStop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = 0;  // the stop signal; watches count from 1
    if (mEpoll < 0 || mStop < 0 || ::epoll_ctl(mEpoll, EPOLL_CTL_ADD, mStop, &ev) != 0) return;
    try {
      mThread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
    }
  }
  ~Watcher() {
    if (mThread.joinable()) {
      const uint64_t one = 1;
      [[maybe_unused]] const ssize_t n = ::write(mStop, &one, sizeof one);
      mThread.join();
    }
    if (mStop >= 0) ::close(mStop);
    if (mEpoll >= 0) ::close(mEpoll);
  }
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  static std::shared_ptr<Watcher> Shared() {
    static const std::shared_ptr<Watcher> w = std::make_shared<Watcher>();
    return w;
  }

  // 0 when the descriptor cannot be watched.
  uint64_t Add(int fd, std::shared_ptr<Mark> mark) {
    if (!mThread.joinable()) return 0;
    std::lock_guard lock(mMutex);
    if (mEnded) return 0;
    const uint64_t id = mNextId++;
    mMarks.emplace(id, std::move(mark));
    epoll_event ev = Armed(id);
    if (::epoll_ctl(mEpoll, EPOLL_CTL_ADD, fd, &ev) != 0) {
      mMarks.erase(id);
      return 0;
    }
    return id;
  }
  // Once it told, a watch sleeps until its owner took the mark: at most one wake-up a take.
  bool Rearm(int fd, uint64_t id) {
    epoll_event ev = Armed(id);
    return ::epoll_ctl(mEpoll, EPOLL_CTL_MOD, fd, &ev) == 0;
  }
  void Remove(int fd, uint64_t id) {
    std::lock_guard lock(mMutex);
    // The descriptor may be closed already, which took it out of the set.
    ::epoll_ctl(mEpoll, EPOLL_CTL_DEL, fd, nullptr);
    mMarks.erase(id);
  }

 private:
  static epoll_event Armed(uint64_t id) {
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;  // hang-ups and errors are always told
    ev.data.u64 = id;
    return ev;
  }

  void Run() {
    epoll_event events[16];
    for (;;) {
      const int n = ::epoll_wait(mEpoll, events, 16, -1);
      if (n < 0 && errno == EINTR) continue;
      std::lock_guard lock(mMutex);
      if (n < 0) return End();
      for (int i = 0; i < n; ++i) {
        if (events[i].data.u64 == 0) return End();
        // A watch removed after the wait took its event is no longer in the map.
        if (auto it = mMarks.find(events[i].data.u64); it != mMarks.end())
          it->second->ready.store(true, std::memory_order_release);
      }
    }
  }

  // At exit or on a failed wait: no mark would be set any more. Under the mutex.
  void End() {
    mEnded = true;
    for (auto& [id, mark] : mMarks) mark->ended.store(true, std::memory_order_release);
  }

  int mEpoll = -1, mStop = -1;
  std::mutex mMutex;
  std::map<uint64_t, std::shared_ptr<Mark>> mMarks;
  uint64_t mNextId = 1;
  bool mEnded = false;
  std::thread mThread;
};

ReadyWatch::ReadyWatch(int fd) : mMark(std::make_shared<Mark>()), mFd(fd) {
  if (fd < 0) return;
  mWatcher = Watcher::Shared();
  mId = mWatcher->Add(fd, mMark);
}

ReadyWatch::~ReadyWatch() {
  if (mId) mWatcher->Remove(mFd, mId);
}

bool ReadyWatch::TakeReady() {
  if (!mId) return true;
  if (!mMark->ready.exchange(false, std::memory_order_acq_rel)) return mMark->ended.load(std::memory_order_acquire);
  // Armed again before the owner reads: what comes from now on is told, what came is read.
  if (!mWatcher->Rearm(mFd, mId)) {
    // Unwatchable from now on: every take says "maybe".
    mWatcher->Remove(mFd, mId);
    mId = 0;
  }
  return true;
}

}  // namespace net
