#pragma once
// Count-down labels: UICountDown (whole-second patterns with hours, minutes and optionally
// days, a stop switch and a Lua event) and UICountDownEx (fixed two-digit clock patterns
// inside an outer pattern, with an optional time scale). Both announce zero once, in the
// frame the last fraction runs out, by callback, by the message "OnCountDownZero" to their
// own object and (UICountDown) by a Lua node. Patterns come from templates and language
// texts, so they are filled leniently: a bad placeholder shows as written, never throws.
// Owned by their object; main thread.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toolkit.h"

class UILuaNode;

class UICountDown : public engine::Component, public widgets::Translatable {
 public:
  std::string sFormat;
  engine::Handle<widgets::Label> uitxt;
  bool bOnlySec = false;
  bool bNoHour = false;
  bool bDay = false;
  std::function<void(UICountDown*)> cbTimeZero;
  engine::Handle<UILuaNode> mNodeEvent;
  std::string sCountDownZeroEvent;
  std::string mTextBeforeTranslation;
  float fSec = 0;
  bool isStop = false;

  void SetCountDownSecond(int sec);
  void stopTime() { isStop = true; }

  std::string TranslationGetOuput() const override { return sFormat; }
  std::string TranslationGetOriginal() const override { return mTextBeforeTranslation; }
  void TranslationSetOriginal(std::string s) override { mTextBeforeTranslation = std::move(s); }
  void TranslationSetOutput(std::string sOutput) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UICountDown>& b);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void _RefreshText();
};

class UICountDownEx : public engine::Component, public widgets::Translatable {
 public:
  enum class eMode { eHMS = 1, eMS = 2, eS = 3, eMSM = 4, eSM = 5 };

  engine::Handle<widgets::Label> uitxt;
  int nMode = static_cast<int>(eMode::eHMS);  // an eMode
  // The outer pattern: language text 1367 until the template sets one, an empty one included.
  std::string sFormat;
  std::string mTextBeforeTranslation;
  std::function<float()> cbGetTimeScale;
  std::function<void(UICountDownEx*)> cbTimeZero;
  float fSec = 0;

  // The current battle's time scale (0 while its time is stopped, else 1), or nothing when
  // no battle is current. Assigned by the process root; unset, UseBattleTimeScale does
  // nothing.
  static inline std::function<std::function<float()>()> battleTimeScale;

  UICountDownEx();
  void SetCountDownSecond(int sec);
  void SetMode(int m) { nMode = m; }
  void UseBattleTimeScale();
  // The text between the outer pattern's braces for the current seconds and mode.
  std::string InnerText() const;

  std::string TranslationGetOuput() const override { return sFormat; }
  std::string TranslationGetOriginal() const override { return mTextBeforeTranslation; }
  void TranslationSetOriginal(std::string s) override { mTextBeforeTranslation = std::move(s); }
  void TranslationSetOutput(std::string sOutput) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UICountDownEx>& b);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void _RefreshText();
};
