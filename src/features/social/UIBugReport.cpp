/*
 * Sends the player's feedback as a mail and shows the exchange so far in a single label. OnSubmit
 * checks the length, takes the title from the chosen category and sends the request. While the
 * form is shown it listens to the mailbox, and each new mail of the feedback type makes
 * _RefreshCurContent rebuild the whole text.
 */
#include "features/social/UIBugReport.h"

#include <algorithm>

#include "Msg/OperMail.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/social/ChatText.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/TextLayout.h"
#include "platform/widgets/WidgetBounds.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIMessageBox.h"
#include "ui/UIWaitBlock.h"

void UIBugReport::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  // Subscribing before the first fill means a mail that arrives afterwards triggers its own
  // rebuild.
  mShown.Join(&MailManager::Cur, this);
  _RefreshCurContent();
}

void UIBugReport::_OnHide() {
  mShown.LeaveAll();
  UIForm::_OnHide();
}

void UIBugReport::OnClose() {
  if (UILobby* hub = Lobby::UI()) hub->HideForm(this);
  else if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

void UIBugReport::OnSubmit() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  widgets::InputField* in = inpSendContent.Get();
  const std::string text = in ? in->value() : std::string();
  // Characters, not bytes: a report in a wide script counts its letters.
  if (in && widgets::DecodeUtf8(text).size() < kMinChars) {
    UIMessageBox::ShowMessage(GameLang::GetText(821), GameLang::GetText(1134));
    UIMessageBox::SetOPStyle(UIMessageBox::OPSTYLE_OK);
    return;
  }
  Msg::OperMail::Req req;
  req.set_oper(kEVENT_MAIL_SEND);
  Def::Mail* mail = req.mutable_mail();
  mail->set_from_id(me->mRoleInfo.id());
  mail->set_from_name(me->mRoleInfo.name());
  // The categories are tried in this order and the first one switched on gives the title. With
  // none on, the title stays unset.
  const std::pair<const engine::Handle<widgets::Toggle>*, int32_t> kinds[] = {
      {&cbBug, 822}, {&cbComplain, 823}, {&cbAdvice, 824}, {&cbOther, 825}};
  for (const auto& [tg, text_id] : kinds)
    if (const widgets::Toggle* t = tg->Get(); t && t->value()) {
      mail->set_title(GameLang::GetText(text_id));
      break;
    }
  mail->set_data(text);
  mail->set_type(kMAIL_BUG_ADVICE);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperMail.Req", req);
  UIWaitBlock::ShowUI(GameLang::GetText(826));
  // The field is emptied after its text has gone into the request, so a second press is stopped by
  // the length check.
  if (in) in->SetValue("");
}

void UIBugReport::OnMailAdd(const Def::Mail& mail) {
  // The mailbox reports mails of other types as well; they neither notify here nor cause a
  // rebuild.
  if (mail.type() != kMAIL_BUG_ADVICE) return;
  HUDInfo::ShowNotifyMsg(GameLang::GetText(827), engine::Color{1, 1, 1, 1});
  _RefreshCurContent();
}

void UIBugReport::_RefreshCurContent() {
  widgets::Label* lbl = txtMsg.Get();
  // Cleared before the checks below, so without a mailbox or a main role the label is blank
  // instead of showing old text.
  if (lbl) lbl->SetText("");
  MailManager* mm = MailManager::Cur();
  MainRole* me = PlayerManager::CurMainRole();
  if (!mm || !me) return;
  // Sorting works on this local list object. Null entries are skipped in the loop.
  MailList special = mm->GetSpecialMailList();
  special.SortByTime();
  std::string out;
  for (const MailPtr& m : special.lstMail) {
    if (!m) continue;
    out += m->from_id() == me->mRoleInfo.id() ? m->data()
                                              : TextFormat::Format("[39baed]{0}[-]", ChatText::EscapeMarkup(m->data()));
    out += "\n[663333]---------------------[-]\n";
  }
  // The closing line is added only when there is at least one mail, so an empty history stays
  // empty.
  if (!out.empty()) out += GameLang::GetText(828);
  if (!lbl) return;
  lbl->SetText(out);
  // The collider has to cover the text as it now stands, so it is measured after SetText and in
  // the label's own space.
  if (auto* box = lbl->gameObject()->GetComponent<widgets::BoxCollider>()) {
    const widgets::Bounds b = widgets::RelativeWidgetBounds(lbl->transform(), lbl->transform());
    box->Set(b.center, b.size);
  }
}

bool UIBugReport::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnSubmit") OnSubmit();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
