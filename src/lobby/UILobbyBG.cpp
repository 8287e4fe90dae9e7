/*
 * Passes press and click messages on to the current Lobby with the touch's position; when there is
 * no Lobby or no touch the input is dropped, yet ReceiveMessage still returns true for both names.
 */
#include "lobby/UILobbyBG.h"

#include "lobby/Lobby.h"
#include "platform/widgets/Camera.h"

void UILobbyBG::OnPress(bool bIsPressed) {
  Lobby* town = Lobby::Cur();
  const widgets::TouchInfo* t = widgets::Camera::CurrentTouch();
  if (town && t) town->OnPressBG(bIsPressed, t->pos);
}

void UILobbyBG::OnClick() {
  Lobby* town = Lobby::Cur();
  const widgets::TouchInfo* t = widgets::Camera::CurrentTouch();
  if (town && t) town->OnClickBG(t->pos);
}

bool UILobbyBG::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == widgets::kOnPress)
    OnPress(widgets::ArgOr(arg, false));
  else if (name == widgets::kOnClick)
    OnClick();
  else
    return false;
  return true;
}
