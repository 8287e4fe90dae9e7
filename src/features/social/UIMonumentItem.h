#pragma once
// One row of the monument screen: a goal with its text and reward, its first achiever (asked
// for by role card) and its claim state from the goal's reward mail (0 no mail, 1 taken, 2 to
// take). While active it hears the role cards and the mailbox. Keeps the goal's row shared,
// the mail by its shared record; main thread only.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Def/RoleTip.pb.h"
#include "actor/RoleTipRequestMgr.h"
#include "features/social/MailManager.h"
#include "features/social/MonumentPro.h"
#include "item/UIItemButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UISwitchWidgets.h"

class UIMonumentItem : public engine::Component,
                       public widgets::MessageReceiver,
                       public RoleTipRequestMgr::Listener,
                       public MailManager::Listener {
 public:
  enum State : int { kNoMail = 0, kTaken = 1, kToTake = 2 };

  engine::Handle<widgets::Label> m_taskName;
  engine::Handle<widgets::Sprite> m_picIcon;
  engine::Handle<widgets::Label> m_txtLvl, m_txtName;
  engine::Handle<UIItemButton> m_rewardBtn;
  engine::Handle<UIChildrenSwitcher> m_StateCs;
  MonumentPro::RowPtr m_Conf;
  std::vector<Def::RoleTip> lstRoleTip;
  MailPtr curMail;
  int nState = kNoMail;

  void ShowItemConf(MonumentPro::RowPtr itm);
  void GetVarAndSendRoleTip();
  void ShowWinnerInfo();
  // The role id of the goal's first winner, 0 while nobody reached it.
  int64_t WinnerId() const;
  void OnRecvRoleTip(const Def::RoleTip& roleTip) override;
  void OnMailAdd(const Def::Mail&) override {}
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) override;
  void OnGetMailReward();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIMonumentItem>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  FormKit::ShownSubscriptions mWhileEnabled;
};
