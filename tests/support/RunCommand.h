#pragma once
// A shell command run to its end by a test: its exit status and what it wrote (stderr joined to
// stdout by the command's own "2>&1" where a test wants both).
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testsupport {

struct CommandRun {
  int status = -1;  // the exit status; -1 when the command did not start or exit
  std::string out;
};

inline CommandRun RunCommand(const std::string& cmd) {
  CommandRun r;
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, f)) r.out += buf;
  const int rc = pclose(f);
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return r;
}

}  // namespace testsupport
