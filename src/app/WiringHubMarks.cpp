// The hooks of the hub's notification marks, own-role card and player card: the friend, chat,
// mail, guild, quest, shop, tower and crusade models they read and the friend requests the
// card sends.
#include "app/Wiring.h"

#include <map>
#include <memory>

#include "app/Client.h"
#include "battle/CrusadeMgr.h"
#include "battle/TowerMgr.h"
#include "features/economy/ShopMgr.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/social/ChatMgr.h"
#include "features/social/FriendManager.h"
#include "features/social/GuildManager.h"
#include "features/social/MailManager.h"
#include "lobby/UILobbyFuncNotif.h"
#include "lobby/UIPlayerInfo.h"
#include "platform/engine/Object.h"

namespace {
// These four accessors lend a pointer owned by the client. It is null when there is no client or
// the client holds no such manager, so it is tested at each use and not kept between calls.
FriendManager* HubFriends() { return Client::Cur() ? Client::Cur()->mFriendManager.get() : nullptr; }
MailManager* HubMails() { return Client::Cur() ? Client::Cur()->mMailManager.get() : nullptr; }
GuildManager* HubGuilds() { return Client::Cur() ? Client::Cur()->mGuildManager.get() : nullptr; }
RoleQuestMgr* HubQuests() { return Client::Cur() ? Client::Cur()->mQuestMgr.get() : nullptr; }

// The marks hear the social models through this; it holds the marks by handle.
struct HubMarksRelay : FriendManager::Listener, ChatMgr::Listener, MailManager::Listener, GuildManager::Listener {
  explicit HubMarksRelay(UILobbyFuncNotif* marks) : mMarks(marks) {}
  void OnFriendAdd(const Def::Buddy& fr) override {
    // Each notice resolves the handle anew and is dropped when the handle yields null, so the
    // relay never calls through a stale pointer to the form.
    if (UILobbyFuncNotif* m = mMarks.Get()) m->OnFriendAdd(fr);
  }
  void OnFriendUpdate(const Def::Buddy& fr) override {
    if (UILobbyFuncNotif* m = mMarks.Get()) m->OnFriendUpdate(fr);
  }
  void OnFriendDel(const Def::Buddy& fr) override {
    if (UILobbyFuncNotif* m = mMarks.Get()) m->OnFriendDel(fr);
  }
  void OnFriendsRefresh() override {
    if (UILobbyFuncNotif* m = mMarks.Get()) m->OnFriendsRefresh();
  }
  void OnChatUpdate(const Msg::Chat::Res& chat) override {
    if (UILobbyFuncNotif* m = mMarks.Get()) m->OnChatUpdate(chat);
  }
  void OnMailAdd(const Def::Mail& mail) override {
    if (UILobbyFuncNotif* m = mMarks.Get()) m->OnMailAdd(mail);
  }
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) override {
    // The old status travels along with the mail, so the marks can compare the state before and
    // after the change.
    if (UILobbyFuncNotif* m = mMarks.Get()) m->OnMailUpdate(mail, nOldStatus);
  }
  void OnGuildUpdate(const Def::Guild* gl, int32_t oper) override {
    if (UILobbyFuncNotif* m = mMarks.Get()) m->OnGuildUpdate(gl, oper);
  }
  // The marks learn only that the list changed; the list itself is not passed on.
  void OnGuildListRefresh(const std::vector<Def::Guild>&) override {
    if (UILobbyFuncNotif* m = mMarks.Get()) m->OnGuildListRefresh();
  }
  void OnGuildDel() override {
    if (UILobbyFuncNotif* m = mMarks.Get()) m->OnGuildDel();
  }
  engine::Handle<UILobbyFuncNotif> mMarks;
};

// Adds or removes one relay at the friend, chat, mail and guild models. The managers are looked up
// at the time of the call, and a missing one is skipped. The models receive a raw pointer, so the
// relay has to live until the matching call with add set to false. The chat model is a singleton
// and needs no null test.
void ListenSocial(HubMarksRelay* r, bool add) {
  FriendManager* fr = HubFriends();
  MailManager* mails = HubMails();
  GuildManager* guilds = HubGuilds();
  if (add) {
    if (fr) fr->AddListener(r);
    ChatMgr::Instance().AddListener(r);
    if (mails) mails->AddListener(r);
    if (guilds) guilds->AddListener(r);
  } else {
    if (fr) fr->RemoveListener(r);
    ChatMgr::Instance().RemoveListener(r);
    if (mails) mails->RemoveListener(r);
    if (guilds) guilds->RemoveListener(r);
  }
}
}  // namespace

