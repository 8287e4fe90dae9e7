/*
 * Plays a timed announcement as a coroutine. Showing the form sets the icon from the parameters
 * and starts the sequence, which flies the icon to the destination, switches the destination
 * object on, refreshes the hub's entrances and hides the form. Awake has to record the icon's
 * resting place first, because a show starts from it. The icon and the destination are fetched
 * again from their handles after a wait, since either may be destroyed meanwhile.
 */
#include "lobby/UIFuncSysOpen.h"

#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyPanels.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Tween.h"
#include "ui/UIFormManager.h"
#include "ui/UIUtils.h"

namespace {
void PlayEffect(engine::GameObject* ef) {
  if (!ef) return;
  // Switching off first restarts an effect left active by the last run; SetActive(true) alone
  // would change nothing on it.
  ef->SetActive(false);
  ef->SetActive(true);
}

void PlayUISound(const char* file) {
  if (PubAudioPlayer* p = PubAudioPlayer::Cur()) p->PlaySound(file, 1, 1, PubAudioPlayer::ePubAudioType::ui1);
}
}  // namespace

void UIFuncSysOpen::RegisterFields(engine::ComponentTypeBuilder<UIFuncSysOpen>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("picIcon", &UIFuncSysOpen::picIcon)
      .Field("txtDesc", &UIFuncSysOpen::txtDesc)
      .Field("efStart", &UIFuncSysOpen::efStart)
      .Field("efFly", &UIFuncSysOpen::efFly)
      .Field("efArrive", &UIFuncSysOpen::efArrive);
}

void UIFuncSysOpen::_OnAwake() {
  if (widgets::Sprite* icon = picIcon.Get()) vOldPos = icon->transform()->localPosition();
}

void UIFuncSysOpen::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  if (!fps) {
    if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
    return;
  }
  widgets::Sprite* icon = picIcon.Get();
  if (!icon) return;
  UIUtils::SetAtlasAndSprite(icon, fps->GetS("pic"));
  icon->MakePixelPerfect();
  nFuncType = fps->GetI("type", 0);
  engine::Transform* dest = fps->GetObject<engine::Transform>("dest");
  trDestFly = engine::Handle<engine::GameObject>(dest ? dest->gameObject() : nullptr);
  // The last flight left the icon at its destination, so it goes back to the place saved in
  // _OnAwake.
  icon->transform()->SetLocalPosition(vOldPos);
  StartCoroutine(crFly());
}

engine::Routine UIFuncSysOpen::crFly() {
  if (!trDestFly) co_return;
  PlayEffect(efStart.Get());
  PlayEffect(efFly.Get());
  PlayUISound("ui/open2");
  co_await engine::WaitForSeconds(kStartSeconds);
  widgets::Sprite* icon = picIcon.Get();
  engine::GameObject* dest = trDestFly.Get();
  // The tween lasts as long as the wait below, so the arrival effect plays as the icon lands, 1.5
  // seconds after the start.
  if (icon && dest) widgets::PositionTween::Begin(icon->gameObject(), kFlySeconds, dest->transform()->position(), true);
  co_await engine::WaitForSeconds(kFlySeconds);
  PlayEffect(efArrive.Get());
  if (engine::GameObject* d = trDestFly.Get()) {
    d->SetActive(true);
    LogMgr::Log(LogMgr::LOG_SYSTEM, "feature " + std::to_string(nFuncType) + ": its button " + d->name() + " shows");
  }
  PlayUISound("ui/bell2");
  co_await engine::WaitForSeconds(kArriveSeconds);
  UILobby* hub = Lobby::UI();
  if (hub && hub->mSysEntrance) hub->mSysEntrance->RefreshAll();
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
  if (hub) hub->InvokeRefreshGrid();
}
