/*
 * Shows one monument goal with its reward, claim state and first winner. ShowItemConf sets
 * everything up: it finds the reward mail, asks the server for the winners' role cards and shows
 * the winner if that card is already held. Cards arriving later come through OnRecvRoleTip, and
 * mail changes run the whole setup again. Both kinds of event are heard only while the component
 * is enabled.
 */
#include "features/social/UIMonumentItem.h"

#include <algorithm>

#include "Msg/GetRoleTips.pb.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/LogMgr.h"
#include "data/ServerVariableMgr.h"
#include "item/Item.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"

void UIMonumentItem::RegisterFields(engine::ComponentTypeBuilder<UIMonumentItem>& b) {
  b.Field("m_taskName", &UIMonumentItem::m_taskName)
      .Field("m_picIcon", &UIMonumentItem::m_picIcon)
      .Field("m_txtLvl", &UIMonumentItem::m_txtLvl)
      .Field("m_txtName", &UIMonumentItem::m_txtName)
      .Field("m_rewardBtn", &UIMonumentItem::m_rewardBtn)
      .Field("m_StateCs", &UIMonumentItem::m_StateCs);
}

void UIMonumentItem::OnEnable() {
  mWhileEnabled.JoinInstance<RoleTipRequestMgr>(this);
  mWhileEnabled.Join(&MailManager::Cur, this);
}

void UIMonumentItem::OnDisable() {
  mWhileEnabled.LeaveAll();
  // Held cards last only while enabled; afterwards a winner appears once its card arrives anew.
  lstRoleTip.clear();
}

// A null row keeps the goal shown before.
void UIMonumentItem::ShowItemConf(MonumentPro::RowPtr itm) {
  if (!itm) return;
  m_Conf = std::move(itm);
  const MonumentPro::Row& row = *m_Conf;
  if (widgets::Label* l = m_taskName.Get()) l->SetText(row.brief());
  if (UIItemButton* b = m_rewardBtn.Get()) b->ShowItemContent(Item::CreateTempItem(row.item_idx_a(), row.item_num_a()));
  const int32_t type = MonumentPro::MailType(row);
  curMail.reset();
  nState = kNoMail;
  // A mail type of 0 skips the search, which leaves the state at kNoMail.
  if (MailManager* mails = MailManager::Cur(); mails && type != 0) {
    const MailList found = mails->GetSpecialMailList().GetByType(type, type);
    if (!found.lstMail.empty()) {
      // Only the first mail found counts: if its item can still be extracted the state is 2,
      // otherwise 1.
      curMail = found.lstMail.front();
      nState = MailManager::MailCanExtractItem(*curMail) ? kToTake : kTaken;
    }
  }
  if (UIChildrenSwitcher* cs = m_StateCs.Get()) cs->SetChildState(nState);
  // An entry shown again for another goal: the last goal's winner goes, and a winner whose
  // tip is held already shows at once (its tip is not told again).
  if (widgets::Sprite* s = m_picIcon.Get()) s->SetSpriteName("");
  if (widgets::Label* l = m_txtLvl.Get()) l->SetText("");
  if (widgets::Label* l = m_txtName.Get()) l->SetText("");
  GetVarAndSendRoleTip();
  ShowWinnerInfo();
}

// Sends one request per winner slot with a nonzero id, without checking for cards already held.
void UIMonumentItem::GetVarAndSendRoleTip() {
  if (!m_Conf) return;
  NetworkManager* net = NetworkManager::Cur();
  for (int32_t slot = 0; slot < MonumentPro::kWinnerSlots; ++slot) {
    const int32_t var = MonumentPro::WinnerVariable(*m_Conf, slot);
    const int64_t id = var != 0 ? ServerVariableMgr::Instance().GetLongVal(var, 0) : 0;
    if (id == 0 || !net) continue;
    Msg::GetRoleTips::Req req;
    req.add_rid(id);
    net->SendPack("Msg.GetRoleTips.Req", &req);
  }
}

void UIMonumentItem::OnRecvRoleTip(const Def::RoleTip& roleTip) {
  // Cards are kept whichever role they describe, one per id; a later card for a known id is
  // ignored.
  const bool known = std::any_of(lstRoleTip.begin(), lstRoleTip.end(),
                                 [&](const Def::RoleTip& t) { return t.id() == roleTip.id(); });
  if (known) return;
  lstRoleTip.push_back(roleTip);
  ShowWinnerInfo();
}

int64_t UIMonumentItem::WinnerId() const {
  const int32_t var = m_Conf ? MonumentPro::WinnerVariable(*m_Conf, 0) : 0;
  return var != 0 ? ServerVariableMgr::Instance().GetLongVal(var, 0) : 0;
}

void UIMonumentItem::ShowWinnerInfo() {
  const int64_t winner = WinnerId();
  // Leaves the labels as they are; ShowItemConf has blanked them beforehand.
  if (winner == 0) return;
  for (const Def::RoleTip& t : lstRoleTip) {
    if (t.id() != winner) continue;
    if (widgets::Sprite* s = m_picIcon.Get()) s->SetSpriteName("Head/" + RoleInfoMgr::Instance().GetRoleFacePic(t.cls()));
    if (widgets::Label* l = m_txtLvl.Get()) l->SetText(std::to_string(t.lvl()));
    if (widgets::Label* l = m_txtName.Get()) l->SetText(t.name());
  }
}

void UIMonumentItem::OnMailUpdate(const Def::Mail& /*mail*/, int32_t /*nOldStatus*/) {
  // Runs for an update of any mail, so the claim state follows without matching ids. The row is
  // passed by value, so the parameter holds its own share while m_Conf is reassigned.
  if (m_Conf) ShowItemConf(m_Conf);
}

// Only sends the request; the shown state changes when the mail update comes in.
void UIMonumentItem::OnGetMailReward() {
  if (!curMail) return;
  if (MailManager* mails = MailManager::Cur()) {
    LogMgr::Log(LogMgr::LOG_UI, "monument " + (m_Conf ? m_Conf->brief() : std::string()) + ": take the reward mail " +
                                    std::to_string(curMail->id()));
    mails->SendGetMailItem(curMail.get());
  }
}

bool UIMonumentItem::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "OnGetMailReward") return false;
  OnGetMailReward();
  return true;
}
