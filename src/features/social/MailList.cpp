/*
 * Filters, searches and sorts lists of shared mail records. The list filters run through Filter,
 * which joins the caller's test with one Validity snapshot and keeps the source order; the
 * single-mail getters walk the same way but stop at the first hit. FindByID and AddList do not
 * look at validity.
 */
#include "features/social/MailList.h"

#include <algorithm>

#include "actor/PlayerManager.h"
#include "core/GameTime.h"
#include "features/social/MailManager.h"

namespace {
// The clock and the main role are read once per walk, not once per mail.
struct Validity {
  int32_t now = GameTime::CurServerTime();
  // May be null; the level and VIP limits are then not applied. The snapshot is meant for a single
  // walk, as both values can go stale.
  const MainRole* me = PlayerManager::CurMainRole();
  bool operator()(const Def::Mail& m) const { return !MailManager::IsInvalidMail(m, now, me); }
};

// The caller's test comes first: it is the cheaper one, and a type test leaves most mails
// without reading their status or clock fields.
template <class Keep>
MailList Filter(const std::vector<MailPtr>& mails, Keep keep) {
  const Validity valid;
  MailList out;
  for (const MailPtr& m : mails)
    if (keep(*m) && valid(*m)) out.lstMail.push_back(m);
  return out;
}
}  // namespace

MailList MailList::GetByTypeAndStatus(int32_t tpMin, int32_t tpMax, int32_t st) const {
  if (tpMax < 0 && st < 0) return *this;
  // `st` is a mask: 3 keeps mails with status 1, 2 or 3, while 0 shares no bit and keeps none.
  if (tpMax < 0) return Filter(lstMail, [&](const Def::Mail& m) { return (m.status() & st) != 0; });
  const auto inRange = [&](const Def::Mail& m) { return m.type() >= tpMin && m.type() <= tpMax; };
  if (st < 0) return Filter(lstMail, inRange);
  return Filter(lstMail, [&](const Def::Mail& m) { return inRange(m) && (m.status() & st) != 0; });
}

MailList MailList::GetNewMails() const { return Filter(lstMail, MailManager::IsNewMail); }

MailList MailList::GetReadedMails() const {
  return Filter(lstMail, [](const Def::Mail& m) { return !MailManager::IsNewMail(m); });
}

MailList MailList::GetAllAvaliableMails() const {
  return Filter(lstMail, [](const Def::Mail&) { return true; });
}

MailList MailList::GetMailByReadAndItem(int32_t nIsNew, int32_t nCanExtractItem) const {
  return Filter(lstMail, [&](const Def::Mail& m) {
    // With nIsNew 0, an unread mail gives true != false and is dropped, while a read one passes on
    // to the item test.
    if (nIsNew != -1 && MailManager::IsNewMail(m) != (nIsNew >= 1)) return false;
    return nCanExtractItem == -1 || MailManager::MailCanExtractItem(m) == (nCanExtractItem >= 1);
  });
}

// The first match in list order, so the newest one only if the list was sorted before; null when
// nothing matches.
MailPtr MailList::GetANewMail() const {
  const Validity valid;
  for (const MailPtr& m : lstMail)
    if (valid(*m) && MailManager::IsNewMail(*m)) return m;
  return nullptr;
}

MailPtr MailList::GetAExtractableMail() const {
  const Validity valid;
  for (const MailPtr& m : lstMail)
    if (valid(*m) && MailManager::MailCanExtractItem(*m)) return m;
  return nullptr;
}

MailPtr MailList::FindByID(int64_t id) const {
  for (const MailPtr& m : lstMail)
    if (m->id() == id) return m;
  return nullptr;
}

void MailList::SortByTime() {
  // The comparison must stay strict for the sort to be valid; mails with equal stamps keep their
  // relative order.
  std::stable_sort(lstMail.begin(), lstMail.end(), [](const MailPtr& a, const MailPtr& b) { return a->stamp() > b->stamp(); });
}

// Appends without comparing ids; if an id occurs twice, FindByID returns the earlier entry.
void MailList::AddList(const MailList& mlst) { lstMail.insert(lstMail.end(), mlst.lstMail.begin(), mlst.lstMail.end()); }
