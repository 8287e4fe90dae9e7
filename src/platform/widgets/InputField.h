#pragma once
// A text input: its value, shown on a label (the default text while empty), a character
// limit, focus, and the submit event. Namespace `widgets`; template type
// "widgets.InputField" with "value", "label" (reference), "defaultText",
// "characterLimit" (0: none, counted in characters), "onSubmitTarget" (reference) and
// "onSubmitMethod".
//
// What a caller may rely on:
// - Focus follows the UI camera's selected object ("OnSelect"); SetSelected moves it.
// - Submit runs the code callbacks, then the binding, with InputField::current() set; it
//   happens on "OnSubmit" and when the Return key goes down while the field has focus.
// - The headless engine has no text entry: code and tests type with Insert or SetValue.
//   A value change runs onChange.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"

namespace widgets {

class InputField : public engine::Component, public MessageReceiver {
 public:
  const std::string& value() const { return mValue; }
  void SetValue(std::string v);
  // Appends text, cut at the character limit.
  void Insert(std::string_view text);
  const std::string& defaultText() const { return mDefaultText; }
  void SetDefaultText(std::string t);
  int characterLimit() const { return mCharacterLimit; }
  void SetCharacterLimit(int n);
  Label* label() const { return mLabel.Get(); }
  void SetLabel(Label* l);

  bool isSelected() const;
  void SetSelected(bool on);
  void Submit();

  engine::Event<> onSubmit;
  engine::Event<> onChange;
  void SetOnSubmitBinding(engine::GameObject* target, std::string method);

  static InputField* current();

  bool ReceiveMessage(std::string_view name, const MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<InputField>& b) {
    b.Field("value", &InputField::mValue)
        .Field("label", &InputField::mLabel)
        .Field("defaultText", &InputField::mDefaultText)
        .Field("characterLimit", &InputField::mCharacterLimit)
        .Field("onSubmitTarget", &InputField::mOnSubmitTarget)
        .Field("onSubmitMethod", &InputField::mOnSubmitMethod);
  }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ShowValue();

  std::string mValue;
  engine::Handle<Label> mLabel;
  std::string mDefaultText;
  int mCharacterLimit = 0;
  bool mSelected = false;
  engine::Handle<engine::GameObject> mOnSubmitTarget;
  std::string mOnSubmitMethod;
};

}  // namespace widgets
