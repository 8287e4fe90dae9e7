#pragma once
// The modal question box with Yes/No or a single OK button; the answer reaches the message's
// callback. Stand-in until the box form lands: the message on display and its buttons are
// kept as state, and the button handlers are called directly. A new message replaces the one
// on display, which then never gets an answer. Main thread only.
#include <any>
#include <functional>
#include <memory>
#include <string>

class UIMessageBox {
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
    std::any data;
    bool isForm = true;
  };

  static void ShowMessage(const std::string& title, const std::string& msg, OnMessageBoxResult cbResult, std::any data);
  // Buttons of the box on display; every show resets them to Yes/No.
  static void SetOPStyle(int st);
  // The OK (or Yes) and the No buttons.
  static void OnBtnOK();
  static void OnBtnCancel();

  static inline std::shared_ptr<Message> mCurMsg;
  static inline int nOPStyle = OPSTYLE_YESNO;
  static inline bool bShown = false;
};
