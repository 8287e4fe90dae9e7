/*
 * Fills a stage button from its scene row, compares the role's level with the row's limit, and
 * uses that result to decide whether a tap is refused or passed to the form.
 */
#include "features/economy/UIActivityPveBtn.h"

#include <string>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "ui/HUDInfo.h"
#include "ui/UIUtils.h"

void UIActivityPveBtn::ShowPveContent(std::shared_ptr<const Config::SceneBase::Item> conf) {
  mPveConf = std::move(conf);
  if (!mPveConf) return;
  if (widgets::Label* l = txtName.Get()) l->SetText(mPveConf->name());
  if (widgets::Label* l = txtReward.Get()) l->SetText(std::to_string(mPveConf->num_a()));
  UIUtils::SetAtlasAndSprite(picIcon.Get(), mPveConf->icon());
  // The limit itself is enough: with a limit of 20, level 19 is locked and level 20 is not. The
  // result is stored, so a level gained later counts only after the next ShowPveContent.
  if (MainRole* me = PlayerManager::CurMainRole()) bLimitLevel = me->mRoleInfo.lvl() < mPveConf->rolelv_limit();
  if (engine::GameObject* g = goLimit.Get()) g->SetActive(bLimitLevel);
  if (widgets::Label* l = txtLimit.Get()) l->SetText(TextFormat::FormatData(GameLang::GetText(108), mPveConf->rolelv_limit()));
}

void UIActivityPveBtn::OnClick() {
  if (bLimitLevel) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(109), ClientSettings::clErrorMsg);
    return;
  }
  // The cast fixes the type the form reads from the message.
  widgets::SendMessage(goEvent.Get(), "OnSelPve", static_cast<engine::Component*>(this));
}

bool UIActivityPveBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == widgets::kOnClick || name == "OnClick") {
    OnClick();
    return true;
  }
  return false;
}
