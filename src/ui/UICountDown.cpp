/*
 * Runs two kinds of count-down label on a float of remaining seconds. SetCountDownSecond loads it,
 * Update takes the frame time off, clamps at 0 and rewrites the label, and the frame that reaches
 * 0 raises the callback and then the message. From then on Update returns at its first test, so
 * zero is told once per run; setting 0 directly tells nothing.
 */
#include "ui/UICountDown.h"

#include <algorithm>
#include <cmath>

#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Message.h"
#include "ui/UILuaNode.h"

void UICountDown::Awake() {
  if (!uitxt) uitxt = gameObject()->GetComponent<widgets::Label>();
}

namespace {
// Headless, the log is the screen: a count-down that starts is told once, not each reset.
void LogStart(bool wasRunning, int sec) {
  if (!wasRunning && sec > 0) LogMgr::Log(LogMgr::LOG_UI, "countdown: " + std::to_string(sec) + " s");
}
}  // namespace

void UICountDown::SetCountDownSecond(int sec) {
  // Must come before fSec is overwritten, as it judges whether a run was in progress. A stopped
  // count-down counts as not running, so it is logged again.
  LogStart(fSec > 0 && !isStop, sec);
  fSec = static_cast<float>(sec);
  _RefreshText();
}

void UICountDown::TranslationSetOutput(std::string sOutput) {
  if (sOutput != sFormat) sFormat = std::move(sOutput);
}

void UICountDown::_RefreshText() {
  widgets::Label* l = uitxt.Get();
  if (!l) return;
  // Rounds down: 59.9 shows as 59, and the seconds read 0 during the last second before zero is
  // announced. Negative values show as 0.
  long long s = std::max(0LL, static_cast<long long>(std::floor(fSec)));
  long long h = s / 3600, m = s / 60 - h * 60, sec = s % 60;
  std::string t;
  if (bOnlySec)
    t = TextFormat::FormatData(sFormat, s);
  else if (bNoHour)
    t = TextFormat::FormatData(sFormat, m, sec);
  else if (bDay) {
    // With 90061 s, h is 25 and m is 1501 - 1500 = 1; days is 1, leaving 25 - 24 = 1 hour. The
    // last branch lets the hours run on past 24.
    long long days = s / 86400;
    t = TextFormat::FormatData(sFormat, days, h - days * 24, m, sec);
  } else
    t = TextFormat::FormatData(sFormat, h, m, sec);
  l->SetText(std::move(t));
}

void UICountDown::Update() {
  if (isStop || fSec <= 0) return;
  fSec = std::max(0.0f, fSec - engine().time().deltaTime);
  _RefreshText();
  if (fSec > 0) return;
  if (cbTimeZero) cbTimeZero(this);
  widgets::SendMessage(gameObject(), "OnCountDownZero");
  if (UILuaNode* n = mNodeEvent.Get(); n && !sCountDownZeroEvent.empty()) n->OnEvent(sCountDownZeroEvent);
}

void UICountDown::RegisterFields(engine::ComponentTypeBuilder<UICountDown>& b) {
  b.Field("sFormat", &UICountDown::sFormat)
      .Field("uitxt", &UICountDown::uitxt)
      .Field("bOnlySec", &UICountDown::bOnlySec)
      .Field("bNoHour", &UICountDown::bNoHour)
      .Field("bDay", &UICountDown::bDay)
      .Field("mNodeEvent", &UICountDown::mNodeEvent)
      .Field("sCountDownZeroEvent", &UICountDown::sCountDownZeroEvent);
}

UICountDownEx::UICountDownEx() : sFormat(GameLang::GetText(1367)) {}

void UICountDownEx::Awake() {
  if (!uitxt) uitxt = gameObject()->GetComponent<widgets::Label>();
}

void UICountDownEx::SetCountDownSecond(int sec) {
  LogStart(fSec > 0, sec);
  fSec = static_cast<float>(sec);
  _RefreshText();
}

void UICountDownEx::UseBattleTimeScale() {
  if (!battleTimeScale) return;
  // The factory yields an empty function when no battle is current; the scale already in use then
  // stays.
  if (auto scale = battleTimeScale()) cbGetTimeScale = std::move(scale);
}

void UICountDownEx::TranslationSetOutput(std::string sOutput) {
  if (sOutput != sFormat) sFormat = std::move(sOutput);
}

std::string UICountDownEx::InnerText() const {
  long long s = static_cast<long long>(std::floor(fSec));
  // Hundredths, multiplied in double so that the product is not rounded up. For 75.5 s c is 7550:
  // eMSM gives 01:15:50 and eSM 75:50.
  long long c = static_cast<long long>(std::floor(static_cast<double>(fSec) * 100));
  switch (static_cast<eMode>(nMode)) {
    case eMode::eHMS: return TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", s / 3600, s / 60 - (s / 3600) * 60, s % 60);
    case eMode::eMS: return TextFormat::Format("{0:D2}:{1:D2}", s / 60, s % 60);
    case eMode::eS: return std::to_string(s);
    case eMode::eMSM: return TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", c / 6000, (c % 6000) / 100, c % 100);
    case eMode::eSM: return TextFormat::Format("{0:D2}:{1:D2}", c / 100, c % 100);
  }
  // Reached when nMode, a plain int from template data, is none of the eMode values.
  return {};
}

void UICountDownEx::_RefreshText() {
  widgets::Label* l = uitxt.Get();
  if (!l) return;
  l->SetText(TextFormat::FormatData(sFormat, InnerText()));
}

void UICountDownEx::Update() {
  if (fSec <= 0) return;
  float dt = engine().time().deltaTime;
  // A scale of 0 freezes the count without stopping the refresh.
  if (cbGetTimeScale) dt *= cbGetTimeScale();
  fSec = std::max(0.0f, fSec - dt);
  _RefreshText();
  if (fSec > 0) return;
  if (cbTimeZero) cbTimeZero(this);
  widgets::SendMessage(gameObject(), "OnCountDownZero");
}

void UICountDownEx::RegisterFields(engine::ComponentTypeBuilder<UICountDownEx>& b) {
  b.Field("uitxt", &UICountDownEx::uitxt).Field("nMode", &UICountDownEx::nMode).Field("sFormat", &UICountDownEx::sFormat);
}
