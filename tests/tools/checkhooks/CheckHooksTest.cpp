// The hook check on small trees: every spelling of a hook is found, an assignment in src/app
// or a seams line covers it, and a seams line that no longer holds fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

using Outcome = testsupport::CommandRun;

// Runs the checkhooks program as a separate process on a small source tree in a temporary folder,
// and judges it by exit status and printed text. Write plants the tree's files, and Check hands
// the program the folder together with the path of its src/app/seams.txt. Both files have to be in
// place before Check runs, because the program reads the tree from disk. The tests expect status 0
// for a tree that holds, 1 for a finding and 2 for a seams path that does not exist.
class CheckHooks : public ::testing::Test {
 protected:
  // An output stream makes no folders, so the parents come first. The stream is a temporary that
  // closes at the end of its statement, so the text is on disk before Check starts the program.
  void Write(const std::string& rel, const std::string& text) {
    const auto p = dir / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::trunc) << text;
  }
  testsupport::CommandRun Check() {
    return testsupport::RunCommand(std::string(CHECKHOOKS_EXE) + " " + dir.path().string() + " " +
                                   (dir / "src/app/seams.txt").string() + " 2>&1");
  }
  TempDir dir{"checkhooks"};
};

// Each spelling of a hook in a lower header, with the assignment that wires it.
TEST_F(CheckHooks, EverySpellingIsFoundAndAnAssignmentInAppCoversIt) {
  // hook is the name the report has to print. For a field of a hook group that is the static
  // holder and the field, G::hooks.fnG, not the nested type Hooks that declares it.
  struct Case {
    const char* what;
    const char* header;
    const char* hook;
    const char* assign;
  };
  const Case cases[] = {
      {"static inline member", "struct A {\n  static inline std::function<void()> fnA;\n};\n", "A::fnA", "A::fnA = [] {};"},
      {"static member defined elsewhere, spread over lines",
       "class B {\n public:\n  int Get() const { return 1; }\n  static std::function<int(int,\n      float)> fnB;\n};\n",
       "B::fnB", "B::fnB = [](int, float) { return 0; };"},
      {"alias of std::function", "class C {\n  using Fn = std::function<void(int)>;\n  static inline Fn OnC;\n};\n",
       "C::OnC", "C::OnC = [](int) {};"},
      {"typedef at namespace scope", "typedef std::function<void()> DFn;\nstruct D {\n  static inline DFn fnD = nullptr;\n};\n",
       "D::fnD", "D::fnD = [] {};"},
      {"function pointer", "struct E {\n  static inline const int* (*fnE)(const E&) = nullptr;\n};\n", "E::fnE",
       "E::fnE = [](const E&) -> const int* { return nullptr; };"},
      {"namespace-scope variable", "namespace hooks {\ninline std::function<bool()> fnF;\n}\n", "hooks::fnF",
       "hooks::fnF = [] { return true; };"},
      {"field of a hook group", "struct G {\n  struct Hooks {\n    std::function<void()> fnG;\n  };\n  static inline Hooks hooks;\n};\n",
       "G::hooks.fnG", "G::Hooks& h = G::hooks;\n  h.fnG = [] {};"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This removes the folder itself too; the next Write creates it again.
    std::filesystem::remove_all(dir.path());
    Write("src/area/Hook.h", std::string("#pragma once\n#include <functional>\n") + c.header);
    Write("src/app/seams.txt", "# none\n");
    // The first run has an empty Wire and must fail. Without it, a spelling the program overlooks
    // would also end in status 0 in the second run and pass unnoticed.
    Write("src/app/WiringArea.cpp", "void Wire() {\n}\n");
    Outcome r = Check();
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(std::string("hook ") + c.hook + " is assigned nowhere"), std::string::npos) << r.out;
    // Only the wiring file changes between the two runs, so the step from 1 to 0 comes from the
    // assignment. In the last case it goes through the reference h, which has to be traced back to
    // G::hooks.
    Write("src/app/WiringArea.cpp", std::string("void Wire() {\n  ") + c.assign + "\n}\n");
    r = Check();
    EXPECT_EQ(r.status, 0) << r.out;
  }
}

