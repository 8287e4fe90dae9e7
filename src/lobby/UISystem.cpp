/*
 * Fills the settings controls from the stored preferences and live flags when the form is shown,
 * and writes each change back as the player makes it. Control events arrive by name in
 * ReceiveMessage, which unpacks the toggle and calls the matching handler; the handler stores the
 * value and, where something running depends on it, tells the joystick, the scene or the audio at
 * once. The mapping between toggles and stored numbers stands twice, in the show and in the
 * handlers, and the two must agree. Closing goes through the form manager, which leads to the fade
 * in crHide.
 */
#include "lobby/UISystem.h"

#include "core/ClientSettings.h"
#include "core/GameAudio.h"
#include "core/Joystick5.h"
#include "core/LogMgr.h"
#include "core/SceneInput.h"
#include "data/GameLang.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyScene.h"
#include "lobby/UILobby.h"
#include "login/PlatformInterface.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Animator.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"

// The strings are the names the form's template uses for its fields, so a renamed member must keep
// its string. lstTag belongs to the base form.
void UISystem::RegisterFields(engine::ComponentTypeBuilder<UISystem>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("cbAudio", &UISystem::cbAudio)
      .Field("cbMusic", &UISystem::cbMusic)
      .Field("tggJS", &UISystem::tggJS)
      .Field("cbDragJS", &UISystem::cbDragJS)
      .Field("cbMoveJS", &UISystem::cbMoveJS)
      .Field("cbFixJS", &UISystem::cbFixJS)
      .Field("tggDispNum", &UISystem::tggDispNum)
      .Field("tgDisp1", &UISystem::tgDisp1)
      .Field("tgDisp2", &UISystem::tgDisp2)
      .Field("tgDisp3", &UISystem::tgDisp3)
      .Field("ActivityCode", &UISystem::ActivityCode)
      .Field("cbPPHelp", &UISystem::cbPPHelp)
      .Field("picUserCenterIcon", &UISystem::picUserCenterIcon)
      .Field("cbPushNotify", &UISystem::cbPushNotify)
      .Field("btnLogOff", &UISystem::btnLogOff)
      .Field("mLuaNode", &UISystem::mLuaNode)
      .Field("tgPowerSave", &UISystem::tgPowerSave)
      .Field("goGiftCode", &UISystem::goGiftCode)
      .Field("btnShare", &UISystem::btnShare)
      .Field("tggBattleBtnM", &UISystem::tggBattleBtnM)
      .Field("tgBattleBtn1", &UISystem::tgBattleBtn1)
      .Field("tgBattleBtn2", &UISystem::tgBattleBtn2);
}

namespace {

// Selects `on` among the group's toggles without a change event, and tells the group.
void SystemSelect(UIToggleGroup* group, std::initializer_list<widgets::Toggle*> set, widgets::Toggle* on) {
  // A stored value that matches no toggle arrives here as null and leaves the group as it was.
  if (!on) return;
  widgets::Toggle::SetSilently(set, on);
  // The silent change runs no handler, so the group's current member has to be set by hand.
  if (group) group->tgCur = on;
}

}  // namespace

widgets::Animator* UISystem::_Animator() const { return gameObject()->GetComponent<widgets::Animator>(); }

