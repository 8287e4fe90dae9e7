#pragma once
// An ordered list of mails with the filters forms and scripts ask: by type range and status
// bits, new, read, valid, with takeable attachments. Every filter skips invalid mails and
// returns a new list over the same shared records.
#include <cstdint>
#include <memory>
#include <vector>

#include "Def/Mail.pb.h"

// Records are shared with their holders; a status answer changes the stored one in place.
using MailPtr = std::shared_ptr<Def::Mail>;

class MailList {
 public:
  // Both `tpMax` and `st` negative: every mail, invalid ones included. Only `tpMax` negative:
  // mails sharing a bit with `st`; only `st` negative: `tpMin <= type <= tpMax`; else both.
  MailList GetByTypeAndStatus(int32_t tpMin, int32_t tpMax, int32_t st) const;
  MailList GetByType(int32_t tpMin, int32_t tpMax) const { return GetByTypeAndStatus(tpMin, tpMax, -1); }
  MailList GetNewMails() const;
  MailList GetReadedMails() const;
  MailList GetAllAvaliableMails() const;
  // -1 any; >= 1 only unread / only takeable; else only read / only without takeable items.
  MailList GetMailByReadAndItem(int32_t nIsNew, int32_t nCanExtractItem) const;
  MailPtr GetANewMail() const;
  MailPtr GetAExtractableMail() const;
  // Valid or not.
  MailPtr FindByID(int64_t id) const;
  // Newest stamp first.
  void SortByTime();
  void AddList(const MailList& mlst);

  std::vector<MailPtr> lstMail;
};
