#pragma once
// The modal question box: Yes/No (or a single OK after SetOPStyle(OPSTYLE_OK)) whose
// answer reaches a callback of the client's code or a member of a Lua object. A new
// message replaces the one on screen, which then never gets an answer. Every show resets
// the buttons to Yes/No and the captions to the message's or the defaults (texts 407 and
// 408), so SetOPStyle and SetButtonTxt are called after the show. The box object
// ("Prefab/GUI/Forms/UIMessageBox", named "UIMessageBox") is created on first use under
// the scene object "Anchor_Center_Up" and lives with its scene; its template binds the Yes
// and OK buttons to "OnBtnOK" and the No button to "OnBtnCancel". A message on screen is
// logged once its style is set ("box: <title>: <text> [<button>]..."): at the next frame, or
// at an answer or a replacement before that. Main thread.
#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"

class ScriptObject;
namespace widgets {
class Label;
class Panel;
}  // namespace widgets

class UIMessageBox : public UIForm, public widgets::MessageReceiver {
 public:
  static constexpr int RESULT_NONE = 0;
  static constexpr int RESULT_OK = 1;
  static constexpr int RESULT_NO = 2;
  static constexpr int OPSTYLE_YESNO = 1;
  static constexpr int OPSTYLE_OK = 2;

  struct Message;
  using OnMessageBoxResult = std::function<void(Message&)>;
  struct Message {
    std::string title;
    std::string txt;
    int result = RESULT_NONE;
    OnMessageBoxResult cbResult;
    std::shared_ptr<ScriptObject> sobjEvent;
    std::string func;
    std::any data;  // returned untouched; a Lua caller's data is a lua::LuaValue
    std::optional<std::string> leftNo, rightYes;
    bool isForm = false;
  };

  engine::Handle<widgets::Label> txtMsg;
  engine::Handle<widgets::Label> txtTitle;
  engine::Handle<widgets::Panel> plOPYesNo;
  engine::Handle<widgets::Panel> plOPOK;
  engine::Handle<widgets::Label> LeftNo;
  engine::Handle<widgets::Label> RightYes;
  std::shared_ptr<Message> mCurMsg;
  std::deque<std::shared_ptr<Message>> qMsg;

  static inline engine::Handle<UIMessageBox> mInstance;

  static void ShowMessage(std::string title, std::string msg);
  static void ShowMessage(std::string title, std::string msg, std::shared_ptr<ScriptObject> sobj, std::string func,
                          std::any data);
  static void ShowMessage(std::string title, std::string msg, OnMessageBoxResult cbResult, std::any data);
  static void ShowMessage(std::string title, std::string msg, std::string leftNo, std::string rightYes,
                          OnMessageBoxResult cbResult, std::any data);
  static void ShowMessage(std::shared_ptr<Message> m);
  // Shown by plain activation, not through the form manager.
  static void ShowMessageBox(std::string title, std::string msg, std::shared_ptr<ScriptObject> sobj, std::string func,
                             std::any data);
  static void SetOPStyle(int st);
  static void SetButtonTxt(std::string_view sLeft, std::string_view sRight);
  // The box is the form manager's active form.
  static bool IsActive();

  void OnBtnOK();
  void OnBtnCancel();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIMessageBox>& b);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  static UIMessageBox* _Ensure();
  void _ShowOneMsg();
  void _LogShown();
  bool mLogPending = false;
  void _Report(const std::shared_ptr<Message>& m);
  void _HideBox(const Message& m);
};
