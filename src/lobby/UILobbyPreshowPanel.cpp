/*
 * Shows which feature opens next and at what level, by asking LobbyFunctionOpenMgr and switching
 * template objects on or off. Refresh works out the whole display from nothing, so it keeps no
 * state between calls and can be run again at will.
 */
#include "lobby/UILobbyPreshowPanel.h"

#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "ui/FormKit.h"

void UILobbyPreshowPanel::Refresh() {
  // Everything is hidden first, so a panel left from an earlier preview cannot stay up when one of
  // the returns below is taken.
  FormKit::Show(goLock, false);
  for (const auto* pl : {&plMount, &plWake, &plArena, &plElitePve, &plHellPve, &plActivityPve, &plChallengePve, &plBountyQuest})
    FormKit::Show(*pl, false);
  const LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  eLobbyFuncSys func = eLobbyFuncSys::none;
  int32_t openlevel = 0;
  // GetPreshowState fills both variables. Without a manager, without a preview or with feature
  // none, the panel stays hidden and the label keeps its old text.
  if (!fo || !fo->GetPreshowState(func, openlevel) || func == eLobbyFuncSys::none) return;
  if (func == eLobbyFuncSys::arena) {
    FormKit::Show(goLock, true);
    FormKit::Show(plArena, true);
  }
  if (widgets::Label* lbl = txtOpenLevel.Get()) lbl->SetText(TextFormat::FormatData(GameLang::GetText(750), openlevel));
}

void UILobbyPreshowPanel::RegisterFields(engine::ComponentTypeBuilder<UILobbyPreshowPanel>& b) {
  b.Field("goLock", &UILobbyPreshowPanel::goLock)
      .Field("txtOpenLevel", &UILobbyPreshowPanel::txtOpenLevel)
      .Field("plMount", &UILobbyPreshowPanel::plMount)
      .Field("plWake", &UILobbyPreshowPanel::plWake)
      .Field("plArena", &UILobbyPreshowPanel::plArena)
      .Field("plElitePve", &UILobbyPreshowPanel::plElitePve)
      .Field("plHellPve", &UILobbyPreshowPanel::plHellPve)
      .Field("plActivityPve", &UILobbyPreshowPanel::plActivityPve)
      .Field("plChallengePve", &UILobbyPreshowPanel::plChallengePve)
      .Field("plBountyQuest", &UILobbyPreshowPanel::plBountyQuest);
}
