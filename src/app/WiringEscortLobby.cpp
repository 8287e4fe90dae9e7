// The hooks of the escort lobby: the quest rows its carts and status read, the robbery target
// the robbery fight takes and the robbery form a tapped cart opens, the money panel's and the
// gains' way to its hub form, and the hub's quest and mail listeners and fight-HUD panels.
#include "app/Wiring.h"

#include <map>
#include <memory>

#include "actor/PlayerInfoBoard.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "app/Client.h"
#include "battle/Battle_TransportRob.h"
#include "battle/UIBattleWin.h"
#include "battle/UIPlayerHPPanels.h"
#include "battle/UIPlayerUstate.h"
#include "features/economy/UIMoneyPl.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/quest/TransportUtil.h"
#include "features/quest/UIInSpire.h"
#include "features/quest/UIRobbery.h"
#include "features/social/MailManager.h"
#include "features/social/UISystemBroadcast.h"
#include "lobby/TransportLobby.h"
#include "lobby/UILobbyGainItemProc.h"
#include "lobby/UITransportLobby.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace {
// The escort hub hears quest changes and escort mails through these; they hold it by handle.
struct EscortHubListener : RoleQuestMgr::Listener, MailManager::Listener {
  explicit EscortHubListener(UITransportLobby* hub) : mHub(hub) {}
  void OnQuestChanged() override {
    if (UITransportLobby* hub = mHub.Get()) hub->OnQuestChanged();
  }
  void OnMailAdd(const Def::Mail& mail) override {
    if (UITransportLobby* hub = mHub.Get()) hub->OnMailAdd(mail);
  }
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) override {
    if (UITransportLobby* hub = mHub.Get()) hub->OnMailUpdate(mail, nOldStatus);
  }
  // Each callback checks Get() because the listener can outlive the hub: it stays in the listener
  // map until fnListen is called for that hub again.
  engine::Handle<UITransportLobby> mHub;
};

// Null while there is no client or it has no quest manager. The client keeps ownership, so callers
// fetch the pointer anew and do not store it.
RoleQuestMgr* Quests() {
  Client* c = Client::Cur();
  return c ? c->mQuestMgr.get() : nullptr;
}

