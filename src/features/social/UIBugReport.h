#pragma once
// The bug report form: the player sends a bug report, complaint, suggestion or other
// feedback to the operators as a mail of type 100, and reads the history of the special
// mails (others' texts printed as they stand, never as colour markup). Observes the mailbox
// while shown. Owned by the hub; main thread.
#include <string_view>

#include "features/social/MailManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"

class UIBugReport : public UIForm, public MailManager::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kEVENT_MAIL_SEND = 103001, kMAIL_BUG_ADVICE = 100;
  static constexpr size_t kMinChars = 4;

  engine::Handle<widgets::Label> txtMsg;
  engine::Handle<engine::GameObject> btnSubmit;
  engine::Handle<widgets::InputField> inpSendContent;
  engine::Handle<widgets::Toggle> cbBug, cbComplain, cbAdvice, cbOther;

  void OnSubmit();
  void OnClose();
  void OnMailAdd(const Def::Mail& mail) override;
  void OnMailUpdate(const Def::Mail&, int32_t) override {}
  void _RefreshCurContent();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBugReport>& b) {
    b.Field("lstTag", &UIForm::lstTag)
        .Field("txtMsg", &UIBugReport::txtMsg)
        .Field("btnSubmit", &UIBugReport::btnSubmit)
        .Field("inpSendContent", &UIBugReport::inpSendContent)
        .Field("cbBug", &UIBugReport::cbBug)
        .Field("cbComplain", &UIBugReport::cbComplain)
        .Field("cbAdvice", &UIBugReport::cbAdvice)
        .Field("cbOther", &UIBugReport::cbOther);
  }

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  FormKit::ShownSubscriptions mShown;
};
