#pragma once
// The client run as `--auto` starts it: the dev servers, the start-up scene, the packaged
// scenes and the unattended player; the console's lines are read back by their text.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "../../apps/client/AutoPlay.h"
#include "support/DevServersRun.h"

class UnattendedRunFixture : public DevServersRunTest {
 protected:
  explicit UnattendedRunFixture(const char* sHarness) : DevServersRunTest(sHarness) {}
  void Boot(devservers::Options o) {
    engine::Engine& e = StartClient(std::move(o), nDriverLevels);
    RegisterPackagedScenes(e);
    AddAutoPlayer(e, sFrom);
    e.scenes().LoadScene(0);
  }
  // A failed run tells how far its road came and what it said last.
  void TearDown() override {
    if (HasFailure()) {
      const auto& lines = h.console.lines;
      for (const auto& l : lines)
        if (l.text.find("road: ") != std::string::npos) std::printf("%s\n", l.text.c_str());
      for (size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i)
        std::printf("last: %s\n", lines[i].text.c_str());
    }
    DevServersRunTest::TearDown();
  }
  // The whole road's dev world (town, level, items and the social side) for one candidate.
  void BootWholeRoad() {
    devservers::Options o;
    o.nCandidates = 1;
    o.bTownEntry = o.bPVELevel = o.bItemRoad = o.bSocial = true;
    Boot(std::move(o));
  }
  // Levels the play driver fights before it hands the town over; none: it hands over at once.
  int nDriverLevels = 0;
  // The road's first step played; empty: the first of its list.
  std::string sFrom;
  // The first console line holding part, -1 without one.
  int LineOf(const std::string& part) const {
    for (size_t i = 0; i < h.console.lines.size(); ++i)
      if (h.console.lines[i].text.find(part) != std::string::npos) return int(i);
    return -1;
  }
  // Each step's first line comes after the one before.
  void ExpectInOrder(const std::vector<std::string>& steps) const {
    int last = -1;
    bool broken = false;
    for (const std::string& s : steps) {
      const int at = LineOf(s);
      EXPECT_GT(at, last) << s;
      broken |= at <= last;
      last = at;
    }
    if (broken) std::cerr << ConsoleText();  // the road as the run told it, to see where it went
  }
  std::string ConsoleText() const {
    std::string all;
    for (const auto& l : h.console.lines) all += l.text + "\n";
    return all;
  }
};
