// The docs check on small checkouts: each kind of stale pointer fails with its place, and what
// it must leave alone (outside links, placeholders, build trees, code that is no command) passes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

using Outcome = testsupport::CommandRun;

class CheckDocs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two targets share one rule line, and EXTRA is used in the recipe but never assigned; a later
    // test passes EXTRA=1 and expects no complaint.
    Write("Makefile", "JOBS ?= 4\nRUN_ARGS ?= --seconds 60\n.PHONY: run test\nrun test: setup\n\t./client $(RUN_ARGS) $(EXTRA)\n");
    Write("src/app/StartUp.cpp", "");
    // The fenced line looks like a heading on purpose: a link to it must fail.
    Write("docs/build.md", "# Build\n\n## The tuned build\n\ntext\n\n```\n# not a heading\n```\n");
  }
  void Write(const std::string& rel, const std::string& text) {
    const auto p = dir / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::trunc) << text;
  }
  // Error output is merged into the captured text, so the tests see messages from either stream.
  testsupport::CommandRun Check() {
    return testsupport::RunCommand(std::string(CHECKDOCS_EXE) + " " + dir.path().string() + " 2>&1");
  }
  TempDir dir{"checkdocs"};
};

TEST_F(CheckDocs, EachStalePointerFailsWithItsPlace) {
  struct Case {
    const char* what;
    const char* line;  // the README's second line
    const char* fault;
  };
  // The path case differs from the file made in SetUp by the case of one letter. The make cases
  // cover a bad target behind a good one and a command behind `&&`, so checking just the first
  // word after make would not do.
  const Case cases[] = {
      {"missing file", "See [the road](docs/road.md).", "README.md:2: dead link docs/road.md"},
      {"missing heading", "See [tuning](docs/build.md#tuning).", "README.md:2: dead link docs/build.md#tuning: no heading #tuning"},
      {"heading only inside code", "See [it](docs/build.md#not-a-heading).", "no heading #not-a-heading"},
      {"missing heading of the page itself", "Up to [top](#nowhere).", "README.md:2: dead link #nowhere"},
      {"reference link", "[road]: docs/road.md", "README.md:2: dead link docs/road.md"},
      {"missing path in code", "Start at `src/app/Startup.cpp`.", "README.md:2: no such file or folder src/app/Startup.cpp"},
      {"missing make target", "Then `make bench`.", "README.md:2: make target bench is not in the Makefile"},
      {"missing make target after others", "`make run tuned`", "make target tuned is not in the Makefile"},
      {"missing make variable", "`make run RUN_ARG=\"--seconds 5\"`", "make variable RUN_ARG is not in the Makefile"},
      {"make after a shell prompt", "`cd x && make bench`", "make target bench is not in the Makefile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("README.md", std::string("# Client\n") + c.line + "\n");
    const Outcome r = Check();
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(c.fault), std::string::npos) << r.out;
  }
}

TEST_F(CheckDocs, WhatResolvesAndWhatIsNoPointerPasses) {
  // The path behind # in the fenced block does not exist and must be left alone, as must names
  // holding * or <Area>, and a make in the middle of other words.
  Write("README.md",
        "# Client\n"
        "\n"
        "```\n"
        "make run    # plays; see src/nowhere.cpp\n"
        "make run RUN_ARGS=\"--seconds 60 --console all\" JOBS=2\n"
        "```\n"
        "Read [build](docs/build.md#the-tuned-build), [top](#client) and [the site](https://example.org/x.md).\n"
        "Look in `src/app/StartUp.cpp`, `src/app/` and `src/features/*/`, `src/app/Wiring<Area>.cpp`, the log\n"
        "`build/run/persist/LogMgr.txt` and the `Makefile`; `make` alone, `--console all`, `a make b`.\n"
        "`make test EXTRA=1`\n");
  // Links resolve from the page's own folder, so a page in docs needs the ../ to reach the README.
  Write("docs/fleet.md", "# Fleet\n\nBack to the [README](../README.md#client).\n");
  const Outcome r = Check();
  EXPECT_EQ(r.status, 0) << r.out;
  // A clean run prints nothing at all, not even a summary.
  EXPECT_EQ(r.out, "");
}

TEST_F(CheckDocs, EveryPageOfDocsIsRead) {
  Write("README.md", "# Client\n");
  // The page lies a folder deeper than the others and no page links to it, so it is found by
  // walking docs and not by following links.
  Write("docs/deep/settings.md", "# Settings\n\n`make nothing`\n");
  const Outcome r = Check();
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("docs/deep/settings.md:3: make target nothing is not in the Makefile"), std::string::npos) << r.out;
}

}  // namespace
