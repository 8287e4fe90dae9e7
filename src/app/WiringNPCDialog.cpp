/*
 * Connects the town hub, the battle HUD and the battle preloader to the NPC dialog tables, so that
 * they need not know the tables themselves. The hub can ask whether a dialog id exists and then
 * have it set on a form, with a flag choosing between the lobby and the ordinary dialogs. The HUD
 * gets a battle dialog as a list of lines, and the preloader gets the ids belonging to one role.
 * Quest status and a tap on a scene NPC are passed through here as well.
 */
#include "app/Wiring.h"

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "actor/npc/NPC.h"
#include "battle/BattleScenePreload.h"
#include "battle/UIBattle.h"
#include "battle/UINPCDialog.h"
#include "data/NPCDialogConf.h"
#include "features/quest/RoleQuestMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UINPCLobbyDialog.h"

// The NPC dialog tables behind the town hub, the battle HUD and the battle preloader.
void WireNPCDialogs() {
  UILobby::fnSetDialog = [](UIForm* fr, int64_t id, bool lobby) {
    // The flag has to agree with the form's type. A form of the other kind, or a null one, fails
    // the cast and is left untouched.
    if (lobby) {
      if (auto* greet = dynamic_cast<UINPCLobbyDialog*>(fr)) greet->SetDialog(int32_t(id));
      return;
    }
    if (auto* dlg = dynamic_cast<UINPCDialog*>(fr)) {
      dlg->SetDialog(int32_t(id), nullptr, "");
      dlg->ShowLikeSimpleDlg();
    }
  };
  // A scene NPC named by its spawn serial, as if tapped.
  Lobby::InteractSceneNPC = [](Lobby* town, int32_t serial) {
    if (town) town->OnPlayerClick(town->GetNPCBySn(serial));
  };
  UINPCDialog::fnQuestStatus = [](int32_t idx) -> std::optional<int32_t> {
    const RoleQuestMgr* mgr = RoleQuestMgr::Cur();
    const RoleQuest* q = mgr ? mgr->FindByIndex(idx) : nullptr;
    // A missing quest is reported as nullopt, so it cannot be mistaken for a real status.
    if (!q) return std::nullopt;
    return q->src.status();
  };
  UILobby::fnHasDialog = [](int64_t id, bool lobby) {
    // The tables are keyed by 32-bit ids. Without this test 2147483648 would wrap to -2147483648
    // in the cast and might match a wrong row; here it simply has no dialog.
    if (id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max()) return false;
    const NPCDialogConf& conf = NPCDialogConf::Instance();
    return lobby ? conf.GetLobbyDlgByID(int32_t(id)) != nullptr : conf.GetDlgByID(int32_t(id)) != nullptr;
  };
  BattleScenePreload::fnNPCBattleDialogs = [](int32_t nRoleIdx) {
    return NPCDialogConf::Instance().GetBattleDlgIDListByNPCID(nRoleIdx);
  };
  UIBattle::fnGetBattleDialog = [](int32_t id) -> UIBattle::DialogGroup {
    std::shared_ptr<const NPCBattleDlgGroup> g = NPCDialogConf::Instance().GetBattleDlgByID(id);
    if (!g) return nullptr;
    // Builds the HUD's own copy of the lines, so the result does not depend on the table's group.
    // The values in the loop are matched by position, so their order must follow the fields of
    // DialogNode.
    auto lines = std::make_shared<std::vector<UIBattle::DialogNode>>();
    lines->reserve(g->lstNode.size());
    for (const NPCBattleDlgNode& n : g->lstNode)
      lines->push_back({n.prob, n.bgtype, n.text, n.texttime, n.audio, n.audiov, n.audiop});
    return lines;
  };
}