void UISystem::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  engine::Preferences& prefs = engine().prefs();
  const Joystick5::Mode js = Joystick5::StoredMode(prefs);
  // The middle toggle, cbMoveJS, stands for fix_ui and cbFixJS for every mode that is neither
  // fix_ui nor drag. OnToggleJS maps the same pairs back.
  SystemSelect(tggJS.Get(), {cbDragJS.Get(), cbMoveJS.Get(), cbFixJS.Get()},
               js == Joystick5::Mode::fix_ui ? cbMoveJS.Get() : js == Joystick5::Mode::drag ? cbDragJS.Get() : cbFixJS.Get());
  const GameAudio& audio = GameAudio::Instance();
  if (widgets::Toggle* t = cbAudio.Get()) {
    t->Set(audio.bSoundEffOn, false);
    t->SetStartsActive(audio.bSoundEffOn);
  }
  if (widgets::Toggle* t = cbMusic.Get()) {
    t->Set(audio.bMusicOn, false);
    t->SetStartsActive(audio.bMusicOn);
  }
  if (widgets::Toggle* t = cbPushNotify.Get()) t->Set(prefs.GetInt("PushNotify", 1) == 1, false);
  // Without a stored value three players are shown; a stored number other than 2 or 3 selects the
  // first toggle.
  const int disp = prefs.GetInt("LobbyModelNum", 3);
  SystemSelect(tggDispNum.Get(), {tgDisp1.Get(), tgDisp2.Get(), tgDisp3.Get()},
               disp == 3 ? tgDisp3.Get() : disp == 2 ? tgDisp2.Get() : tgDisp1.Get());
  // Unlike the player count, a number other than 1 or 2 selects nothing here.
  const int btn = prefs.GetInt("BattleBtnModel", 1);
  SystemSelect(tggBattleBtnM.Get(), {tgBattleBtn1.Get(), tgBattleBtn2.Get()},
               btn == 2 ? tgBattleBtn2.Get() : btn == 1 ? tgBattleBtn1.Get() : nullptr);
  if (btnShare) btnShare->gameObject()->SetActive(false);
  // Starts from time 0, so a form opened again replays its entrance from the beginning.
  if (widgets::Animator* a = _Animator()) a->Play("Show", 0, 0);
  if (goGiftCode) goGiftCode->SetActive(PlatformInterface::PlatformName() != "ios");
  // Taken from the live flag and not from the PowerSave preference; OnSwitchPowerSave compares
  // against the same flag.
  if (widgets::Toggle* t = tgPowerSave.Get()) t->Set(ClientSettings::bCheckIgnoreSceneEffect, false);
  LogMgr::Log(LogMgr::LOG_UI, "hud: settings audio " + std::to_string(audio.bSoundEffOn) + " music " +
                                        std::to_string(audio.bMusicOn) + " joystick " +
                                        std::to_string(static_cast<int>(js)) + " players " + std::to_string(disp) +
                                        " buttons " + std::to_string(btn) + " push " +
                                        std::to_string(prefs.GetInt("PushNotify", 1)) + " power-save " +
                                        std::to_string(ClientSettings::bCheckIgnoreSceneEffect));
}

