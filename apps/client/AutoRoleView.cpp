#include "AutoRoleView.h"

#include "AutoForms.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/role/UIRoleView.h"
#include "features/role/UIRoleViewAttr.h"
#include "features/title/TitleUtils.h"
#include "features/title/UITitle.h"
#include "item/ItemProMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {
void RoleLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoRoleView: " + text); }
std::string Quoted(const engine::Handle<widgets::Label>& l) { return l ? "\"" + l->text() + "\"" : "-"; }
std::string TitleName(int32_t idx) {
  ItemProMgr::Row row = idx > 0 ? ItemProMgr::Instance().Find(idx) : nullptr;
  return row ? row->name() + " (" + std::to_string(idx) + ")" : std::to_string(idx);
}
}  // namespace

void AutoRoleView::Start() { MainRoleNotifier::Instance().AddListener(this); }
void AutoRoleView::OnDestroy() { MainRoleNotifier::Instance().RemoveListener(this); }

void AutoRoleView::_Next(Stage s) {
  mStage = s;
  mTime = 0;
  bAnswered = false;
}

void AutoRoleView::OnCounterUpdate(const Def::Counter*, const Def::Counter& cnt) {
  if (mStage != Stage::titleAnswer || cnt.type() != TitleUtils::kCounterTitle) return;
  nShown = cnt.num();
  bAnswered = true;
}

void AutoRoleView::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      UILobby* hub = Lobby::UI();
      // On a bare hub.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub || !PlayerManager::CurMainRole()) {
        mTime = 0;
        return;
      }
      UIForm* open = hub->GetActiveNonModalForm();
      if (mTime < (open ? kRoadAnswerSeconds : 1.0f)) return;
      if (open) RoleLog("the hub still shows " + open->gameObject()->name() + "; the title form opens over it");
      RoleLog("the hub opens the title form");
      hub->InvokeTitleView();
      _Next(Stage::titleOpening);
      break;
    }
    case Stage::titleOpening:
      if (!mTitle) mTitle = ShownForm<UITitle>(engine());
      if (mTitle && mTime >= 1.0f) {
        _TellTitles();
        _Next(Stage::titleTab);
      } else if (mTime >= kRoadAnswerSeconds) {
        _Finish("the title form did not open");
      }
      break;
    case Stage::titleTab:
      if (mTime >= 0.5f) _WearTitle();
      break;
    case Stage::titleAnswer:
      if (bAnswered) {
        UITitleDetail* detail = UITitleDetail::instance_.Get();
        RoleLog("answer: counter " + std::to_string(TitleUtils::kCounterTitle) + " := " + TitleName(nShown) +
                "; the form's tip reads " + (detail ? Quoted(detail->buttonStatus) : "-"));
        _OpenRoleView();
      } else if (mTime >= kRoadAnswerSeconds) {
        RoleLog("no answer to the title request; going on");
        _OpenRoleView();
      }
      break;
    case Stage::roleOpening:
      if (!mView) mView = ShownForm<UIRoleView>(engine());
      if (mView && mTime >= 1.0f) {
        _TellRoleView("its own");
        _OpenOther();
      } else if (mTime >= kRoadAnswerSeconds) {
        _Finish("the role view did not open");
      }
      break;
    case Stage::otherOpening:
      if (mTime >= 1.0f) {
        _TellRoleView("another role's");
        _Finish("done");
      }
      break;
    case Stage::done:
      break;
  }
}

void AutoRoleView::_TellTitles() {
  UITitle* form = mTitle.Get();
  if (!form) return;
  std::string attrs;
  for (const auto& [name, v] : TitleUtils::attrTotal) attrs += " " + name + " " + std::to_string(v);
  RoleLog("the title form shows " + Quoted(form->txtName) + ", titles' combat (owned/all) " +
          Quoted(form->fightValueLabel) + ", totals" + attrs + ", shown title " +
          TitleName(TitleUtils::ShownTitleIdx()) + "; next combat title quest at " +
          std::to_string(TitleUtils::getNextQuestCombat()));
  engine::Transform* tabs = form->tggTabs ? form->tggTabs->transform() : nullptr;
  engine::Transform* tabA = tabs ? tabs->Find(UITitle::titleA) : nullptr;
  // As a click does: the group takes the tab, then the form turns to it.
  auto* tg = tabA ? tabA->gameObject()->GetComponent<widgets::Toggle>() : nullptr;
  if (!tg) return;
  form->tggTabs->SetSelection(tg, true);
  form->OnSelTab(tg);
}

