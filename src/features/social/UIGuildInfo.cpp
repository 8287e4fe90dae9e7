/*
 * Fills a guild card from either a rank entry or a full guild record, and plays its open and close
 * animations. Both ways write the same labels and take the experience and member limits from the
 * level table. Showing the form only plays the animation; the content comes from a separate call
 * to one of the two fill methods.
 */
#include "features/social/UIGuildInfo.h"

#include <string>

#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/social/GuildBaseConf.h"
#include "features/social/GuildManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "ui/FormKit.h"
#include "ui/UIFormManager.h"

namespace {

// A level without a row in the level table shows limits of 0.
struct LevelLimits {
  int32_t exp = 0, member = 0;
};
// Copies the two numbers out, so callers never handle a null row: a row with exp 500 and member 30
// gives {500, 30}.
LevelLimits LimitsOf(int32_t lvl) {
  LevelLimits out;
  if (auto row = GuildBaseConf::Instance().GetGuildBaseByLvl(lvl)) {
    out.exp = row->exp();
    out.member = row->member();
  }
  return out;
}
}  // namespace

void UIGuildInfo::RegisterFields(engine::ComponentTypeBuilder<UIGuildInfo>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("txtName", &UIGuildInfo::txtName)
      .Field("txtLv", &UIGuildInfo::txtLv)
      .Field("txtGuildId", &UIGuildInfo::txtGuildId)
      .Field("txtExp", &UIGuildInfo::txtExp)
      .Field("txtMemberNum", &UIGuildInfo::txtMemberNum)
      .Field("txtMaster", &UIGuildInfo::txtMaster)
      .Field("transContent", &UIGuildInfo::transContent);
}

// The guild's facts are read from the entry's role card, where size() serves as the member count
// and master() as the master's name. The experience is the exception: it is the ranked value of
// the entry itself.
void UIGuildInfo::ShowGuildInfo(const Def::Rank* guild) {
  if (!guild) return;
  const Def::RoleTip& r = guild->role();
  const LevelLimits lim = LimitsOf(r.lvl());
  FormKit::SetText(txtName, r.name());
  FormKit::SetText(txtLv, TextFormat::FormatData(GameLang::GetText(394), r.lvl()));
  FormKit::SetText(txtGuildId, TextFormat::FormatData(GameLang::GetText(395), r.sid()));
  FormKit::SetText(txtExp, TextFormat::FormatData(GameLang::GetText(396), guild->cur_val(), lim.exp));
  FormKit::SetText(txtMemberNum, TextFormat::FormatData(GameLang::GetText(397), r.size(), lim.member));
  FormKit::SetText(txtMaster, TextFormat::FormatData(GameLang::GetText(398), r.master()));
  // Logs the text the label really holds; a missing label logs as an empty string.
  LogMgr::Log(LogMgr::LOG_UI, "guild card: " + r.name() + ", " + (txtExp ? txtExp->text() : std::string()));
}

// Uses its own set of language texts, 399 to 403, where the rank variant uses 394 to 398.
void UIGuildInfo::ShowGuildInfoByGuild(const Def::Guild* guild) {
  if (!guild) return;
  const LevelLimits lim = LimitsOf(guild->lvl());
  FormKit::SetText(txtName, guild->name());
  FormKit::SetText(txtLv, TextFormat::FormatData(GameLang::GetText(399), guild->lvl()));
  FormKit::SetText(txtGuildId, TextFormat::FormatData(GameLang::GetText(400), guild->sid()));
  FormKit::SetText(txtExp, TextFormat::FormatData(GameLang::GetText(401), GuildManager::GetGuildExp(*guild), lim.exp));
  FormKit::SetText(txtMemberNum, TextFormat::FormatData(GameLang::GetText(402), guild->member_num(), lim.member));
  // A record without a master leaves the label's text untouched.
  if (guild->has_master())
    FormKit::SetText(txtMaster, TextFormat::FormatData(GameLang::GetText(403), guild->master().name()));
  LogMgr::Log(LogMgr::LOG_UI, "guild card: " + guild->name() + ", " + (txtExp ? txtExp->text() : std::string()) + ", " +
                                  (txtMemberNum ? txtMemberNum->text() : std::string()));
}

void UIGuildInfo::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  if (widgets::Animator* a = transContent.Get()) a->Play("open");
}

void UIGuildInfo::OnClose() {
  if (widgets::Animator* a = transContent.Get()) a->Play("close");
  // Hiding is left to a coroutine so that the close animation has a moment to be seen.
  StartCoroutine(_crClose());
}

engine::Routine UIGuildInfo::_crClose() {
  co_await engine::WaitForSeconds(0.05f);
  // The form manager is looked up after the wait, so one that has gone in the meantime is met as
  // null and the hide is skipped.
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

bool UIGuildInfo::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "OnClose") return false;
  OnClose();
  return true;
}