// The 0.1 second wait gives the fade time to play and is skipped when there is no animator. The
// status becomes hide before the object is switched off.
engine::Routine UISystem::crHide() {
  if (widgets::Animator* a = _Animator()) {
    a->Play("Hide", 0, 0);
    co_await engine::WaitForSeconds(0.1f);
  }
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

void UISystem::OnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

void UISystem::OnReturnToRoleSelect() {
  if (fnReturnToRoleSelect) fnReturnToRoleSelect();
}

void UISystem::OnSwitchAudio() {
  if (cbAudio) GameAudio::Instance().SetSoundOn(cbAudio->value());
}

void UISystem::OnSwitchMusic() {
  if (cbMusic) GameAudio::Instance().SetMusicOn(cbMusic->value());
}

// A null toggle, or one that is neither cbDragJS nor cbFixJS, means fix_ui. The choice is stored
// even when no joystick exists; one that does exist takes the new mode immediately.
void UISystem::OnToggleJS(widgets::Toggle* tg) {
  const Joystick5::Mode mode = tg && tg == cbDragJS.Get()  ? Joystick5::Mode::drag
                               : tg && tg == cbFixJS.Get() ? Joystick5::Mode::fix_pos
                                                           : Joystick5::Mode::fix_ui;
  engine().prefs().SetInt("FixJoystick", static_cast<int>(mode));
  if (Joystick5* js = SceneInput::Instance().mCurJoystick) js->SetFixOrigin(mode);
}

// The form closes first, so the report the hub opens does not come up beneath the settings.
void UISystem::OnReportBug() {
  OnClose();
  if (Lobby::Cur())
    if (UILobby* hub = Lobby::UI()) hub->InvokeUIBugReport();
}

void UISystem::OnHelp() { PlatformInterface::DoShowUserCenter(); }

void UISystem::OnSwitchDispNum(widgets::Toggle* tg) {
  const int value = tg && tg == tgDisp2.Get() ? 2 : tg && tg == tgDisp3.Get() ? 3 : 1;
  // Stored before the scene is told, because the notice carries no value. In a scene that is not a
  // LobbyScene the number is only stored.
  engine().prefs().SetInt("LobbyModelNum", value);
  if (Lobby* town = Lobby::Cur())
    if (auto* scene = dynamic_cast<LobbyScene*>(town->GetScene())) scene->NotifyModelNumSettingChanged();
}

void UISystem::OnSwitchBattleBtnModel(widgets::Toggle* tg) {
  engine().prefs().SetInt("BattleBtnModel", tg && tg == tgBattleBtn2.Get() ? 2 : 1);
}

void UISystem::OnSwitchPuchNotify(bool on) { engine().prefs().SetInt("PushNotify", on ? 1 : 0); }

void UISystem::OnSwitchPowerSave() {
  widgets::Toggle* t = tgPowerSave.Get();
  if (!t) return;
  const bool v = t->value();
  // An event that brings no change stops here, so the hint below appears only on a real switch
  // from off to on.
  if (v == ClientSettings::bCheckIgnoreSceneEffect) return;
  ClientSettings::bCheckIgnoreSceneEffect = v;
  ClientSettings::bCheckIgnoreOtherEffect = v;
  engine().prefs().SetInt("PowerSave", v ? 1 : 0);
  if (v) HUDInfo::ShowErrorMsg(GameLang::GetText(758));
}

void UISystem::OnShare() {
  if (Lobby::Cur())
    if (UILobby* hub = Lobby::UI()) hub->CallLuaMember("InvokeUIShare", {lua::LuaValue(3), lua::LuaValue()});
}

void UISystem::OnActivityCode() {
  if (ActivityCode) ActivityCode->SetActive(true);
}

// Returns false for an unknown name, so the caller can tell that nothing here handled it.
bool UISystem::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  auto toggle = [&] { return dynamic_cast<widgets::Toggle*>(widgets::ArgOr<engine::Component*>(arg, nullptr)); };
  // A choice is the member switched on; the radio group's member switched off says nothing.
  auto chosen = [&] {
    widgets::Toggle* t = toggle();
    return !t || t->value();
  };
  if (name == "OnClose") OnClose();
  else if (name == "OnReturnToRoleSelect") OnReturnToRoleSelect();
  else if (name == "OnSwitchAudio") OnSwitchAudio();
  else if (name == "OnSwitchMusic") OnSwitchMusic();
  else if (name == "OnToggleJS") {
    // Changing a radio choice raises two events, one from the member going off and one from the
    // member going on. Without the test the first would store the choice just left.
    if (chosen()) OnToggleJS(toggle());
  }
  else if (name == "OnReportBug") OnReportBug();
  else if (name == "OnHelp") OnHelp();
  else if (name == "OnSwitchDispNum") {
    if (chosen()) OnSwitchDispNum(toggle());
  } else if (name == "OnSwitchBattleBtnModel") {
    if (chosen()) OnSwitchBattleBtnModel(toggle());
  }
  else if (name == "OnSwitchPuchNotify") {
    widgets::Toggle* t = toggle();
    // The sender may pass either the toggle or a plain bool; with neither, the notice counts as
    // switched off.
    OnSwitchPuchNotify(t ? t->value() : widgets::ArgOr<bool>(arg, false));
  } else if (name == "OnSwitchPowerSave") OnSwitchPowerSave();
  else if (name == "OnShare") OnShare();
  else if (name == "OnActivityCode") OnActivityCode();
  else return false;
  return true;
}