void WireHubMarks() {
  // Owns the relays, keyed by the form's address. Being static, it outlives this function, and the
  // hook below can use it without a capture.
  static std::map<UILobbyFuncNotif*, std::unique_ptr<HubMarksRelay>> relays;
  UILobbyFuncNotif::fnListenSocial = [](UILobbyFuncNotif* marks, bool bListen) {
    // An earlier relay of the same form is taken down first, whichever way bListen points. Two
    // calls in a row with true therefore leave one registration, not two, and a call with false
    // for an unknown form does nothing.
    if (auto it = relays.find(marks); it != relays.end()) {
      // Unregistering has to come before the erase, which destroys the relay the models still
      // point to.
      ListenSocial(it->second.get(), false);
      relays.erase(it);
    }
    if (!bListen) return;
    auto r = std::make_unique<HubMarksRelay>(marks);
    // Registered while still held locally; the move into the map changes the owner, not the
    // address the models were given.
    ListenSocial(r.get(), true);
    relays[marks] = std::move(r);
  };
  UILobbyFuncNotif::fnHasFriendRequest = [] {
    FriendManager* fr = HubFriends();
    // A request counts as pending while some friend entry has the status BUDDY_STATUS_ADDING.
    return fr && !fr->GetFriendsByStatus(FriendManager::BUDDY_STATUS_ADDING).empty();
  };
  UILobbyFuncNotif::fnHasNewChat = [] { return ChatMgr::Instance().CheckHasNewChat(); };
  UILobbyFuncNotif::fnHasMailToRead = [] {
    MailManager* mails = HubMails();
    // Either reason is enough: a new mail, or one whose contents can still be extracted. Only the
    // normal mails are looked at.
    return mails && (mails->mNormalMails.GetANewMail() || mails->mNormalMails.GetAExtractableMail());
  };
  UILobbyFuncNotif::fnHasRewardMail = [](int32_t type) {
    MailManager* mails = HubMails();
    return mails && mails->CheckRewardByMailType(type);
  };
  UILobbyFuncNotif::fnGuildNotif = [] {
    GuildManager* guilds = HubGuilds();
    return guilds && guilds->CheckGuildNotif();
  };
  // True while a reset is left: 1 done of 2 lights the mark, 2 of 2 does not.
  UILobbyFuncNotif::fnTowerCanReset = [] {
    const TowerMgr::TowerStatus st = TowerMgr::Instance().GetTowerStatus();
    return st.nResetDoneCount < st.nResetMaxCount;
  };
  UILobbyFuncNotif::fnCrusadeNotif = [] {
    const CrusadeMgr::CrusadeStatus st = CrusadeMgr::Instance().GetStatus();
    // Any of three reasons lights the mark: a reset is left, the resets are used up but levels
    // remain, or an award waits. With 1 of 1 resets used and 3 of 5 scenes passed the second
    // reason holds; with 5 of 5 passed only a waiting award can still light it. The size is cast
    // to a signed number so that both sides compare as int32_t.
    return st.nResetUsed < st.nResetTotal ||
           (st.nResetUsed == st.nResetTotal && st.nPassedLevelCount < int32_t(st.arSceneIdx.size())) ||
           st.mMailAward.has_value();
  };
  UILobbyFuncNotif::fnQuestStatus = [](int32_t idx) {
    RoleQuestMgr* quests = HubQuests();
    const RoleQuest* q = quests ? quests->FindByIndex(idx) : nullptr;
    // A quest that is not found reads as 0, the same as a quest whose status is 0.
    return q ? q->src.status() : 0;
  };
  UILobbyFuncNotif::fnHasQuestOfTypeStatus = [](int32_t type, int32_t status) {
    RoleQuestMgr* quests = HubQuests();
    return quests && quests->GetAQuestByTypeStatus(type, status) != nullptr;
  };
  UILobbyFuncNotif::fnShopUpdateFlag = [] { return ShopMgr::Instance()._shopUpdateflag; };

  UIPlayerInfo::fnFriendStatus = [](int64_t id) {
    FriendManager* fr = HubFriends();
    const BuddyPtr b = fr ? fr->GetFriend(id) : nullptr;
    // Someone who is not in the friend list, or a missing friend model, gives status 0.
    return b ? b->status() : 0;
  };
  // Without a friend model nobody counts as blocked.
  UIPlayerInfo::fnIsBlocked = [](int64_t id) {
    FriendManager* fr = HubFriends();
    return fr && fr->IsInBlackList(id);
  };
  UIPlayerInfo::fnReqAddFriend = [](int64_t id, const std::string& name) {
    // Without a friend model the request is dropped silently, and the card gets no answer about
    // it.
    if (FriendManager* fr = HubFriends()) fr->ReqAddNewFriend(id, name);
  };
  UIPlayerInfo::fnReqDelFriend = [](int64_t id) {
    if (FriendManager* fr = HubFriends()) fr->ReqDelFriend(id);
  };
}