void AutoRoleView::_WearTitle() {
  UITitleDetail* detail = UITitleDetail::instance_.Get();
  UIList* list = detail ? detail->uilst.Get() : nullptr;
  if (!list) {
    _OpenRoleView();
    return;
  }
  RoleLog("tab " + std::string(UITitle::titleA) + ": kind combat " + Quoted(detail->myFightLabelOfSub) + ", held " +
          Quoted(detail->haveCountLabel));
  UITitleDetailItem* pick = nullptr;
  for (int i = 0; i < list->ActiveCount(); ++i) {
    auto* row = dynamic_cast<UITitleDetailItem*>(list->At(i));
    if (!row || !row->_item) continue;
    const bool owned = TitleUtils::findMyTitle(row->_item->idx()) != nullptr;
    const bool shown = owned && TitleUtils::ShownTitleIdx() == row->_item->idx();
    RoleLog("  " + row->_item->name() + ": " + (shown ? "shown" : owned ? "held" : "missing") +
            (row->titleStatus && row->titleStatus->gameObject()->activeSelf() ? ", mark " + row->titleStatus->spriteName() : ""));
    if (owned && !shown && !pick) pick = row;
  }
  if (!pick) {
    RoleLog("no held title left to show");
    _OpenRoleView();
    return;
  }
  detail->OnActivate(pick->gameObject()->GetComponent<widgets::Toggle>());
  nAsked = pick->_item->idx();
  RoleLog("request Msg.OperItems.Req 200312: show " + TitleName(nAsked) + " (button " + Quoted(detail->buttonStatus) +
          ")");
  detail->ReqTitle();
  _Next(Stage::titleAnswer);
}

void AutoRoleView::_Close() {
  UILobby* hub = Lobby::UI();
  if (UITitle* t = mTitle.Get(); t && hub && t->eStatus() == UIForm::show) t->OnClose();
  if (UIRoleView* v = mView.Get(); v && hub && v->eStatus() == UIForm::show) v->OnClose();
}

void AutoRoleView::_OpenRoleView() {
  _Close();
  UILobby* hub = Lobby::UI();
  if (!hub) {
    _Finish("left the town");
    return;
  }
  RoleLog("the hub opens the role view on its attribute half");
  hub->OnClickUIRoleHead();
  _Next(Stage::roleOpening);
}

void AutoRoleView::_TellRoleView(const char* whose) {
  UIRoleView* view = mView.Get();
  UIRoleViewAttr* p = view ? view->mUIRoleAttr.Get() : nullptr;
  if (!view || !p) return;
  RoleLog(std::string("the role view shows ") + whose + " role " + Quoted(view->txtName) + ", experience " +
          Quoted(view->txtExp) + ", " + Quoted(p->txtShortID) + ", play time " + Quoted(p->txtTotalTime) + ", combat " +
          Quoted(p->fightVal) + ", damage add " + Quoted(p->txtDamAddr) + ", guild " + Quoted(p->groupName) +
          ", title " + (p->titleIcon && p->titleIcon->gameObject()->activeSelf() ? "shown" : "none") +
          ", skill share " + Quoted(p->skilText) + ", jewelry share " + Quoted(p->jewelryText) + ", pets " +
          std::to_string(p->petList ? p->petList->ActiveCount() : 0));
}

void AutoRoleView::_OpenOther() {
  std::vector<Player*> others = PlayerManager::Cur() ? PlayerManager::Cur()->GetAllPlayerExceptMainRole() : std::vector<Player*>{};
  Player* other = nullptr;
  for (Player* p : others)
    if (p && p->mRoleInfo.cls() != 0 && !p->IsNPC()) other = p;
  UILobby* hub = Lobby::UI();
  if (!other || !hub) {
    RoleLog("no other role stands in the town");
    _Finish("done");
    return;
  }
  RoleLog("the hub opens the role view of " + other->mRoleInfo.name());
  hub->InvokeUIRoleInfo_Player(other);
  _Next(Stage::otherOpening);
}

void AutoRoleView::_Finish(const std::string& why) {
  if (std::string_view(why) != "done") sGaveUp = why;
  _Close();
  RoleLog(why);
  mStage = Stage::done;
}
