// devservers: starts the loopback servers of the login road and the battle-sync relay and,
// with --run, runs the client against them (adding the options that point it there) with a
// second client process playing Mira, the road's team mate; then judges the two clients'
// fights from their logs and stops the servers. The exit status is the client's, or 3 when
// the client ended well but the fights' verdict failed.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DevServers.h"
#include "ScriptedAccount.h"
#include "TeamFightData.h"
#include "DuelData.h"
#include "RunVerdict.h"
#include "support/ChildProcess.h"

namespace {

// The text goes to stdout for --help and to stderr after an unknown option. DEVSERVERS_WORLD_DIR
// has to be a string literal, because the compiler joins it with its neighbours here. The option
// names are matched by hand in main's chain of comparisons, so a new option needs a change in both
// places.
const char* kUsage =
    "usage: devservers [options] [--run CLIENT [CLIENT OPTIONS...]]\n"
    "  --candidates N   roles the account has on the game server (default 0: role creation)\n"
    "  --empty-servers  the game server lists no servers\n"
    "  --strong-monsters  the level's monsters hit a hundred times harder: the hero loses\n"
    "  --update NAME=TEXT  offer an update file (repeatable)\n"
    "  --run CLIENT ... run the client against the servers, then stop them; the client gets\n"
    "                   --gate-url, --update-url, --account-url and --auto; a second client\n"
    "                   process plays Mira (its persist folder beside the first's, with \"-mate\")\n"
    "  --no-mate        no team fight: no battle-sync relay and, with --run, no second client\n"
    "  --data DIR       without --run: the packaged data whose configuration the update offers\n"
    "                   again, naming the relay's port (with --run: the client's --data)\n"
    "  --help           show this text\n"
    "Without --run the servers run until the standard input ends.\n"
    "The tables the game server sends are text files, read at the start:\n"
    "  " DEVSERVERS_WORLD_DIR "\n"
    "  (a folder per part of the world, a protobuf text file per table; edit them to change the\n"
    "  world; the build checks them, and devworld_check DIR checks a folder by hand).\n"
    "  A folder's rows are sent when every option its name lists after the feature holds, and\n"
    "  none it lists as .noNAME: strong with --strong-monsters, teamfight unless --no-mate; town,\n"
    "  level, itemroad, social and towerfloor always hold here.\n";

}  // namespace

