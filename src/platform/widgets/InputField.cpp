/*
 * Holds a text value and pushes it to a label whenever the value, the default text or the label
 * changes. Later changes of the value pass through SetValue, which applies the limit and then runs
 * onChange. Change and submit callbacks share one current-field pointer, set just while they run.
 */
#include "platform/widgets/InputField.h"

#include "platform/engine/Engine.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/TextLayout.h"

namespace widgets {

namespace {
InputField* gCurrent = nullptr;

// Cuts decoded characters, not bytes, so a multi-byte character is never split. A limit of 0 or
// less leaves the text as it is.
std::string Limit(std::string v, int limit) {
  if (limit <= 0) return v;
  std::u32string s = DecodeUtf8(v);
  if (s.size() > static_cast<size_t>(limit)) s.resize(static_cast<size_t>(limit));
  return EncodeUtf8(s);
}
}  // namespace

InputField* InputField::current() { return gCurrent; }

void InputField::Awake() {
  // Assigned directly, so cutting the initial value does not run onChange.
  mValue = Limit(mValue, mCharacterLimit);
  ShowValue();
}

void InputField::SetValue(std::string v) {
  v = Limit(std::move(v), mCharacterLimit);
  // Compared after the cut, so typing into a full field changes nothing and runs no callback.
  if (v == mValue) return;
  mValue = std::move(v);
  ShowValue();
  // Saved and restored because a callback may change or submit another field.
  InputField* saved = gCurrent;
  gCurrent = this;
  onChange.Invoke();
  gCurrent = saved;
}

void InputField::Insert(std::string_view text) { SetValue(mValue + std::string(text)); }

void InputField::SetDefaultText(std::string t) {
  mDefaultText = std::move(t);
  ShowValue();
}

void InputField::SetCharacterLimit(int n) {
  mCharacterLimit = n;
  SetValue(mValue);
}

void InputField::SetLabel(Label* l) {
  mLabel = l;
  ShowValue();
}

void InputField::ShowValue() {
  if (Label* l = mLabel.Get()) l->SetText(mValue.empty() ? mDefaultText : mValue);
}

bool InputField::isSelected() const { return mSelected; }

void InputField::SetSelected(bool on) {
  if (on) Camera::SetSelectedObject(gameObject());
  else if (Camera::SelectedObject() == gameObject()) Camera::SetSelectedObject(nullptr);
  mSelected = on;
}

void InputField::SetOnSubmitBinding(engine::GameObject* target, std::string method) {
  mOnSubmitTarget = target;
  mOnSubmitMethod = std::move(method);
}

void InputField::Submit() {
  InputField* saved = gCurrent;
  gCurrent = this;
  onSubmit.Invoke();
  CallBinding(mOnSubmitTarget.Get(), mOnSubmitMethod);
  gCurrent = saved;
}

void InputField::Update() {
  if (mSelected && engine().input().GetKeyDown(engine::KeyCode::Return)) Submit();
}

bool InputField::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  if (name == kOnSelect) {
    mSelected = ArgOr(arg, false);
    return true;
  }
  if (name == kOnSubmit) {
    Submit();
    return true;
  }
  return false;
}

}  // namespace widgets
