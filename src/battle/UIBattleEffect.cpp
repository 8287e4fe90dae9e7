/*
 * Puts a fight's announcements on screen and takes them down again. Most calls set a picture or
 * label first and then go through _Announce, which shows the object, counts and logs it, and
 * starts a routine that hides it after a number of seconds. The move-on sign has no such timer: it
 * goes when its animation reports its end through ReceiveMessage. The same message path carries
 * the start animation's end to Battle::BattleStart. Repeated count-down seconds are filtered by
 * nLastSec, which Awake resets.
 */
#include "battle/UIBattleEffect.h"

#include "actor/Player.h"
#include "battle/Battle.h"
#include "core/LogMgr.h"
#include "data/TextureMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/TextureWidget.h"
#include "ui/FormKit.h"

namespace {

// Hidden and shown again: the object's animation starts over.
void BattleEffReshow(engine::GameObject* go) {
  // Switching off first matters when the object is still visible, as activating an active object
  // would restart nothing.
  go->SetActive(false);
  go->SetActive(true);
  if (auto* a = go->GetComponent<widgets::Animator>()) a->Play("Play");
}

// The object is held by handle across the wait, because it can be destroyed before the time is up.
engine::Routine BattleEffShowFor(engine::Handle<engine::GameObject> go, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  FormKit::Show(go, false);
}

}  // namespace

void UIBattleEffect::RegisterFields(engine::ComponentTypeBuilder<UIBattleEffect>& b) {
  b.Field("goContinue", &UIBattleEffect::goContinue)
      .Field("goBoss", &UIBattleEffect::goBoss)
      .Field("goWarning", &UIBattleEffect::goWarning)
      .Field("plWave", &UIBattleEffect::plWave)
      .Field("picWaveNum", &UIBattleEffect::picWaveNum)
      .Field("plWaveFinal", &UIBattleEffect::plWaveFinal)
      .Field("goTowerStart", &UIBattleEffect::goTowerStart)
      .Field("txtTowerNum", &UIBattleEffect::txtTowerNum)
      .Field("goCountdown", &UIBattleEffect::goCountdown)
      .Field("picAbyssTitle", &UIBattleEffect::picAbyssTitle)
      .Field("antAbyssTitle", &UIBattleEffect::antAbyssTitle);
}

void UIBattleEffect::Awake() {
  // No real second is -1, so the first number asked for, even 0, passes the repeat test in
  // ShowCountdown.
  nLastSec = -1;
  for (auto* h : {&goContinue, &goBoss, &goWarning, &plWave, &plWaveFinal, &goTowerStart, &goCountdown})
    FormKit::Show(h->Get(), false);
  // The title has no object handle of its own; it is reached through its animator.
  if (widgets::Animator* a = antAbyssTitle.Get()) FormKit::Show(a->gameObject(), false);
}

// A null object is neither counted nor logged, so nShown holds only announcements that had
// something to show.
void UIBattleEffect::_Announce(engine::GameObject* go, float seconds, const std::string& what) {
  if (!go) return;
  go->SetActive(true);
  ++nShown;
  LogMgr::Log(LogMgr::LOG_UI, "hud: " + what);
  StartCoroutine(BattleEffShowFor(engine::Handle<engine::GameObject>(go), seconds));
}

void UIBattleEffect::InvokeBattleContinue() {
  engine::GameObject* go = goContinue.Get();
  if (!go) return;
  BattleEffReshow(go);
  ++nShown;
  LogMgr::Log(LogMgr::LOG_UI, "hud: move on");
}

// Takes milliseconds and divides as float, so 1500 stays up for 1.5 seconds instead of being cut
// to 1.
void UIBattleEffect::InvokeBossWarning(int32_t durationMS) {
  _Announce(goBoss.Get(), float(durationMS) / 1000.0f, "boss warning");
}

void UIBattleEffect::InvokeWarning(int32_t durationMS) {
  _Announce(goWarning.Get(), float(durationMS) / 1000.0f, "warning");
}

