// devservers: starts the loopback servers of the login road and, with --run, runs the
// client against them (adding the options that point it there), then stops them.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "DevServers.h"

namespace {

const char* kUsage =
    "usage: devservers [options] [--run CLIENT [CLIENT OPTIONS...]]\n"
    "  --candidates N   roles the account has on the game server (default 0: role creation)\n"
    "  --empty-servers  the game server lists no servers\n"
    "  --strong-monsters  the level's monsters hit a hundred times harder: the hero loses\n"
    "  --update NAME=TEXT  offer an update file (repeatable)\n"
    "  --run CLIENT ... run the client against the servers, then stop them; the client gets\n"
    "                   --gate-url, --update-url, --account-url and --auto\n"
    "  --help           show this text\n"
    "Without --run the servers run until the standard input ends.\n";

}  // namespace

int main(int argc, char** argv) {
  devservers::Options opts;
  opts.mapUpdateFiles["readme_update.txt"] = "downloaded by the hot update\n";
  opts.bTownEntry = true;  // town entry: the chosen role walks into the world town
  opts.bPVELevel = true;   // PVE level: the town offers a small level
  opts.bItemRoad = true;   // back in the town, the role strengthens and combines
  opts.bSocial = true;     // a scripted second account chats in the town
  std::vector<std::string> client;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--candidates" && i + 1 < argc) {
      opts.nCandidates = std::atoi(argv[++i]);
    } else if (a == "--strong-monsters") {
      opts.bStrongMonsters = true;
    } else if (a == "--empty-servers") {
      opts.bEmptyServerList = true;
    } else if (a == "--update" && i + 1 < argc) {
      std::string v = argv[++i];
      size_t eq = v.find('=');
      if (eq == std::string::npos) {
        std::fprintf(stderr, "devservers: --update takes NAME=TEXT\n");
        return 2;
      }
      opts.mapUpdateFiles[v.substr(0, eq)] = v.substr(eq + 1);
    } else if (a == "--run" && i + 1 < argc) {
      client.assign(argv + i + 1, argv + argc);
      break;
    } else {
      std::fprintf(stderr, "devservers: unknown option %s\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  devservers::DevServers servers(opts);
  servers.Start();
  std::printf("devservers: gate list %s, update files %s, account check %s, game server 127.0.0.1:%d\n",
              servers.GateUrl().c_str(), servers.UpdateUrl().c_str(), servers.BaseUrl().c_str(), servers.GamePort());
  std::fflush(stdout);
  if (client.empty()) {
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
  }
  client.insert(client.end(), {"--gate-url", servers.GateUrl(), "--update-url", servers.UpdateUrl(), "--account-url",
                               servers.BaseUrl(), "--auto"});
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> args;
    for (auto& s : client) args.push_back(s.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    std::perror("devservers: cannot run the client");
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Town entry: what of the walk reached the game server.
  const auto walked = servers.SyncPositions();
  if (!walked.empty())
    std::printf("devservers: the main role reported %zu positions, the last at x=%.2f z=%.2f\n", walked.size(),
                walked.back()[0], walked.back()[2]);
  // PVE level: the scenes asked for and the stars of each level end.
  for (int32_t scene : servers.SceneRequests()) std::printf("devservers: the client asked for scene %d\n", scene);
  for (int32_t stars : servers.LevelEnds()) std::printf("devservers: the level ended with %d stars\n", stars);
  servers.Stop();
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
