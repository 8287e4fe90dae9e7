/*
 * Keeps the mailbox in two lists split by mail type, and tells listeners when a mail is added or
 * updated. Received mails enter through AddUpdateMail, which swaps in a new record, while
 * UpdateMailStatus edits the stored record in place. The sending methods only post a request and
 * leave the local record as it is.
 */
#include "features/social/MailManager.h"

#include <algorithm>

#include "Msg/OperMail.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "net/NetworkManager.h"
#include "platform/lua/LuaState.h"

MailManager::MailManager() { sCur = this; }

MailManager::~MailManager() {
  // If another manager has registered itself since, its pointer must survive this destructor.
  if (sCur == this) sCur = nullptr;
  // Scripts hold the model and its two lists by pointer.
  for (const void* p : {static_cast<const void*>(this), static_cast<const void*>(&mNormalMails), static_cast<const void*>(&mSpecMails)})
    lua::LuaState::ForgetEverywhere(p);
}

bool MailManager::IsInvalidMail(const Def::Mail& ml) {
  return IsInvalidMail(ml, GameTime::CurServerTime(), PlayerManager::CurMainRole());
}

bool MailManager::_AboveRole(const Def::Mail& ml, const MainRole& me) {
  // A limit below 1 means no limit, and meeting it exactly is enough: with vip 3 and lvl 0, a role
  // of VIP 2 is refused and one of VIP 3 is not.
  return (ml.vip() >= 1 && me.mRoleInfo.vip() < ml.vip()) || (ml.lvl() >= 1 && me.mRoleInfo.lvl() < ml.lvl());
}

std::string MailManager::MailToString(const Def::Mail& ml) {
  return std::to_string(ml.id()) + "," + ml.from_name() + "," + std::to_string(ml.status());
}

void MailManager::Clear() {
  mNormalMails.lstMail.clear();
  mSpecMails.lstMail.clear();
}

MailPtr MailManager::FindByID(int64_t id) const {
  if (MailPtr m = mNormalMails.FindByID(id)) return m;
  return mSpecMails.FindByID(id);
}

void MailManager::AddUpdateMail(const Def::Mail& in, bool bNotify) {
  const MailPtr old = FindByID(in.id());
  MailList& target = IsSpecialType(in.type()) ? mSpecMails : mNormalMails;
  // A new record replaces the old one, so whoever still holds the old MailPtr keeps seeing its
  // earlier contents.
  auto ml = std::make_shared<Def::Mail>(in);
  // Compares pointers, not ids. If the type went from 100 to 9500, the old record sits in the
  // normal list, the search in the special list fails, and the mail is moved by the branch below.
  auto at = old ? std::find(target.lstMail.begin(), target.lstMail.end(), old) : target.lstMail.end();
  if (at != target.lstMail.end()) {
    *at = ml;
  } else {
    // A copy that changes class leaves its old list, so an id lives in one list only.
    if (old) {
      std::erase(mNormalMails.lstMail, old);
      std::erase(mSpecMails.lstMail, old);
    }
    target.lstMail.push_back(ml);
  }
  if (!bNotify) return;
  if (!old) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, GameLang::GetText(819) + MailToString(*ml));
    lstListener.Notify([&](Listener& l) { l.OnMailAdd(*ml); });
    return;
  }
  // `old` still owns the replaced record here, so its status can be read. Listeners are told even
  // when the status is unchanged.
  _OnMailUpdate(*ml, old->status());
}

void MailManager::AddUpdateMails(const Msg::GetMails::Res& res) {
  // Every mail is told: a reward mail early in an answer must reach the forms looking for it.
  for (const Def::Mail& m : res.mail()) AddUpdateMail(m, true);
}

void MailManager::_OnMailUpdate(const Def::Mail& ml, int32_t nOldStatus) {
  const std::string sep = GameLang::GetText(820);
  LogMgr::Log(LogMgr::LOG_FUNCTION, sep + std::to_string(ml.id()) + sep + std::to_string(nOldStatus) + sep +
                                        std::to_string(ml.status()));
  lstListener.Notify([&](Listener& l) { l.OnMailUpdate(ml, nOldStatus); });
}

void MailManager::UpdateMailStatus(int64_t id, int32_t status) {
  const MailPtr ml = FindByID(id);
  if (!ml) {
    LogMgr::LogWarning(LogMgr::LOG_SYSTEM, "Cant Find Mail!");
    return;
  }
  const int32_t old = ml->status();
  // Overwrites the whole mask rather than adding bits: a mail that is read and extracted needs 3,
  // as 2 alone would make it count as new again. Everyone sharing the record sees the change.
  ml->set_status(status);
  _OnMailUpdate(*ml, old);
}

void MailManager::_SendOper(int32_t oper, const Def::Mail* ml) {
  // Without a mail or a main role the request is dropped silently, so the public senders may pass
  // null.
  if (!ml || !PlayerManager::CurMainRole()) return;
  Msg::OperMail::Req req;
  req.set_oper(oper);
  req.set_id(ml->id());
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperMail.Req", req);
}

void MailManager::MarkMailRead(const Def::Mail* ml) {
  // A mail already read sends nothing; null goes on to _SendOper, which drops it.
  if (ml && !IsNewMail(*ml)) return;
  _SendOper(EVENT_MAIL_READ, ml);
}

void MailManager::SendGetMailItem(const Def::Mail* ml) { _SendOper(EVENT_MAIL_EXTRACT, ml); }

void MailManager::SendDelMail(const Def::Mail* ml) { _SendOper(EVENT_MAIL_DEL, ml); }

bool MailManager::CheckRewardByMailType(int32_t mailType) const {
  const int32_t now = GameTime::CurServerTime();
  const MainRole* me = PlayerManager::CurMainRole();
  // The first valid mail of the type decides: if its items are already taken the answer is false,
  // even when a later one still has some.
  for (const MailPtr& m : mSpecMails.lstMail)
    if (m->type() == mailType && !IsInvalidMail(*m, now, me)) return MailCanExtractItem(*m);
  return false;
}