// Folds an unset object and a missing component into one null, so a panel hook needs a single
// check.
template <class T>
T* On(const engine::Handle<engine::GameObject>& go) {
  return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

void WireEscortLobby() {
  TransportLobby::fnQuestDetail = [](int32_t idx) { return QuestConfMgr::Instance().GetQuestDetailConf(idx); };
  TransportLobby::fnShowRobbery = [](UITransportLobby* hub, const Def::Role& target) {
    // The hub's own robbery form is preferred; the form is opened by name only when there is no
    // hub or its handle is empty.
    UIForm* form = hub && hub->mRobbery ? hub->mRobbery.Get() : nullptr;
    if (form) hub->ShowForm(form, false, nullptr);
    else form = UITransportLobby::InvokeForm("UIRobbery");
    // The cast also covers a null form or one of another type, in which case the target is not
    // shown.
    if (auto* rob = dynamic_cast<UIRobbery*>(form)) rob->ShowInfo(target);
  };
  // The robbery fight's rival: the target of the session that asked for the fight.
  Battle_TransportRob::fnGetRobberyRival = []() -> const Def::Role* {
    // The result points into the session itself, so it is good only as long as that session lives.
    // In any status other than fight the rival is null.
    const auto& s = TransportLobby::mRoberySession;
    return s && s->eStatus == TransportLobby::RoberySession::Status::fight ? &s->roleDest : nullptr;
  };
  // The returned bool tells the money panel whether an escort hub was there to take the request;
  // false means nothing was opened. The charge hook below answers the same way.
  UIMoneyPl::fnTransportInvokeBuyGold = [] {
    UITransportLobby* hub = TransportLobby::UI();
    if (hub) hub->InvokeBuyGold();
    return hub != nullptr;
  };
  UIMoneyPl::fnTransportInvokeUICharge = [] {
    UITransportLobby* hub = TransportLobby::UI();
    if (hub) hub->InvokeUICharge();
    return hub != nullptr;
  };
  UILobbyGainItemProc::fnTransportActiveNonModalForm = []() -> UIForm* {
    UITransportLobby* hub = TransportLobby::UI();
    return hub ? hub->GetActiveNonModalForm() : nullptr;
  };
  // The characters' boards go under the escort hub's board root while it is current.
  auto townBoards = PlayerMain::fnInfoBoardRoot;
  // Wraps the hook installed before it, captured by value, so the town's hook must be set before
  // WireEscortLobby runs; setting it later would replace this one. While the hub exists its root
  // is returned even if null, with no fall back to the town's.
  PlayerMain::fnInfoBoardRoot = [townBoards]() -> PlayerInfoBoardContainer* {
    if (UITransportLobby* hub = TransportLobby::UI()) return hub->mInfoBoardRoot.Get();
    return townBoards ? townBoards() : nullptr;
  };

  UITransportLobby::fnEscortQuest = []() -> std::optional<UITransportLobby::EscortQuest> {
    const RoleQuest* q = TransportUtil::GetTransportQuest();
    if (!q) return std::nullopt;
    // Copies index, status and stamp, so the hub holds no pointer to the quest record.
    return UITransportLobby::EscortQuest{q->src.idx(), q->src.status(), q->src.stamp()};
  };
  UITransportLobby::fnTicketsLeft = [] {
    const auto t = TransportUtil::GetTicketStatus();
    // With 3 tickets at most, 2 used gives true and 3 used gives false.
    return t.nUserdTicket < t.nMaxTicket;
  };
  // Owns the listeners, keyed by hub address. Being static, it outlives this function and the hook
  // can use it without a capture.
  static std::map<UITransportLobby*, std::unique_ptr<EscortHubListener>> hubListeners;
  UITransportLobby::fnListen = [](UITransportLobby* hub, bool bListen) {
    RoleQuestMgr* quests = Quests();
    MailManager* mails = MailManager::Cur();
    // An earlier listener is removed whether bListen is true or false, so listening twice still
    // leaves one per hub. The managers were given raw pointers, so it must leave both of them
    // before erase destroys it.
    if (auto it = hubListeners.find(hub); it != hubListeners.end()) {
      if (quests) quests->RemoveListener(it->second.get());
      if (mails) mails->RemoveListener(it->second.get());
      hubListeners.erase(it);
    }
    if (!bListen) return;
    auto ls = std::make_unique<EscortHubListener>(hub);
    if (quests) quests->AddListener(ls.get());
    if (mails) mails->AddListener(ls.get());
    // Moving the unique_ptr does not move the listener, so the pointers registered above stay
    // valid. It is stored even if a manager was absent, and that manager is joined only by another
    // call with bListen true.
    hubListeners[hub] = std::move(ls);
  };
  UITransportLobby::fnBindSelfPanels = [](UITransportLobby* hub) {
    PlayerMain* me = PlayerManager::CurMainRoleComponent();
    if (auto* hp = On<UISelfPlayerHP>(hub->SelfHP)) hp->SetPlayer(me);
    if (auto* us = On<UIPlayerUstate>(hub->SelfUstate)) us->SetPlayer(me);
  };
  // Only the state list is advanced with the frame time; the HP panel is bound above but not
  // stepped here.
  UITransportLobby::fnUpdateSelfPanels = [](UITransportLobby* hub, float dt) {
    if (auto* us = On<UIPlayerUstate>(hub->SelfUstate)) us->UpdateUstateList(dt);
  };
  UITransportLobby::fnUpdateInspire = [](engine::GameObject* panel) {
    if (auto* ins = panel ? panel->GetComponent<UIInSpire>() : nullptr) ins->UpdateState();
  };
  UITransportLobby::fnShowResult = [](engine::GameObject* win, const ItemContainer& gains) {
    // The result message is a default one, so the gains are the only data this hook supplies to
    // the form.
    if (auto* form = win ? win->GetComponent<UIBattleWin>() : nullptr) form->ShowResult(Msg::PassLevel::Res(), gains);
  };
  UITransportLobby::fnGetRewardMail = []() -> std::optional<Def::Mail> {
    MailManager* mails = MailManager::Cur();
    if (!mails) return std::nullopt;
    const MailPtr m = mails->GetSpecialMailList()
                          .GetByType(UITransportLobby::MAIL_TYPE_ESCORT, UITransportLobby::MAIL_TYPE_ESCORT)
                          .GetAExtractableMail();
    if (!m) return std::nullopt;
    // Hands out a copy of the mail, not the shared pointer. An empty optional stands for both no
    // mail manager and no extractable escort mail.
    return *m;
  };
  UITransportLobby::fnMakeSureBroadcast = [] { UISystemBroadcast::MakeSureUIExist(); };
}
