#include "lobby/GuildLobby.h"

#include "lobby/UILobby.h"
#include "ui/UIFormRes.h"

void GuildLobby::OnSceneComplete() {
  Lobby::OnSceneComplete();
  const int32_t idx = SceneIdx();
  UILobby* ui = uilobby.Get();
  if ((idx == kGuildScene || idx == kGuildDungeonScene) && ui && ui->trAnchorForm)
    UIFormRes::LoadUIObjectFromBundle("", "UIGuildDungeonRank", ui->trAnchorForm);
}
