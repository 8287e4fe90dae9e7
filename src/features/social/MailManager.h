#pragma once
// The logged-in role's mailbox as the server delivers it: normal mails and the special
// (reward and bookkeeping) mails features look up by type, the validity rules, the mail
// operations, and the listeners told of each arrival and status change. Owned by the client
// (Cur() while it lives); main thread only.
#include <cstdint>
#include <string>

#include "Def/Mail.pb.h"
#include "Msg/GetMails.pb.h"
#include "core/ListenerList.h"
#include "features/social/MailList.h"

class MainRole;

class MailManager {
 public:
  static constexpr int32_t MAIL_STATUS_READ = 1, MAIL_STATUS_EXTRACTED = 2, MAIL_STATUS_DELETED = 4,
                           MAIL_STATUS_EXPIRED = 8;
  static constexpr int32_t EVENT_MAIL_DEL = 103003, EVENT_MAIL_READ = 103004, EVENT_MAIL_EXTRACT = 103005;

  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnMailAdd(const Def::Mail& newMail) = 0;
    virtual void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) = 0;
  };

  MailManager();
  ~MailManager();
  MailManager(const MailManager&) = delete;
  MailManager& operator=(const MailManager&) = delete;

  // The client's mailbox, or null without a client.
  static MailManager* Cur() { return sCur; }

  static bool IsSpecialType(int32_t type) { return type >= 20000 || (type >= 9000 && type <= 9999); }
  // Deleted, expired, past its `expired` second, or above the main role's level or VIP.
  static bool IsInvalidMail(const Def::Mail& ml);
  // The same test with the server second and the main role (or null) read once by the caller.
  // Inline, as the filters run it on every mail of a walk; only the role's part is a call.
  static bool IsInvalidMail(const Def::Mail& ml, int32_t now, const MainRole* me) {
    if ((ml.status() & (MAIL_STATUS_DELETED | MAIL_STATUS_EXPIRED)) != 0) return true;
    if (ml.expired() >= 1 && now > ml.expired()) return true;
    return me && (ml.vip() >= 1 || ml.lvl() >= 1) && _AboveRole(ml, *me);
  }
  static bool IsNewMail(const Def::Mail& ml) { return (ml.status() & MAIL_STATUS_READ) == 0; }
  static bool MailHasItem(const Def::Mail& ml) {
    return ml.item_idx_a() != 0 || ml.item_idx_b() != 0 || (ml.has_detail() && ml.detail().item_size() > 0) ||
           ml.group_idx() != 0;
  }
  static bool MailCanExtractItem(const Def::Mail& ml) {
    return MailHasItem(ml) && (ml.status() & MAIL_STATUS_EXTRACTED) == 0;
  }
  static std::string MailToString(const Def::Mail& ml);

  void AddListener(Listener* lsn) { lstListener.Add(lsn); }
  void RemoveListener(Listener* lsn) { lstListener.Remove(lsn); }
  // Empties both lists; listeners stay.
  void Clear();

  MailPtr FindByID(int64_t id) const;
  // Stores or replaces (in place) one received mail; told to the listeners when bNotify.
  void AddUpdateMail(const Def::Mail& ml, bool bNotify);
  // A mail answer: each of its mails is stored and told to the listeners once, in order.
  void AddUpdateMails(const Msg::GetMails::Res& res);
  void UpdateMailStatus(int64_t id, int32_t status);
  void MarkMailRead(const Def::Mail* ml);
  void SendGetMailItem(const Def::Mail* ml);
  void SendDelMail(const Def::Mail* ml);
  // The first valid special mail of exactly that type still holds takeable attachments.
  bool CheckRewardByMailType(int32_t mailType) const;
  MailList& GetSpecialMailList() { return mSpecMails; }

 private:
  // First, so neither list shares the manager's address: Lua tells held objects apart by it.
  ListenerList<Listener> lstListener;

 public:
  MailList mNormalMails;
  MailList mSpecMails;

 private:
  // Above the role's VIP or level.
  static bool _AboveRole(const Def::Mail& ml, const MainRole& me);
  void _OnMailUpdate(const Def::Mail& ml, int32_t nOldStatus);
  static void _SendOper(int32_t oper, const Def::Mail* ml);

  static inline MailManager* sCur = nullptr;
};
