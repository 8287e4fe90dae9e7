#include "AutoFriends.h"

#include "core/LogMgr.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Engine.h"

namespace {
void FriendsLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoFriends: " + text); }

std::string Attachments(const Def::Mail& m) {
  std::string s;
  auto add = [&](int32_t idx, int32_t num) {
    if (idx == 0) return;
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

void AutoFriends::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

void AutoFriends::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      if (Held()) mTime = 0;
      else _Next(Stage::accept);
      break;
    }
    case Stage::accept: _Accept(); break;
    case Stage::read: _Read(); break;
    case Stage::take: _Take(); break;
    case Stage::accepting:
    case Stage::reading:
    case Stage::taking:
      if (mTime >= kRoadAnswerSeconds) {
        FriendsLog("no answer came; going on");
        _Next(mStage == Stage::accepting ? Stage::read : Stage::done);
      }
      break;
    case Stage::done: break;
  }
}

void AutoFriends::_Accept() {
  FriendManager* friends = FriendManager::Cur();
  const auto asked = friends ? friends->GetFriendsByStatus(FriendManager::BUDDY_STATUS_ADDING) : std::vector<BuddyPtr>{};
  if (asked.empty()) {
    FriendsLog("no friend request");
    _Next(Stage::read);
    return;
  }
  const Def::Buddy& req = *asked.front();
  mFriendId = FriendManager::GetFriendId(req);
  FriendsLog("friend request from " + req.buddy().name() + " (level " + std::to_string(req.buddy().lvl()) +
             "); accepting");
  _Next(Stage::accepting);
  friends->ReqAgreeAddFriend(mFriendId);
}

void AutoFriends::OnFriendAdd(const Def::Buddy& fr) { OnFriendUpdate(fr); }

void AutoFriends::OnFriendUpdate(const Def::Buddy& fr) {
  if (mStage != Stage::accepting || FriendManager::GetFriendId(fr) != mFriendId ||
      fr.status() != FriendManager::BUDDY_STATUS_NORMAL)
    return;
  FriendsLog(fr.buddy().name() + " is a friend now");
  _Next(Stage::read);
}

void AutoFriends::_Read() {
  MailManager* box = MailManager::Cur();
  const MailPtr mail = box ? box->mNormalMails.GetANewMail() : nullptr;
  if (!mail) {
    FriendsLog("no new mail");
    _Next(Stage::done);
    return;
  }
  mMailId = mail->id();
  FriendsLog("mail from " + mail->from_name() + ": \"" + mail->title() + "\" " + mail->data() + " (holds " +
             Attachments(*mail) + "); reading");
  _Next(Stage::reading);
  box->MarkMailRead(mail.get());
}

void AutoFriends::_Take() {
  MailManager* box = MailManager::Cur();
  const MailPtr mail = box ? box->FindByID(mMailId) : nullptr;
  if (!mail || !MailManager::MailCanExtractItem(*mail)) {
    FriendsLog("nothing to take");
    _Next(Stage::done);
    return;
  }
  FriendsLog("taking " + Attachments(*mail));
  _Next(Stage::taking);
  box->SendGetMailItem(mail.get());
}

void AutoFriends::OnMailAdd(const Def::Mail&) {}

void AutoFriends::OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) {
  if (mail.id() != mMailId) return;
  const int32_t gained = mail.status() & ~nOldStatus;
  if (mStage == Stage::reading && (gained & MailManager::MAIL_STATUS_READ)) {
    FriendsLog("mail read");
    _Next(Stage::take);
  } else if (mStage == Stage::taking && (gained & MailManager::MAIL_STATUS_EXTRACTED)) {
    FriendsLog("attachment taken");
    _Next(Stage::done);
    FriendsLog("done");
  }
}

void AutoFriends::OnItemAdd(const ItemPtr& it, int32_t) {
  if (mStage == Stage::taking) FriendsLog("bag gains " + it->name() + " x" + std::to_string(it->src.stack()));
}

void AutoFriends::OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t) {
  if (mStage == Stage::taking)
    FriendsLog("bag " + it->name() + " " + std::to_string(itold->src.stack()) + " -> " + std::to_string(it->src.stack()));
}
