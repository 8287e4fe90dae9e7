/*
 * Runs one friend and mail exchange as a coroutine: Play sends a request, waits in _Answer, then
 * decides on the next. The listeners reach the coroutine only through mAwait and bAnswered, and an
 * answer counts only when it fits the awaited request and the stored friend or mail id. A missing
 * accept answer does not stop the mail part, but without the read answer the attachment is not
 * asked for.
 */
#include "AutoFriends.h"

#include <functional>

#include "core/LogMgr.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Engine.h"

namespace {
void FriendsLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoFriends: " + text); }

// Lists the detail items first, then the two single item pairs, joined by commas.
std::string Attachments(const Def::Mail& m) {
  std::string s;
  auto add = [&](int32_t idx, int32_t num) {
    // Index 0 marks an unused pair.
    if (idx == 0) return;
    // An item without a table row shows by its number: idx 12 with 3 pieces reads "12 x3".
    auto row = ItemProMgr::Instance().Find(idx);
    s += (s.empty() ? "" : ", ") + (row ? row->name() : std::to_string(idx)) + " x" + std::to_string(num);
  };
  for (const auto& e : m.detail().item()) add(e.idx(), e.num());
  add(m.item_idx_a(), m.item_stack_a());
  add(m.item_idx_b(), m.item_stack_b());
  return s.empty() ? "nothing" : s;
}
}  // namespace

void AutoFriends::Start() {
  if (FriendManager* f = FriendManager::Cur()) f->AddListener(this);
  if (MailManager* m = MailManager::Cur()) m->AddListener(this);
  if (ItemPackage* bag = ItemPackage::Cur()) bag->AddListener(this);
}

void AutoFriends::OnDestroy() {
  if (FriendManager* f = FriendManager::Cur()) f->RemoveListener(this);
  if (MailManager* m = MailManager::Cur()) m->RemoveListener(this);
  if (ItemPackage* bag = ItemPackage::Cur()) bag->RemoveListener(this);
}

// Call it before sending: a leftover true in bAnswered would end the new wait at once, and an
// answer that comes during the send itself must find mAwait set.
void AutoFriends::_Ask(Awaiting what) {
  mAwait = what;
  bAnswered = false;
}

engine::Routine AutoFriends::_Answer(RoadRun& run) {
  const std::function<bool()> answered = [this] { return bAnswered; };
  co_await RoadWait(run, answered);
  // Cleared after a timeout too, so a late answer is ignored; bAnswered keeps the outcome for Play
  // to test.
  mAwait = Awaiting::none;
  if (!bAnswered) FriendsLog("no answer came; going on");
}

engine::Routine AutoFriends::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoFriends";
  if (_Accept()) co_await _Answer(*run);
  if (!_Read()) co_return;
  co_await _Answer(*run);
  if (!bAnswered || !_Take()) co_return;
  co_await _Answer(*run);
  if (bAnswered) FriendsLog("done");
}

bool AutoFriends::_Accept() {
  FriendManager* friends = FriendManager::Cur();
  // Without a friend manager the list is empty, so past the check below friends is not null.
  const auto asked = friends ? friends->GetFriendsByStatus(FriendManager::BUDDY_STATUS_ADDING) : std::vector<BuddyPtr>{};
  if (asked.empty()) {
    FriendsLog("no friend request");
    return false;
  }
  const Def::Buddy& req = *asked.front();
  mFriendId = FriendManager::GetFriendId(req);
  FriendsLog("friend request from " + req.buddy().name() + " (level " + std::to_string(req.buddy().lvl()) +
             "); accepting");
  _Ask(Awaiting::accept);
  friends->ReqAgreeAddFriend(mFriendId);
  return true;
}

// The accepted role may arrive as a new entry instead of a changed one; both go through the same
// test.
void AutoFriends::OnFriendAdd(const Def::Buddy& fr) { OnFriendUpdate(fr); }

void AutoFriends::OnFriendUpdate(const Def::Buddy& fr) {
  if (mAwait != Awaiting::accept || FriendManager::GetFriendId(fr) != mFriendId ||
      fr.status() != FriendManager::BUDDY_STATUS_NORMAL)
    return;
  FriendsLog(fr.buddy().name() + " is a friend now");
  bAnswered = true;
}

bool AutoFriends::_Read() {
  MailManager* box = MailManager::Cur();
  const MailPtr mail = box ? box->mNormalMails.GetANewMail() : nullptr;
  if (!mail) {
    FriendsLog("no new mail");
    return false;
  }
  // Only the id is kept across the wait; _Take looks the mail up again and copes with its being
  // gone.
  mMailId = mail->id();
  FriendsLog("mail from " + mail->from_name() + ": \"" + mail->title() + "\" " + mail->data() + " (holds " +
             Attachments(*mail) + "); reading");
  _Ask(Awaiting::read);
  box->MarkMailRead(mail.get());
  return true;
}

bool AutoFriends::_Take() {
  MailManager* box = MailManager::Cur();
  const MailPtr mail = box ? box->FindByID(mMailId) : nullptr;
  if (!mail || !MailManager::MailCanExtractItem(*mail)) {
    FriendsLog("nothing to take");
    return false;
  }
  FriendsLog("taking " + Attachments(*mail));
  _Ask(Awaiting::take);
  box->SendGetMailItem(mail.get());
  return true;
}

void AutoFriends::OnMailAdd(const Def::Mail&) {}

void AutoFriends::OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) {
  if (mail.id() != mMailId) return;
  // The bits that are newly set: old status 1 and new status 3 give 2, so a flag the mail already
  // had does not pass for an answer.
  const int32_t gained = mail.status() & ~nOldStatus;
  if (mAwait == Awaiting::read && (gained & MailManager::MAIL_STATUS_READ)) {
    FriendsLog("mail read");
    bAnswered = true;
  } else if (mAwait == Awaiting::take && (gained & MailManager::MAIL_STATUS_EXTRACTED)) {
    FriendsLog("attachment taken");
    bAnswered = true;
  }
}

void AutoFriends::OnItemAdd(const ItemPtr& it, int32_t) {
  // Bag changes are logged from the request until _Answer resumes and clears mAwait.
  if (mAwait == Awaiting::take) FriendsLog("bag gains " + it->name() + " x" + std::to_string(it->src.stack()));
}

void AutoFriends::OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t) {
  if (mAwait == Awaiting::take)
    FriendsLog("bag " + it->name() + " " + std::to_string(itold->src.stack()) + " -> " + std::to_string(it->src.stack()));
}