// What is no hook: instance callbacks, functions returning std::function, pointers to one,
// an assignment in a comment or outside src/app, a comparison.
TEST_F(CheckHooks, CallbacksFunctionsCommentsAndComparisonsAreNoHooksOrAssignments) {
  Write("src/area/Hook.h", R"(#pragma once
#include <functional>
struct H {
  std::function<void()> cbDone;
  static std::function<void()> MakeOne(int n);
  static inline std::function<void()>* pHook = nullptr;
  static inline std::function<void()> fnH;
};
)");
  // A real assignment, but under src/area, so it must not cover the hook.
  Write("src/area/Use.cpp", "void Set() { H::fnH = [] {}; }\n");
  Write("src/app/seams.txt", "");
  // The comparison begins with the same characters as an assignment, "H::fnH =", so a plain text
  // search would take it for one.
  Write("src/app/WiringArea.cpp", "// H::fnH = nullptr;\nbool Same() { return H::fnH == nullptr; }\n");
  const Outcome r = Check();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("hook H::fnH is assigned nowhere"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("cbDone"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("MakeOne"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("pHook"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 hooks"), std::string::npos) << r.out;
}

// The seams file covers what it lists and only shrinks.
TEST_F(CheckHooks, TheSeamsFileCoversItsHooksAndFailsOnLinesThatNoLongerHold) {
  // One declaration with two declarators: both names have to be found for the first case to count
  // 2 seams.
  Write("src/area/Hook.h", "#pragma once\n#include <functional>\nstruct S {\n  static inline std::function<void()> fnS, fnT;\n};\n");
  Write("src/app/WiringArea.cpp", "void Wire() {}\n");
  struct Case {
    const char* what;
    const char* seams;
    const char* wiring;
    int status;
    const char* says;
  };
  // In the fnGone row both real hooks are listed, so the status of 1 comes from the extra line
  // alone.
  const Case cases[] = {
      {"both listed", "S::fnS step 28 sync\nS::fnT probe tests\n", "", 0, "2 seams"},
      {"a listed hook is assigned", "S::fnS step 28 sync\nS::fnT step 30 hud\n", "S::fnT = [] {};", 1,
       "S::fnT is assigned in src/app/WiringArea.cpp now: remove its line"},
      {"a line names no hook", "S::fnS step 28 x\nS::fnT step 28 x\nS::fnGone step 29 x\n", "", 1,
       "S::fnGone is no declared hook"},
      {"a line without its step", "S::fnS 28 sync\nS::fnT step 28 x\n", "", 1, "not \"<hook> step <N>"},
      {"a hook listed twice", "S::fnS step 28 x\nS::fnS step 29 y\nS::fnT step 28 x\n", "", 1, "listed twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The header stays from before the loop, while the seams and wiring files are both rewritten
    // in each round, so nothing carries over from the case before.
    Write("src/app/seams.txt", c.seams);
    Write("src/app/WiringArea.cpp", std::string("void Wire() {\n  ") + c.wiring + "\n}\n");
    const Outcome r = Check();
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

TEST_F(CheckHooks, HelpAndBadArgumentsSayHowToCallIt) {
  FILE* f = popen((std::string(CHECKHOOKS_EXE) + " --help").c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::string out;
  char buf[512];
  while (fgets(buf, sizeof buf, f)) out += buf;
  EXPECT_EQ(WEXITSTATUS(pclose(f)), 0);
  EXPECT_NE(out.find("usage: checkhooks"), std::string::npos);
  f = popen((std::string(CHECKHOOKS_EXE) + " " + dir.path().string() + " /nonexistent/seams.txt 2>&1").c_str(), "r");
  ASSERT_NE(f, nullptr);
  // Reads to the end before pclose: a program that still writes into a closed pipe can be ended by
  // a signal, and its exit status would then say nothing.
  while (fgets(buf, sizeof buf, f)) {
  }
  EXPECT_EQ(WEXITSTATUS(pclose(f)), 2);
}

}  // namespace
