// The observer list under each of its policies: order, duplicates, and listeners that add,
// remove, clear, notify again or throw while they are told.
#include "core/ListenerList.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes its name into a shared log; `once` runs on its first call only.
struct Rec {
  char name;
  std::string* log;
  std::function<void()> once;
  void Hear() {
    *log += name;
    if (once) {
      const std::function<void()> f = std::move(once);
      once = nullptr;
      f();
    }
  }
};

// A list of any policy behind the same operations, so one table of cases runs on each.
struct Ops {
  std::function<void(Rec*)> add, remove;
  std::function<void()> clear, notify;
  std::function<std::vector<Rec*>()> items;
};

template <class List>
Ops OpsOf(List& list) {
  return {[&list](Rec* r) { list.Add(r); },
          [&list](Rec* r) { list.Remove(r); },
          [&list] { list.Clear(); },
          [&list] { list.Notify([](Rec& r) { r.Hear(); }); },
          [&list] { return list.Items(); }};
}

// The entries by name; an emptied one reads '-'.
std::string Names(const std::vector<Rec*>& items) {
  std::string out;
  for (const Rec* r : items) out += r ? r->name : '-';
  return out;
}

struct Recs {
  std::string log;
  Rec a{'a', &log, {}}, b{'b', &log, {}}, c{'c', &log, {}}, d{'d', &log, {}};
};

using NextList = ListenerList<Rec>;
using ThisList = ListenerList<Rec, ListenerDuplicates::Ignored, ListenerJoin::ThisNotice>;
using KeptList = ListenerList<Rec, ListenerDuplicates::Kept, ListenerJoin::ThisNotice>;

// a, b, c are registered, `arrange` runs, then two notices; '|' parts them, '!' marks a throw.
struct JoinCase {
  const char* name;
  std::function<void(Ops&, Recs&)> arrange;
  const char* nextNotice;  // the log of a list whose late joiners wait for the next notice
  const char* thisNotice;  // the log of a list whose late joiners hear the running one
  const char* after;
};

const std::vector<JoinCase> kJoinCases = {
    {"registration order", [](Ops&, Recs&) {}, "abc|abc", "abc|abc", "abc"},
    {"a listener removes itself", [](Ops& o, Recs& r) { r.a.once = [&] { o.remove(&r.a); }; }, "abc|bc", "abc|bc", "bc"},
    {"one removes a later one", [](Ops& o, Recs& r) { r.a.once = [&] { o.remove(&r.b); }; }, "ac|ac", "ac|ac", "ac"},
    {"one removes an earlier one", [](Ops& o, Recs& r) { r.b.once = [&] { o.remove(&r.a); }; }, "abc|bc", "abc|bc",
     "bc"},
    {"one adds another", [](Ops& o, Recs& r) { r.a.once = [&] { o.add(&r.d); }; }, "abc|abcd", "abcd|abcd", "abcd"},
    {"one clears the list", [](Ops& o, Recs& r) { r.b.once = [&] { o.clear(); }; }, "ab|", "ab|", ""},
    {"one clears the list and adds a again",
     [](Ops& o, Recs& r) {
       r.b.once = [&] {
         o.clear();
         o.add(&r.a);
       };
     },
     "ab|a", "aba|a", "a"},
    // The entry emptied before the throw is gone once the notice has left.
    {"one removes a later one, the next throws",
     [](Ops& o, Recs& r) {
       r.a.once = [&] { o.remove(&r.c); };
       r.b.once = [] { throw std::runtime_error("listener failed"); };
     },
     "ab!|ab", "ab!|ab", "ab"},
    // Entries stay in place until the outer notice ends, so it still reaches b after a.
    {"a nested notice removes the outer one's current listener",
     [](Ops& o, Recs& r) {
       r.a.once = [&] { o.notify(); };
       r.b.once = [&] { o.remove(&r.a); };
     },
     "aabcbc|bc", "aabcbc|bc", "bc"},
};

template <class List>
void RunJoinCases(bool joinsThisNotice) {
  for (const JoinCase& k : kJoinCases) {
    SCOPED_TRACE(k.name);
    List list;
    Ops ops = OpsOf(list);
    Recs r;
    for (Rec* l : {&r.a, &r.b, &r.c}) ops.add(l);
    k.arrange(ops, r);
    for (int i = 0; i < 2; ++i) {
      if (i) r.log += '|';
      try {
        ops.notify();
      } catch (const std::runtime_error&) {
        r.log += '!';
      }
    }
    EXPECT_EQ(r.log, joinsThisNotice ? k.thisNotice : k.nextNotice);
    EXPECT_EQ(Names(ops.items()), k.after);
  }
}

TEST(ListenerListTest, ChangesDuringANoticeUnderEachJoinPolicy) {
  {
    SCOPED_TRACE("next notice");
    RunJoinCases<NextList>(false);
  }
  {
    SCOPED_TRACE("this notice");
    RunJoinCases<ThisList>(true);
  }
  {
    SCOPED_TRACE("this notice, duplicates kept");
    RunJoinCases<KeptList>(true);
  }
}

struct DuplicateCase {
  const char* name;
  std::function<void(Ops&, Recs&)> arrange;
  const char* ignored;  // "log/entries" of a list that ignores duplicates
  const char* kept;     // and of one that keeps them
};

const std::vector<DuplicateCase> kDuplicateCases = {
    {"added twice",
     [](Ops& o, Recs& r) {
       for (Rec* l : {&r.a, &r.a, &r.b}) o.add(l);
     },
     "ab/ab", "aab/aab"},
    {"added twice, removed once",
     [](Ops& o, Recs& r) {
       for (Rec* l : {&r.a, &r.a, &r.b}) o.add(l);
       o.remove(&r.a);
     },
     "b/b", "ab/ab"},
    {"its first entry removes it during a notice",
     [](Ops& o, Recs& r) {
       for (Rec* l : {&r.a, &r.a, &r.b}) o.add(l);
       r.a.once = [&] { o.remove(&r.a); };
     },
     "ab/b", "aab/ab"},
    {"null is ignored",
     [](Ops& o, Recs& r) {
       o.add(nullptr);
       o.add(&r.a);
       o.remove(nullptr);
     },
     "a/a", "a/a"},
};

template <class List>
void RunDuplicateCases(bool kept) {
  for (const DuplicateCase& k : kDuplicateCases) {
    SCOPED_TRACE(k.name);
    List list;
    Ops ops = OpsOf(list);
    Recs r;
    k.arrange(ops, r);
    ops.notify();
    EXPECT_EQ(r.log + "/" + Names(ops.items()), kept ? k.kept : k.ignored);
  }
}

TEST(ListenerListTest, DuplicatesIgnoredOrKept) {
  {
    SCOPED_TRACE("ignored, next notice");
    RunDuplicateCases<NextList>(false);
  }
  {
    SCOPED_TRACE("ignored, this notice");
    RunDuplicateCases<ThisList>(false);
  }
  {
    SCOPED_TRACE("kept");
    RunDuplicateCases<KeptList>(true);
  }
}

}  // namespace
