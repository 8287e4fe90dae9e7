/*
 * Shows a gain as a number counting up on a panel. ShowGain adds up rises that come close together
 * and starts crShowGain, which counts, holds and hides the panel. Update only runs the clock
 * fLastShowEllaps, which tells ShowGain whether the last rise was recent, and sleeps once the
 * window is over.
 */
#include "ui/UIBEGain.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"

void UIBEGain::RegisterFields(engine::ComponentTypeBuilder<UIBEGain>& b) {
  b.Field("goPl", &UIBEGain::goPl)
      .Field("txtMsg", &UIBEGain::txtMsg)
      .Field("antGain", &UIBEGain::antGain)
      .Field("eff", &UIBEGain::eff)
      .Field("fNumAddDuration", &UIBEGain::fNumAddDuration)
      .Field("fTotalDuration", &UIBEGain::fTotalDuration)
      .Field("fAddToSumDuration", &UIBEGain::fAddToSumDuration);
}

void UIBEGain::Start() {
  if (engine::GameObject* pl = goPl.Get()) pl->SetActive(false);
}

void UIBEGain::Update() {
  fLastShowEllaps += engine().time().deltaTime;
  // Past the summing window the clock's value no longer matters until the next rise.
  if (fLastShowEllaps >= fAddToSumDuration) SleepUpdate();
}

void UIBEGain::ShowGain(int32_t nOld, int32_t nNew) {
  // Read before the clock is reset on the next line, or each rise would count as recent.
  const bool recent = fLastShowEllaps < fAddToSumDuration;
  fLastShowEllaps = 0;
  // Update may have put itself to sleep, and the clock must run again.
  WakeUpdate();
  if (engine::GameObject* pl = goPl.Get()) pl->SetActive(true);
  // An earlier count left running would hide the panel in the middle of the new one.
  StopAllCoroutines();
  // In 64 bits: two rises near the int limit must not wrap into a fall.
  const int64_t gain = static_cast<int64_t>(nNew) - nOld;
  // A rise of 100 and, within the window, one of 50 show 150; after the window the second shows
  // 50.
  const int64_t sum = recent ? nAddDest + gain : gain;
  nAddDest = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  StartCoroutine(crShowGain());
  if (!recent)
    if (PubAudioPlayer* pub = PubAudioPlayer::GetCurrent())
      pub->PlaySound("ui/ring3", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
  // Headless, the log is the screen.
  LogMgr::Log(LogMgr::LOG_UI, "hud: combat power +" + std::to_string(nAddDest));
}

engine::Routine UIBEGain::crShowGain() {
  if (widgets::Label* l = txtMsg.Get()) l->SetText("0");
  if (widgets::Animator* a = antGain.Get()) a->Play("Play", 0, 0);
  if (fnPlayEffect && eff) fnPlayEffect(eff.Get());
  float t = 0;
  for (;;) {
    t += engine().time().deltaTime;
    // Tested before the division below, so a duration of 0 goes straight to the final number.
    if (t >= fNumAddDuration) {
      if (widgets::Label* l = txtMsg.Get()) l->SetText(std::to_string(nAddDest));
      // With the default times this holds the number for 2 - 0.6 = 1.4 seconds.
      co_await engine::WaitForSeconds(fTotalDuration - fNumAddDuration);
      if (engine::GameObject* pl = goPl.Get()) pl->SetActive(false);
      co_return;
    }
    // Halves go to the even number.
    const double v = std::nearbyint(static_cast<double>(t) * nAddDest / fNumAddDuration);
    // For a gain of 150, t = 0.3 of 0.6 shows 75.
    if (widgets::Label* l = txtMsg.Get()) l->SetText(std::to_string(static_cast<int64_t>(v)));
    co_await engine::WaitForSeconds(0.02f);
  }
}
