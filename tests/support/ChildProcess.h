#pragma once
// Child processes of tests: the Go KCP peer, a second client.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

// A child process whose stdout is a pipe, or with a file given, goes to that file (with its
// stderr, so that a chatty child never blocks on a full pipe); killed (by its pid) and reaped
// on destruction.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& args, const std::string& sOutFile = {}) {
    int fds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (sOutFile.empty()) {
      if (pipe(fds) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return;
      }
      posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
      posix_spawn_file_actions_addclose(&actions, fds[0]);
    } else {
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, sOutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&mPid, argv[0], &actions, nullptr, argv.data(), environ) != 0) mPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (fds[1] >= 0) close(fds[1]);
    mOut = fds[0];
  }
  ~ChildProcess() {
    if (mPid > 0 && !mStatus) {
      kill(mPid, SIGTERM);
      int st = 0;
      waitpid(mPid, &st, 0);
    }
    if (mOut >= 0) close(mOut);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return mPid > 0; }

  // One line of stdout without its newline (piped children only); nullopt on time-out or end
  // of output.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout) {
    if (mOut < 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
      if (auto nl = mPending.find('\n'); nl != std::string::npos) {
        std::string line = mPending.substr(0, nl);
        mPending.erase(0, nl + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{mOut, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char buf[512];
      const ssize_t n = read(mOut, buf, sizeof buf);
      if (n <= 0) return std::nullopt;
      mPending.append(buf, static_cast<size_t>(n));
    }
  }

  // Exit status once the process has ended within the time-out, else nullopt.
  std::optional<int> Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!TryWait() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return TryWait();
  }

  // Exit status once the process has ended (without waiting), else nullopt.
  std::optional<int> TryWait() {
    if (!mStatus && mPid > 0) {
      int st = 0;
      if (waitpid(mPid, &st, WNOHANG) == mPid) mStatus = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    return mStatus;
  }

 private:
  pid_t mPid = -1;
  int mOut = -1;
  std::string mPending;
  std::optional<int> mStatus;
};

}  // namespace testsupport
