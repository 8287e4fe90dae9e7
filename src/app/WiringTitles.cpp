#include "app/Wiring.h"

#include <optional>
#include <string>

#include "actor/PlayerInfoBoard.h"
#include "features/role/UIRoleView.h"
#include "features/role/UIRoleViewAttr.h"
#include "features/skill/UISkillBtn.h"
#include "features/social/GuildManager.h"
#include "features/title/TitleUtils.h"
#include "item/SkillItem.h"
#include "item/ItemKinds.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyFuncNotif.h"
#include "platform/engine/GameObject.h"

// The titles and the role view: the hub's and the head board's title questions, the hub's
// two ways into the role view, and the attribute panel's skill cells and guild name.
void WireTitles() {
  UILobbyFuncNotif::fnNextTitleQuestCombat = [] { return TitleUtils::getNextQuestCombat(); };
  UILobby::fnReqTitle = [](const ItemPtr& it) {
    // The hub offers every arrival; only titles are shown.
    if (it && it->pro && it->pro->type() == 1 && TitleUtils::IsTitleSubclass(it->pro->subclass())) TitleUtils::reqTitle(it);
  };
  UILobby::fnFindMyTitle = [](int32_t idx) { return TitleUtils::findMyTitle(idx) != nullptr; };
  PlayerInfoBoard::fnFindMyTitle = [](int32_t idx) { return TitleUtils::findMyTitle(idx) != nullptr; };
  UILobby::fnSetTargetPlayer = [](UIForm* f, Player* pl) {
    if (auto* view = dynamic_cast<UIRoleView*>(f)) view->SetTargetPlayer(pl);
  };
  UILobby::fnShowOtherPlayer = [](UIForm* f, const Def::Role& role) {
    if (auto* view = dynamic_cast<UIRoleView*>(f)) view->ShowOtherPlayer(role);
  };
  UIRoleViewAttr::fnShowSkillCell = [](UIListItem* cell, const std::shared_ptr<SkillItem>& sk) {
    auto* btn = dynamic_cast<UISkillBtn*>(cell);
    if (!btn) btn = cell ? cell->gameObject()->GetComponentInChildren<UISkillBtn>(true) : nullptr;
    if (!btn) return;
    btn->gameObject()->SetActive(sk != nullptr);
    if (sk) btn->ShowSkill(sk);
  };
  UIRoleViewAttr::fnCurGuildName = []() -> std::optional<std::string> {
    const GuildManager* guilds = GuildManager::Cur();
    const Def::Guild* g = guilds ? guilds->CurGuild() : nullptr;
    if (!g) return std::nullopt;
    return g->name();
  };
}
