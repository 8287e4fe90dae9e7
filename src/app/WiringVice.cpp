// The hooks of the domination lobby: its schedule, the fight widgets and forms its hub form
// shows (the main role's HP panel and icon row, the bonus choice, the reward display), the
// domination reward mails and the marquee, and the board root of its characters.
#include "app/Wiring.h"

#include "Msg/PassLevel.pb.h"
#include "actor/PlayerInfoBoard.h"
#include "battle/Battle_Duel.h"
#include "battle/UIBattleBoostDialogs.h"
#include "battle/UIBattleWin.h"
#include "battle/UIPlayerHPPanels.h"
#include "battle/UIPlayerUstate.h"
#include "features/quest/SysTimerConf.h"
#include "features/social/MailManager.h"
#include "features/social/UISystemBroadcast.h"
#include "lobby/UIViceLobby.h"
#include "lobby/ViceLobby.h"
#include "lobby/ViceLobbyScene.h"
#include "platform/engine/GameObject.h"

namespace {
// The mail manager's listener for the domination lobby's hub form, whichever is current.
struct ViceMailRelay : MailManager::Listener {
  void OnMailAdd(const Def::Mail& mail) override {
    if (UIViceLobby* ui = ViceLobby::UI()) ui->OnMailAdd(mail);
  }
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) override {
    if (UIViceLobby* ui = ViceLobby::UI()) ui->OnMailUpdate(mail, nOldStatus);
  }
};
ViceMailRelay gViceMailRelay;
}  // namespace

void WireVice() {
  ViceLobbyScene::fnTimeBeforeDomanationStart = [] { return SysTimerConf::Instance().GetTimeBeforeDomanationStart(); };
  UIViceLobby::fnTakeLostDuel = [] {
    if (Battle_Duel::isRulingSuccess != 2) return false;
    Battle_Duel::isRulingSuccess = 0;
    return true;
  };
  UIViceLobby::fnBindStrong = [](UIForm* form, std::function<void(int32_t)> cb) {
    if (auto* strong = dynamic_cast<UIBattleStrong*>(form)) strong->cbResult = std::move(cb);
  };
  UIViceLobby::fnShowWin = [](engine::GameObject* go, const ItemContainer& gains) {
    if (UIBattleWin* win = go ? go->GetComponent<UIBattleWin>() : nullptr) win->ShowResult(Msg::PassLevel::Res(), gains);
  };
  UIViceLobby::fnMailListen = [](UIViceLobby*, bool join) {
    MailManager* mails = MailManager::Cur();
    if (!mails) return;
    mails->RemoveListener(&gViceMailRelay);
    if (join) mails->AddListener(&gViceMailRelay);
  };
  UIViceLobby::fnMakeSureBroadcast = [] { UISystemBroadcast::MakeSureUIExist(); };
  UIViceLobby::fnGetRewardMail = []() -> const Def::Mail* {
    MailManager* mails = MailManager::Cur();
    if (!mails) return nullptr;
    const MailPtr m = mails->GetSpecialMailList()
                          .GetByType(UIViceLobby::kRewardMail, UIViceLobby::kRewardMail)
                          .GetAExtractableMail();
    return m.get();
  };
  UIViceLobby::fnSetSelfPlayer = [](engine::GameObject* hp, engine::GameObject* ustate, PlayerMain* me) {
    if (UISelfPlayerHP* w = hp ? hp->GetComponent<UISelfPlayerHP>() : nullptr) w->SetPlayer(me);
    if (UIPlayerUstate* w = ustate ? ustate->GetComponent<UIPlayerUstate>() : nullptr) w->SetPlayer(me);
  };
  UIViceLobby::fnUpdateUstateList = [](engine::GameObject* ustate) {
    if (UIPlayerUstate* w = ustate ? ustate->GetComponent<UIPlayerUstate>() : nullptr) w->UpdateUstateList();
  };
  // A character's board in the domination lobby goes under its hub's root; elsewhere as before.
  auto before = PlayerMain::fnInfoBoardRoot;
  PlayerMain::fnInfoBoardRoot = [before]() -> PlayerInfoBoardContainer* {
    if (UIViceLobby* ui = ViceLobby::UI()) {
      engine::GameObject* root = ui->mInfoBoardRoot.Get();
      return root ? root->GetComponent<PlayerInfoBoardContainer>() : nullptr;
    }
    return before ? before() : nullptr;
  };
}
