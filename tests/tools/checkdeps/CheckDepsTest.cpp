// The layers' check on small trees: a library's circle of class units is held to its baseline,
// counted by units (a header and its source are one) and only inside one library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

class CheckDeps : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("layers.txt", "low src/low\nhigh src/high low\n");
    Write("baseline.txt", "");
  }
  void Write(const std::string& rel, const std::string& text) {
    const auto p = dir / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::trunc) << text;
  }
  // A class unit X of `area`: X.h, and X.cpp including X.h and each of `cppIncludes`.
  void Unit(const std::string& area, const std::string& name, const std::string& cppIncludes = "") {
    Write("src/" + area + "/" + name + ".h", "#pragma once\n");
    Write("src/" + area + "/" + name + ".cpp", "#include \"" + area + "/" + name + ".h\"\n" + cppIncludes);
  }
  static std::string Inc(const std::string& path) { return "#include \"" + path + "\"\n"; }
  testsupport::CommandRun Check(const std::string& circles) {
    Write("circles.txt", circles);
    const auto p = [&](const char* f) { return (dir / f).string(); };
    return testsupport::RunCommand(std::string(CHECKDEPS_EXE) + " " + dir.path().string() + " " + p("layers.txt") +
                                   " " + p("baseline.txt") + " " + p("circles.txt") + " 2>&1");
  }
  TempDir dir{"checkdeps"};
};

// Three units of one library in a ring closed through their sources, one unit hanging off it.
TEST_F(CheckDeps, TheLargestCircleIsHeldToItsBaseline) {
  Unit("low", "A", Inc("low/B.h"));
  Unit("low", "B", Inc("low/C.h"));
  Unit("low", "C", Inc("low/A.h") + Inc("low/D.h"));
  Unit("low", "D");
  struct Case {
    const char* what;
    const char* circles;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"on the baseline", "low 3\n", 0, "0 circle(s) past their baseline"},
      {"one past it", "low 2\n", 1, "low: the largest circle has 3 class units, past its baseline of 2: src/low/A src/low/B src/low/C\n"},
      {"not named: none allowed", "# nothing\n", 1, "past its baseline of 1"},
      {"below it", "low 4\n", 0, "low: the largest circle has 3 class units, below its baseline of 4: lower it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = Check(c.circles);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

// What makes no circle: includes between headers of a chain, a unit's own header, a library
// below including nothing back, and a header-only unit included from both sides of a pair.
TEST_F(CheckDeps, ChainsOwnHeadersAndTiesAcrossLibrariesMakeNoCircle) {
  Write("src/low/H.h", "#pragma once\n");
  Unit("low", "A", Inc("low/H.h"));
  Unit("low", "B", Inc("low/A.h") + Inc("low/H.h"));
  Write("src/low/A.h", "#pragma once\n#include \"low/H.h\"\n");
  Unit("high", "X", Inc("low/A.h") + Inc("high/Y.h"));
  Unit("high", "Y", Inc("low/B.h"));
  auto r = Check("");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.find("largest circle"), std::string::npos) << r.out;

  // A tie from the lower library back up is an include out of order, never a circle.
  Unit("low", "B", Inc("low/A.h") + Inc("high/X.h"));
  r = Check("");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("low may not depend on high"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("largest circle"), std::string::npos) << r.out;
}

// A pair closed by a header including the other's header counts the same as one closed by a
// source; an include of a file the tree lacks ties nothing.
TEST_F(CheckDeps, APairClosedByAHeaderIsACircleAndAMissingFileTiesNothing) {
  Unit("low", "A", Inc("low/B.h"));
  Unit("low", "B");
  Write("src/low/B.h", "#pragma once\n#include \"low/A.h\"\n");
  Unit("low", "C", Inc("low/Gone.h"));
  const auto r = Check("low 1\n");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("circle has 2 class units, past its baseline of 1: src/low/A src/low/B\n"), std::string::npos)
      << r.out;
}

}  // namespace