void UIBattleEffect::InvokeWave(int32_t nWave) {
  // The banner has digit pictures for one to nine only.
  if (nWave < 1 || nWave > 9 || !plWave.Get()) return;
  // The digit is set before the banner appears, so it doesn't open with the previous wave's
  // number; wave 3 takes the sprite "Wave3".
  if (widgets::Sprite* s = picWaveNum.Get()) s->SetSpriteName("Wave" + std::to_string(nWave));
  _Announce(plWave.Get(), 2.0f, "wave " + std::to_string(nWave));
}

void UIBattleEffect::InvokeFinalWave() { _Announce(plWaveFinal.Get(), 2.5f, "final wave"); }

void UIBattleEffect::ShowTowerLevel(const std::string& name) {
  if (!goTowerStart.Get()) return;
  if (widgets::Label* l = txtTowerNum.Get()) l->SetText(name);
  _Announce(goTowerStart.Get(), 2.0f, "tower " + name);
}

void UIBattleEffect::ShowCountdown(int32_t sec) {
  engine::GameObject* go = goCountdown.Get();
  // A repeat of the second last shown is dropped, so a caller may ask every frame without
  // restarting the animation. For example 5, 5, 4 shows two numbers.
  if (!go || sec == nLastSec) return;
  nLastSec = sec;
  // The previous number's pending hide must not take the new one away.
  mCountdownRoutine.Stop();
  BattleEffReshow(go);
  if (widgets::Sprite* s = go->GetComponentInChildren<widgets::Sprite>(true)) s->SetSpriteName("Wave" + std::to_string(sec));
  // Set after BattleEffReshow has started the animation; at double speed it fits better into the
  // 0.6 seconds before the hide, which leaves a gap before the next second's number.
  if (auto* a = go->GetComponent<widgets::Animator>()) a->SetSpeed(2);
  ++nShown;
  LogMgr::Log(LogMgr::LOG_UI, "countdown: " + std::to_string(sec));
  mCountdownRoutine = StartCoroutine(BattleEffShowFor(engine::Handle<engine::GameObject>(go), 0.6f));
}

// Needs both widgets, else nothing is shown or counted. The texture is in place before the object
// appears, and no timed hide is started for it.
void UIBattleEffect::ShowAbyssTitle(const std::string& spic) {
  widgets::TextureWidget* pic = picAbyssTitle.Get();
  widgets::Animator* ant = antAbyssTitle.Get();
  if (!pic || !ant) return;
  pic->SetMainTexture(TextureMgr::Instance().LoadTex(spic));
  FormKit::Show(ant->gameObject(), true);
  ant->Play("Play");
  ++nShown;
  LogMgr::Log(LogMgr::LOG_UI, "hud: abyss title " + spic);
}

// Reached by an animation event, so the battle may already be gone and is looked up at that
// moment.
void UIBattleEffect::OnStartAnmEnd() {
  if (Battle* b = Battle::Cur()) b->BattleStart();
}

void UIBattleEffect::OnAnmGoEnd() { FormKit::Show(goContinue, false); }

// Returns true only for the two names handled here, which tells the sender whether the message was
// taken.
bool UIBattleEffect::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnStartAnmEnd") {
    OnStartAnmEnd();
    return true;
  }
  if (name == "OnAnmGoEnd") {
    OnAnmGoEnd();
    return true;
  }
  return false;
}

// Other names are refused before the hierarchy is searched. The search begins at the parent, and
// the result is false when there is no parent, no effect above it, or the effect doesn't take the
// message.
bool UIBattleEffectAnmEvents::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "OnStartAnmEnd" && name != "OnAnmGoEnd") return false;
  engine::Transform* up = transform()->parent();
  UIBattleEffect* eff = up ? up->gameObject()->GetComponentInParent<UIBattleEffect>() : nullptr;
  return eff && eff->ReceiveMessage(name, arg);
}
