#pragma once
// A test's own bound on code that must end: past the time given, the process names what did
// not end and aborts, so a hang fails at once and by name instead of at CTest's timeout.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace testsupport {

class Watchdog {
 public:
  Watchdog(std::chrono::seconds limit, std::string what)
      : mWhat(std::move(what)), mThread([this, limit] {
          std::unique_lock<std::mutex> lock(mMutex);
          if (mCv.wait_for(lock, limit, [this] { return mDone; })) return;
          std::fprintf(stderr, "watchdog: %s did not end within %lld s\n", mWhat.c_str(),
                       static_cast<long long>(limit.count()));
          std::fflush(stderr);
          std::abort();
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mDone = true;
    }
    mCv.notify_one();
    mThread.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::string mWhat;
  std::mutex mMutex;
  std::condition_variable mCv;
  bool mDone = false;
  std::thread mThread;  // last: it starts once the rest is made
};

}  // namespace testsupport
