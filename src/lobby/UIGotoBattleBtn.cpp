/*
 * Works out from a level row whether the main role may enter it and keeps the answer in bCanGo,
 * which the label, the press colour and the click follow. ShowScene has to run first, and again
 * after the role's progress changes, because the answer is not recomputed on a press or click.
 * Widget messages arrive by name and are routed to the handlers.
 */
#include "lobby/UIGotoBattleBtn.h"

#include "Def/Common.pb.h"
#include "actor/PlayerManager.h"
#include "data/GameLang.h"
#include "lobby/PlayerPVEHistory.h"

namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kLocked{1, 0.5f, 0.5f, 1};
constexpr engine::Color kPressed{1, 1, 0.5f, 1};
}  // namespace

void UIGotoBattleBtn::ShowScene(const Config::SceneBase::Item& row) {
  mSceneConf = row;
  bCanGo = false;
  const PlayerManager* pm = PlayerManager::Cur();
  if (const MainRole* me = pm ? pm->m_MainRole : nullptr) {
    const int32_t unlocked = me->GetCounterNum(Def::COUNTER_USER_PVEOPEN, 0);
    const PlayerPVEHistory& h = PlayerPVEHistory::Instance();
    // A pre of 0 means no previous level. For row 6 with pre 5, either one in the history lifts
    // the block.
    const bool blocked = row.pre() != 0 && !h.FindByScene(row.idx()) && !h.FindByScene(row.pre());
    bCanGo = !blocked && me->mRoleInfo.lvl() >= row.rolelv_limit() && unlocked >= row.sn();
  }
  if (widgets::Label* txt = txtDesc.Get()) {
    if (bCanGo) {
      txt->SetText(row.name());
      txt->SetColor(kWhite);
    } else {
      txt->SetText(row.name() + GameLang::GetText(738));
      txt->SetColor(kLocked);
    }
  }
}

void UIGotoBattleBtn::OnPress(bool pressed) {
  widgets::Label* txt = txtDesc.Get();
  if (!bCanGo || !txt) return;
  txt->SetColor(pressed ? kPressed : kWhite);
}

void UIGotoBattleBtn::OnClick() {
  if (bCanGo && goEvent.Get()) widgets::SendMessage(goEvent.Get(), "OnClickGoToBattle", static_cast<engine::Component*>(this));
}

bool UIGotoBattleBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == widgets::kOnPress) {
    OnPress(widgets::ArgOr(arg, false));
    return true;
  }
  if (name == widgets::kOnClick) {
    OnClick();
    return true;
  }
  return false;
}