// Runs in a fixed order: settle the options, start the servers, start Mira's client and then the
// road's, wait for both, read what the servers recorded and the clients logged, stop the servers.
// Without --run it leaves early, once the standard input ends. A usage error returns 2 before any
// server starts.
int main(int argc, char** argv) {
  devservers::Options opts;
  // Offered on every run unless --update names the same file: the map holds one text per name, so
  // the later assignment replaces this one.
  opts.mapUpdateFiles["readme_update.txt"] = "downloaded by the hot update\n";
  opts.bTownEntry = true;  // town entry: the chosen role walks into the world town
  opts.bPVELevel = true;   // PVE level: the town offers a small level
  opts.bTowerFloor = true;  // and a tower floor the hero loses, after one relive
  opts.bItemRoad = true;   // back in the town, the role strengthens and combines
  opts.bSocial = true;     // a scripted second account chats in the town
  std::vector<std::string> client;
  bool mate = true;
  std::string dataDir;
  // An option that takes a value matches only when another argument follows. A trailing
  // "--candidates" therefore falls through to the last branch and is reported as unknown. Each ++i
  // inside the loop consumes the value, so that it is not read as an option itself.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--candidates" && i + 1 < argc) {
      opts.nCandidates = std::atoi(argv[++i]);
    } else if (a == "--strong-monsters") {
      opts.bStrongMonsters = true;
    } else if (a == "--no-mate") {
      mate = false;
    } else if (a == "--data" && i + 1 < argc) {
      dataDir = argv[++i];
    } else if (a == "--empty-servers") {
      opts.bEmptyServerList = true;
    } else if (a == "--update" && i + 1 < argc) {
      std::string v = argv[++i];
      // Splits at the first '=', so the text may hold more of them: "a.txt=x=1" offers the file
      // a.txt with the text "x=1". An empty text after the '=' is accepted.
      size_t eq = v.find('=');
      if (eq == std::string::npos) {
        std::fprintf(stderr, "devservers: --update takes NAME=TEXT\n");
        return 2;
      }
      opts.mapUpdateFiles[v.substr(0, eq)] = v.substr(eq + 1);
    } else if (a == "--run" && i + 1 < argc) {
      // Everything after --run belongs to the client, its program path first, so options for the
      // servers have to come before it. The loop ends here because the remaining words are not
      // this program's to judge.
      client.assign(argv + i + 1, argv + argc);
      break;
    } else {
      std::fprintf(stderr, "devservers: unknown option %s\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  // The client's folders and run time, as its options give them.
  auto clientOption = [&](const std::string& name, const std::string& dflt) {
    // Starts at 1 to skip the program path and stops one short of the end, so a name in last place
    // has no value and gives the default. The first occurrence wins. An empty client list gives
    // the default too.
    for (size_t i = 1; i + 1 < client.size(); ++i)
      if (client[i] == name) return client[i + 1];
    return dflt;
  };
  const std::string persist = clientOption("--persist", "persist");
  // Mira's client gets a persist folder of its own, since both processes write a LogMgr.txt there
  // and the verdict compares the two.
  const std::string matePersist = persist + "-mate";
  // With --run the client's own --data decides, or "data" without one; a --data given before --run
  // is overwritten here.
  if (!client.empty()) dataDir = clientOption("--data", "data");
  if (mate) {
    // The team fight: Mira's device and the road's meet on the battle-sync relay, whose port
    // the configuration update names.
    opts.bTeamFight = true;
    if (!dataDir.empty()) opts.sConfBundle = dataDir + "/Resources/Bundles/android/conf.bytes";
  }
  // The options must be complete by this point; nothing below changes them.
  devservers::DevServers servers(opts);
  servers.Start();
  std::printf("devservers: gate list %s, update files %s, account check %s, game server 127.0.0.1:%d\n",
              servers.GateUrl().c_str(), servers.UpdateUrl().c_str(), servers.BaseUrl().c_str(), servers.GamePort());
  // Flushed at once, because a reader on a pipe would otherwise not see the addresses while the
  // servers wait for input.
  std::fflush(stdout);
  if (mate)
    std::printf("devservers: battle-sync relay on udp 127.0.0.1:%d%s\n", servers.RelayPort(),
                opts.sConfBundle.empty() ? " (no --data: the clients keep their own port)" : "");
  if (client.empty()) {
    std::string line;
    // The lines themselves are ignored; only the end of the input matters. Started with /dev/null
    // as its input, the program therefore ends right away.
    while (std::getline(std::cin, line)) {
    }
    return 0;
  }
  // Added only after Start, since the addresses are asked of the running servers. They go behind
  // the options the user gave.
  client.insert(client.end(), {"--gate-url", servers.GateUrl(), "--update-url", servers.UpdateUrl(), "--account-url",
                               servers.BaseUrl(), "--auto"});
  // Stays null with --no-mate, which later skips the whole comparison of the two clients.
  std::unique_ptr<testsupport::ChildProcess> mateProcess;
  if (mate && !client.empty()) {
    // The error code keeps create_directories from throwing; a folder left by an earlier run is no
    // error.
    std::error_code ec;
    std::filesystem::create_directories(matePersist, ec);
    const std::string script = matePersist + "/mira.lua";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the process that reads it starts.
    std::ofstream(script) << "print('Mira waits by the crypt for her team')\n";
    // The same program and data as the road's client, but with the scripted account as its user
    // and its own folder.
    std::vector<std::string> args = {client[0], "--data", clientOption("--data", "data"), "--persist", matePersist,
                                     "--gate-url", servers.GateUrl(), "--update-url", servers.UpdateUrl(),
                                     "--account-url", servers.BaseUrl(), "--sdk-user", devservers::kScriptedUser, "--auto",
                                     "--script", script, "--console", "road"};
    // Passed on only when the road's client has it, so that both get the same run time.
    if (const std::string secs = clientOption("--seconds", ""); !secs.empty()) args.insert(args.end(), {"--seconds", secs});
    mateProcess = std::make_unique<testsupport::ChildProcess>(args, matePersist + "/console.txt");
    std::printf("devservers: Mira's device runs beside (its console: %s)\n", (matePersist + "/console.txt").c_str());
    std::fflush(stdout);
  }
  pid_t pid = fork();
  if (pid == 0) {
    // execv wants mutable pointers and a null at the end. They point into the strings of client,
    // which stay unchanged until the new program replaces this one.
    std::vector<char*> args;
    for (auto& s : client) args.push_back(s.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    std::perror("devservers: cannot run the client");
    // Reached only when execv fails. _exit skips the exit handlers and stream flushes that the
    // child inherited from the parent; 127 is the shell's status for a command that cannot be
    // found, and becomes this program's own exit status.
    _exit(127);
  }
  int status = 0;
  // The servers' records are read only after this, when the road's client can add nothing more.
  waitpid(pid, &status, 0);
  std::vector<std::string> failures;  // the run's verdict
  // Town entry: what of the walk reached the game server.
  const auto walked = servers.SyncPositions();
  if (!walked.empty())
    std::printf("devservers: the main role reported %zu positions, the last at x=%.2f z=%.2f\n", walked.size(),
                walked.back()[0], walked.back()[2]);
  // PVE level: the scenes asked for and the stars of each level end.
  for (int32_t scene : servers.SceneRequests()) std::printf("devservers: the client asked for scene %d\n", scene);
  for (int32_t stars : servers.LevelEnds()) std::printf("devservers: the level ended with %d stars\n", stars);
  if (mateProcess) {
    // Has to come before her log is read below; the limit keeps a hanging second client from
    // holding up the verdict for good.
    mateProcess->Wait(std::chrono::seconds(15));
    for (const auto& [role, stars] : servers.TeamFightEnds())
      std::printf("devservers: the team fight ended for role %lld with %d stars\n", static_cast<long long>(role), stars);
    // Card positions count from 0 and are printed from 1: position 0 shows as card 1.
    for (const auto& [role, pos, bFree] : servers.TeamFlips())
      std::printf("devservers: on the team's result form role %lld turned %s card %d\n", static_cast<long long>(role),
                  bFree ? "free" : "paid", pos + 1);
    // A log that does not open gives an empty text rather than an error, so the judges run in any
    // case.
    auto read = [](const std::string& path) {
      std::ifstream in(path, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      return text.str();
    };
    const std::string mineAll = read(persist + "/LogMgr.txt"), hersAll = read(matePersist + "/LogMgr.txt");
    // The team fight is judged on what BeforeDuel returns of each log, the duel on the whole logs.
    const std::string mine = devservers::BeforeDuel(mineAll), hers = devservers::BeforeDuel(hersAll);
    const devservers::TeamVerdict team = devservers::JudgeTeamFight(mine, hers);
    std::printf("devservers: team fight: outcome %s and %s, end HP \"%s\" and \"%s\": %s\n",
                team.sOutcomeA.empty() ? "none" : team.sOutcomeA.c_str(),
                team.sOutcomeB.empty() ? "none" : team.sOutcomeB.c_str(), team.sEndHPA.c_str(), team.sEndHPB.c_str(),
                team.Passed() ? "the two agreed" : "the two differ");
    // The team's result form: whether each client showed the other's card.
    auto sawMate = [](const std::string& log) { return log.find("AutoTeamFight: sees the mate's card") != std::string::npos; };
    // Printed for information only; a card not shown adds no failure.
    std::printf("devservers: team cards: the road's client %s Mira's card; Mira's %s the road's\n",
                sawMate(mine) ? "shows" : "does not show", sawMate(hers) ? "shows" : "does not show");
    for (int32_t arg : servers.ArenaEnds())
      std::printf("devservers: the arena fight ended with %s\n", arg > 0 ? "a win" : "a loss");
    for (const auto& [role, arg] : servers.DuelEnds())
      std::printf("devservers: the duel's level end from role %lld with %d\n", static_cast<long long>(role), arg);
    const devservers::DuelVerdict duel = devservers::JudgeDuel(mineAll, hersAll);
    std::string fields, first;
    for (const std::string& f : duel.lstFieldsDiffering) fields += (fields.empty() ? "" : ", ") + f;
    // A negative frame number means that no frame differed, and the phrase is left out of the line
    // below.
    if (duel.nFirstDiffering >= 0) first = ", the first at sync frame " + std::to_string(duel.nFirstDiffering);
    std::printf("devservers: duel over at sync frame %s; %zu and %zu sync frames logged up to its end, %d "
                "compared, %d differ%s%s; %zu distinct\n",
                duel.sEnd.empty() ? "none" : duel.sEnd.c_str(), duel.nFramesA, duel.nFramesB, duel.nCompared,
                duel.nDiffering, first.c_str(), fields.empty() ? "" : (" in " + fields).c_str(), duel.nDistinct);
    const std::string ra = devservers::DuelResultIn(mineAll), rb = devservers::DuelResultIn(hersAll);
    std::printf("devservers: duel result on the road's client: %s\n", ra.empty() ? "none" : ra.c_str());
    std::printf("devservers: duel result on Mira's: %s\n", rb.empty() ? "none" : rb.c_str());
    // Failures of both fights go into one list, prefixed so that the output tells which fight each
    // belongs to.
    for (const std::string& f : team.lstFailures) failures.push_back("team fight: " + f);
    for (const std::string& f : duel.lstFailures) failures.push_back("duel: " + f);
  }
  servers.Stop();
  // A client ended by a signal has no exit status and counts as 1.
  const int clientStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  for (const std::string& f : failures) std::printf("devservers: FAILED: %s\n", f.c_str());
  std::printf("devservers: the run %s\n", clientStatus != 0 ? "failed: the client's exit status is not 0"
                                           : failures.empty() ? "passed" : "failed");
  // The client's own status goes first: 127 with failed fights returns 127, 0 with a failed fight
  // returns 3, and 0 without failures returns 0.
  return clientStatus != 0 ? clientStatus : failures.empty() ? 0 : 3;
}
