/*
 * Turns the argument list into a ClientOptions and builds the help text. Parsing runs left to
 * right and stops at the first bad argument; a repeated option keeps its last value. Asking for
 * help only sets a flag, so a bad option after it is still an error. The road's step names come
 * from RoadStepNames both for the check and for the help, which keeps the two in agreement.
 * Options that need another one, such as --idle with --auto, are not checked against each other
 * here.
 */
#include "ClientOptions.h"

#include <algorithm>
#include <charconv>

#include "AutoPlay.h"

namespace {
// The whole text must be the number: "12" passes, while "12x", an empty text and a value too large
// for int fail. After "12x" `out` already holds 12, so it counts only when the result is true.
bool ParseInt(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// std::stod throws when there is no number or it is out of range, which becomes false here. It
// also stops quietly at the first character it can't use, so "1.5s" is caught by comparing the
// count of characters used.
bool ParseDouble(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}
}  // namespace

namespace {
std::string StepNameList() {
  std::string out, line = "                    ";
  for (const std::string& n : RoadStepNames()) {
    // The 2 leaves room for the space before the name and one column more. With a line of 84
    // characters a name of 10 still fits (96) and makes it 95 long; from 85 on it starts a new
    // line.
    if (line.size() + n.size() + 2 > 96) {
      out += line + "\n";
      line = "                    ";
    }
    line += " " + n;
  }
  // The loop flushes a line only when the next name overflows it, so the last one is added here.
  return out + line + "\n";
}
}  // namespace

// The defaults in this text are written by hand and have to follow the ones in ClientOptions when
// those change.
std::string ClientUsage() {
  return "usage: client [options]\n"
         "  --data DIR         packaged data folder (default: data)\n"
         "  --persist DIR      persistent data folder (default: persist)\n"
         "  --frames N         run N frames, then exit (default: until quit)\n"
         "  --seconds S        run S seconds of frame time, then exit\n"
         "  --unpaced          run fixed frame steps at full speed instead of real time\n"
         "  --log-level L      error, warning, info or debug (default: info)\n"
         "  --log-file         write the log to LogMgr.txt in the persistent folder\n"
         "  --console C        all: every log line on the console (default); road: the road's steps\n"
         "                     on stdout, warnings and errors on stderr, and this run's whole log\n"
         "                     in LogMgr.txt in the persistent folder\n"
         "  --gate-url URL     gate list address\n"
         "  --update-url URL   base address of the update files\n"
         "  --account-url URL  account check server (scheme, host and port)\n"
         "  --sdk-user ID      account the desktop SDK logs in with (default dev001)\n"
         "  --auto             act for the player: confirm, log in, create or pick a role\n"
         "  --idle             with --auto: once in the town, stand there (neither walk nor fight)\n"
         "  --script FILE      with --auto: once in the town, run the Lua file in the script sandbox\n"
         "                     (instead of walking and fighting), as a scripted second account\n"
         "  --from STEP        with --auto: play the road from STEP on (its steps before are not\n"
         "                     played); the steps in order:\n" +
         StepNameList() +
         "  --network N        the device's internet access: lan, carrier or none (default: lan)\n"
         "  --help             show this text\n";
}

// `err` must not be null: it is written without a check, though only on failure. An empty list
// gives the plain defaults.
std::optional<ClientOptions> ParseClientOptions(const std::vector<std::string>& args, std::string* err) {
  ClientOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop's own index on, so the value is not read again as an option. The next
    // argument is taken whatever it looks like: "--data --auto" sets the data folder to "--auto".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        *err = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--log-file") {
      o.logFile = true;
    } else if (a == "--unpaced") {
      o.unpaced = true;
    } else if (a == "--auto") {
      o.autoPlay = true;
    } else if (a == "--idle") {
      o.idle = true;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a == "--from") {
      if (!value(o.from)) return std::nullopt;
      // The list is held in a local so that both iterators and the end compared with belong to the
      // same container.
      if (const auto names = RoadStepNames(); std::find(names.begin(), names.end(), o.from) == names.end()) {
        *err = "--from takes a step of the road, not " + o.from;
        return std::nullopt;
      }
    } else if (a == "--gate-url") {
      if (!value(o.gateUrl)) return std::nullopt;
    } else if (a == "--update-url") {
      if (!value(o.updateUrl)) return std::nullopt;
    } else if (a == "--account-url") {
      if (!value(o.accountUrl)) return std::nullopt;
    } else if (a == "--sdk-user") {
      if (!value(o.sdkUser)) return std::nullopt;
    } else if (a == "--data") {
      if (!value(o.dataPath)) return std::nullopt;
    } else if (a == "--persist") {
      if (!value(o.persistPath)) return std::nullopt;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // 0 is accepted, but the default of -1, for no limit, cannot be given: "--frames -1" parses
      // and is then refused.
      if (!ParseInt(v, o.frames) || o.frames < 0) {
        *err = "--frames needs a whole number >= 0";
        return std::nullopt;
      }
    } else if (a == "--seconds") {
      if (!value(v)) return std::nullopt;
      if (!ParseDouble(v, o.seconds) || o.seconds < 0) {
        *err = "--seconds needs a number >= 0";
        return std::nullopt;
      }
    } else if (a == "--network") {
      if (!value(o.network)) return std::nullopt;
      if (o.network != "lan" && o.network != "carrier" && o.network != "none") {
        *err = "--network takes lan, carrier or none";
        return std::nullopt;
      }
    } else if (a == "--console") {
      if (!value(o.console)) return std::nullopt;
      if (o.console != "all" && o.console != "road") {
        *err = "--console takes all or road";
        return std::nullopt;
      }
    } else if (a == "--log-level") {
      if (!value(o.logLevel)) return std::nullopt;
      if (o.logLevel != "error" && o.logLevel != "warning" && o.logLevel != "info" && o.logLevel != "debug") {
        *err = "--log-level takes error, warning, info or debug";
        return std::nullopt;
      }
    } else {
      *err = "unknown option " + a;
      return std::nullopt;
    }
  }
  return o;
}
