// The friend and mail answers: each parses, checks its result code and hands the records to
// the friends model or the mailbox.
#include "Msg/GetBuddies.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/OperBuddy.pb.h"
#include "Msg/OperMail.pb.h"
#include "app/Client.h"
#include "app/ClientMsgHandler.h"
#include "data/GameLang.h"
#include "features/social/FriendManager.h"
#include "features/social/MailManager.h"
#include "net/NetworkManager.h"
#include "net/Pack.h"
#include "ui/UIWaitBlock.h"

// Part of the router's construction; without a current link these four answers stay unbound.
void ClientMsgHandler::_RegisterBuddyMailHandlers() {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  // Capturing by reference is enough because the lambda is used only within this call; what the
  // link keeps is the closure made by _Reg.
  auto reg = [&](const char* name, Member fn) { _Reg(*net, name, fn); };
  reg("Msg.GetBuddies.Res", &ClientMsgHandler::_GetBuddies);
  reg("Msg.OperBuddy.Res", &ClientMsgHandler::_OperBuddy);
  reg("Msg.GetMails.Res", &ClientMsgHandler::_GetMails);
  reg("Msg.OperMail.Res", &ClientMsgHandler::_OperMail);
}

void ClientMsgHandler::_GetBuddies(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::GetBuddies::Res>();
  // On failure the friends model keeps the list it had.
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1079), res.code());
    return;
  }
  if (mClient && mClient->mFriendManager) mClient->mFriendManager->UpdateFriends(res);
}

void ClientMsgHandler::_OperBuddy(const Pack& pack) {
  // Hidden before the code is tested, so a refused operation does not leave the player blocked.
  UIWaitBlock::HideUI();
  const auto res = pack.ParseContent<Msg::OperBuddy::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1080), res.code());
    return;
  }
  // An answer may carry no friend record; the model then gets null and has only the operation to
  // go by. The pointer refers into res and is valid only during this call.
  if (mClient && mClient->mFriendManager)
    mClient->mFriendManager->AddUpdateFriend(res.has_buddy() ? &res.buddy() : nullptr, res.oper());
}

void ClientMsgHandler::_GetMails(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::GetMails::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1081), res.code());
    return;
  }
  // Does not touch the wait overlay, unlike _OperMail.
  if (mClient && mClient->mMailManager) mClient->mMailManager->AddUpdateMails(res);
}

void ClientMsgHandler::_OperMail(const Pack& pack) {
  UIWaitBlock::HideUI();
  const auto res = pack.ParseContent<Msg::OperMail::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1082), res.code());
    return;
  }
  // Only the id and the new status are handed on, so the mail itself must already be in the
  // mailbox from _GetMails.
  if (mClient && mClient->mMailManager) mClient->mMailManager->UpdateMailStatus(res.id(), res.status());
}
