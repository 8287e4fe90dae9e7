// The mailbox's filters over a large special list (reward and bookkeeping mails of many
// types, some read, taken, deleted or expired): the lookups the feature forms and red dots
// make (one type's mails, the first takeable mail, a reward check), beside the same tests
// written out over a plain array of the records.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/GameTime.h"
#include "features/social/MailManager.h"

namespace {

// Compares four mailbox lookups of MailManager with the same tests written as plain loops. Box
// sets the game clock, builds 5000 patterned mails and gives equal records to the manager and to a
// flat vector. Both benchmarks share that one Box and only read it, so neither changes the other's
// data.
constexpr int kMails = 5000;
constexpr int32_t kNow = 1'000'000;

// Mail i = 12 gets type 9001 + 2 = 9003, status 0, a future expiry and an item, so it passes the
// type filter; i = 7 gets status 4 and i = 11 expired ten seconds ago, so Valid rejects both.
Def::Mail MakeMail(int i) {
  Def::Mail m;
  m.set_id(i + 1);
  m.set_type(i % 4 == 0 ? 9001 + i % 5 : 30000 + i % 900);
  m.set_status(i % 7 == 0 ? 4 : i % 3);
  m.set_expired(i % 11 == 0 ? kNow - 10 : kNow + 3600);
  m.set_stamp(i);
  if (i % 2 == 0) m.set_item_idx_a(201101);
  return m;
}

struct Box {
  Box() {
    // The expiry times are set around kNow, so the clock must be there before they are compared.
    GameTime::SyncTime(kNow);
    Msg::GetMails::Res res;
    for (int i = 0; i < kMails; ++i) {
      *res.add_mail() = MakeMail(i);
      plain.push_back(MakeMail(i));
    }
    mgr.AddUpdateMails(res);
  }
  MailManager mgr;
  std::vector<Def::Mail> plain;
};

Box& TheBox() {
  static Box b;
  return b;
}

void BM_MailFilters(benchmark::State& st) {
  Box& b = TheBox();
  const MailList& spec = b.mgr.GetSpecialMailList();
  for (auto _ : st) {
    benchmark::DoNotOptimize(spec.GetByType(9003, 9003).lstMail.size());
    benchmark::DoNotOptimize(spec.GetByType(30000, 40000).GetAExtractableMail());
    benchmark::DoNotOptimize(b.mgr.CheckRewardByMailType(9004));
    benchmark::DoNotOptimize(spec.GetMailByReadAndItem(1, 1).lstMail.size());
  }
  st.SetItemsProcessed(st.iterations() * kMails * 4);
}

// An expiry below 1 means the mail doesn't expire, and a mail still counts in its very last
// second.
bool Valid(const Def::Mail& m, int32_t now) {
  return (m.status() & 12) == 0 && (m.expired() < 1 || now <= m.expired());
}
bool Takeable(const Def::Mail& m) { return m.item_idx_a() != 0 && (m.status() & 2) == 0; }

void BM_PlainFilters(benchmark::State& st) {
  Box& b = TheBox();
  for (auto _ : st) {
    const int32_t now = GameTime::CurServerTime();
    std::vector<const Def::Mail*> ofType, ranged, unreadTakeable;
    for (const Def::Mail& m : b.plain)
      if (Valid(m, now) && m.type() == 9003) ofType.push_back(&m);
    for (const Def::Mail& m : b.plain)
      if (Valid(m, now) && m.type() >= 30000 && m.type() <= 40000) ranged.push_back(&m);
    const Def::Mail* first = nullptr;
    // The first match is i = 6: i = 2 also has an item, but its status 2 marks it as taken.
    for (const Def::Mail* m : ranged)
      if (Takeable(*m)) {
        first = m;
        break;
      }
    // Only the first valid mail of the type decides. That is i = 8 with status 2, so the check
    // below gives false although i = 48 could be taken.
    const Def::Mail* reward = nullptr;
    for (const Def::Mail& m : b.plain)
      if (Valid(m, now) && m.type() == 9004) {
        reward = &m;
        break;
      }
    for (const Def::Mail& m : b.plain)
      if (Valid(m, now) && (m.status() & 1) == 0 && Takeable(m)) unreadTakeable.push_back(&m);
    benchmark::DoNotOptimize(ofType.size());
    benchmark::DoNotOptimize(first);
    benchmark::DoNotOptimize(reward && Takeable(*reward));
    benchmark::DoNotOptimize(unreadTakeable.size());
  }
  // Counts four full passes per round although some searches stop early; the subject uses the same
  // factor, so the rates compare.
  st.SetItemsProcessed(st.iterations() * kMails * 4);
}
BENCHMARK(BM_MailFilters)->Name("target/mail_special_filters/subject");
BENCHMARK(BM_PlainFilters)->Name("target/mail_special_filters/anchor");

}  // namespace
