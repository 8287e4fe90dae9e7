/*
 * Closes any NPC dialog that is fully shown, in battle and in the lobby, on each driver step and
 * without keeping a state.
 */
#include "battle/Battle.h"
#include "battle/UIBattle.h"
#include "battle/UINPCDialog.h"
#include "features/unattended/AutoRunModule.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"

namespace {
void CloseIfShown(UIForm* fr) {
  // The cast gives null for an empty slot as well as for another kind of form.
  auto* dlg = dynamic_cast<UINPCDialog*>(fr);
  if (dlg && dlg->gameObject()->activeInHierarchy() && dlg->eStatus() == UIForm::show) dlg->OnClose();
}
}  // namespace

void AutoRunModule_NPCDialog::DoUpdate() {
  if (UIBattle* hud = Battle::UI()) CloseIfShown(hud->mUINPCDlg.Get());
  if (UILobby* hub = Lobby::UI()) {
    CloseIfShown(hub->mUINPCDlg.Get());
    CloseIfShown(hub->mUINPCLobbyDlg.Get());
  }
}
