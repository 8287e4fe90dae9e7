/*
 * Fills the rows of the quest form's lists and turns a press on a row's button into an action.
 * ShowContent passes the quest to _ShowCommon, which keeps a copy in mQuest and sets the texts and
 * the button, and then fills the reward slots. The press comes later as the message "OnQuestOP"
 * and acts on that copy, so a row that was never shown ignores it. A plain row hands the quest to
 * its parent form, while the month-card row sends the claim itself. Two required levels are used:
 * the detail's level gates the plain row's press, and the script's level drives the level hint.
 */
#include "features/quest/UIQuestBtn.h"

#include <charconv>
#include <vector>

#include "Def/Common.pb.h"
#include "Msg/SetQuest.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/quest/UIQuest.h"
#include "item/ItemProMgr.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "script/ScriptMgr.h"
#include "ui/FormKit.h"
#include "ui/UIWaitBlock.h"

namespace {
// Each channel is a 0-255 value divided by 255, so 75 becomes about 0.294.
constexpr engine::Color kGoColour{0 / 255.0f, 75 / 255.0f, 32 / 255.0f, 1};
constexpr engine::Color kClaimColour{104 / 255.0f, 24 / 255.0f, 0 / 255.0f, 1};

// The detail's ext_arg read as a whole number; 0 when it is not one.
int32_t ExtArgNumber(const std::string& s) {
  // The whole string must be digits with an optional minus: "50" gives 50, while "50x", " 50", an
  // empty string and a number too large for int32_t all give 0.
  int32_t v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}
}  // namespace

// All or nothing: a failed call or a reply of three values leaves every field at its default, so
// the row then shows no description, progress or level hint.
QuestFormDesc QuestFormDesc::Of(const RoleQuest& q) {
  QuestFormDesc d;
  lua::LuaValues ret;
  if (!ScriptMgr::Instance().ScriptStaticCall("QuestLua.GetQuestDesc", {q.ToLua()}, ret) || ret.size() < 4) return d;
  d.desc = ret[0].ToString();
  d.goal = ret[1].ToInt64();
  d.cur = ret[2].ToInt64();
  d.level = static_cast<int32_t>(ret[3].ToInt64());
  return d;
}

void UIQuestBtn::RegisterFields(engine::ComponentTypeBuilder<UIQuestBtn>& b) {
  b.Field("antMove", &UIQuestBtn::antMove)
      .Field("txtName", &UIQuestBtn::txtName)
      .Field("txtReq", &UIQuestBtn::txtReq)
      .Field("txtProg", &UIQuestBtn::txtProg)
      .Field("txtQuestOP", &UIQuestBtn::txtQuestOP)
      .Field("txtReqLvl", &UIQuestBtn::txtReqLvl)
      .Field("txtActivity", &UIQuestBtn::txtActivity)
      .Field("btnDoQuest", &UIQuestBtn::btnDoQuest)
      .Field("picQuestDone", &UIQuestBtn::picQuestDone)
      .Field("picRew1", &UIQuestBtn::picRew1)
      .Field("txtRew1", &UIQuestBtn::txtRew1)
      .Field("picRew2", &UIQuestBtn::picRew2)
      .Field("txtRew2", &UIQuestBtn::txtRew2);
}

// sStatus2 and sStatus3 replace the button captions for an accepted and a succeeded quest; null
// picks the GameLang texts. The main role is checked before anything is written, so without one
// the row keeps its earlier quest and texts.
bool UIQuestBtn::_ShowCommon(const RoleQuest& qst, const char* sStatus2, const char* sStatus3) {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return false;
  mQuest = qst;
  const int32_t lvl = me->mRoleInfo.lvl();
  const int32_t detailLvl = qst.detail ? qst.detail->level() : 0;
  const QuestFormDesc d = QuestFormDesc::Of(qst);

  // The level suffix uses the detail's level, not the script's: a role of level 12 sees it on a
  // quest whose detail asks for 15.
  std::string name = qst.detail ? qst.detail->name() : std::string();
  if (lvl < detailLvl) name += TextFormat::FormatData(GameLang::GetText(879), detailLvl);
  FormKit::SetText(txtName, name);
  FormKit::SetText(txtReq, d.desc);
  // Progress is shown only for goals of two or more; a goal of 1 leaves the line empty, and 3 of
  // 10 fills text 880 with 3 and 10.
  FormKit::SetText(txtProg, d.goal >= 2 ? TextFormat::FormatData(GameLang::GetText(880), d.cur, d.goal) : std::string());
  const bool lvlShort = d.level > 0 && d.level > lvl;
  FormKit::SetText(txtReqLvl, lvlShort ? GameLang::GetText(881) + std::to_string(d.level) : std::string());

  widgets::Button* btn = btnDoQuest.Get();
  widgets::Label* op = txtQuestOP.Get();
  auto* btnSprite = btn ? btn->gameObject()->GetComponent<widgets::Sprite>() : nullptr;
  auto setOp = [&](const std::string& text, engine::Color c, const std::string& sprite) {
    if (op) {
      op->SetText(text);
      op->SetColor(c);
    }
    if (btnSprite) btnSprite->SetSpriteName(sprite);
  };
  // A row can be shown again with another quest, so the disabled or hidden button and the done
  // mark that an earlier one left are undone before the status is applied.
  if (btn) {
    btn->SetIsEnabled(true);
    FormKit::Show(btn, true);
  }
  FormKit::Show(picQuestDone, false);
  switch (qst.src.status()) {
    case Def::QUEST_STATUS_INACTIVE:
      setOp(GameLang::GetText(882), kGoColour, sOpBtnNormalSprite);
      if (btn && lvl < detailLvl) btn->SetIsEnabled(false);
      break;
    case Def::QUEST_STATUS_ACCEPTED:
      setOp(sStatus2 ? std::string(sStatus2) : GameLang::GetText(883), kGoColour, sOpBtnNormalSprite);
      break;
    case Def::QUEST_STATUS_SUCCESS:
      setOp(sStatus3 ? std::string(sStatus3) : GameLang::GetText(884), kClaimColour, sOpBtnActiveSprite);
      break;
    case Def::QUEST_STATUS_DONE:
    case Def::QUEST_STATUS_END:
      FormKit::Show(btn, false);
      FormKit::Show(picQuestDone, true);
      break;
    default:
      break;
  }
  // Must follow the switch, because it replaces the caption and sprite chosen by status. With
  // script level 30 and a role of level 25 the caption becomes text 885, and txtReqLvl ends in 30.
  if (lvlShort) setOp(GameLang::GetText(885), kClaimColour, sOpBtnNotAvaliableSprite);

  const int32_t rt = qst.src.type();
  const int32_t act = qst.detail ? ExtArgNumber(qst.detail->ext_arg()) : 0;
  if (widgets::Label* a = txtActivity.Get()) {
    // A missing detail makes act 0, so the dereference two lines below is reached only when the
    // detail exists.
    const bool on = (rt == 12 || rt == 21) && act != 0;
    a->gameObject()->SetActive(on);
    if (on) a->SetText(qst.detail->ext_arg());
  }
  return true;
}

void UIQuestBtn::ShowContent(const RoleQuest& qst) {
  if (!_ShowCommon(qst, nullptr, nullptr)) return;
  const std::vector<ItemIdxNumPair> rew = qst.GetReward();
  widgets::Sprite* pics[] = {picRew1.Get(), picRew2.Get()};
  widgets::Label* txts[] = {txtRew1.Get(), txtRew2.Get()};
  // Reward slots past the end of the list get index 0, which empties them; rewards after the
  // second are not shown.
  for (size_t i = 0; i < 2; ++i)
    _ShowReward(pics[i], txts[i], i < rew.size() ? rew[i].idx : 0, i < rew.size() ? rew[i].num : 0);
}

// Index 0 skips the lookup and counts as no item. Text and icon are cleared on that path too, so a
// reused row does not keep an old reward.
void UIQuestBtn::_ShowReward(widgets::Sprite* pic, widgets::Label* txt, int32_t rew_idx, int32_t rew_num) {
  const ItemProMgr::Row row = rew_idx ? ItemProMgr::Instance().Find(rew_idx) : nullptr;
  if (pic) {
    pic->gameObject()->SetActive(row != nullptr);
    if (row) pic->SetSpriteName(row->icon());
  }
  if (txt) txt->SetText(row ? std::to_string(rew_num) : std::string());
}

// The level is tested again at the press, against the role's level now rather than the one at the
// time the row was filled. A quest without a detail needs level 0.
void UIQuestBtn::OnQuestOP() {
  MainRole* me = PlayerManager::CurMainRole();
  UIQuest* parent = mParent.Get();
  if (!parent || !me || !mQuest) return;
  const int32_t detailLvl = mQuest->detail ? mQuest->detail->level() : 0;
  if (me->mRoleInfo.lvl() >= detailLvl) parent->InvokeQuestOP(*mQuest);
}

bool UIQuestBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "OnQuestOP") return false;
  OnQuestOP();
  return true;
}

void UIQuestMonthCardBtn::RegisterFields(engine::ComponentTypeBuilder<UIQuestMonthCardBtn>& b) {
  b.Field("antMove", &UIQuestMonthCardBtn::antMove)
      .Field("txtName", &UIQuestMonthCardBtn::txtName)
      .Field("txtReq", &UIQuestMonthCardBtn::txtReq)
      .Field("txtProg", &UIQuestMonthCardBtn::txtProg)
      .Field("txtQuestOP", &UIQuestMonthCardBtn::txtQuestOP)
      .Field("txtReqLvl", &UIQuestMonthCardBtn::txtReqLvl)
      .Field("txtActivity", &UIQuestMonthCardBtn::txtActivity)
      .Field("btnDoQuest", &UIQuestMonthCardBtn::btnDoQuest)
      .Field("picQuestDone", &UIQuestMonthCardBtn::picQuestDone)
      .Field("rewardNode", &UIQuestMonthCardBtn::rewardNode)
      .Field("picRew1", &UIQuestMonthCardBtn::picRew1)
      .Field("txtRew1", &UIQuestMonthCardBtn::txtRew1)
      .Field("picRew2", &UIQuestMonthCardBtn::picRew2)
      .Field("txtRew2", &UIQuestMonthCardBtn::txtRew2)
      .Field("picRew3", &UIQuestMonthCardBtn::picRew3)
      .Field("txtRew3", &UIQuestMonthCardBtn::txtRew3)
      .Field("picRew4", &UIQuestMonthCardBtn::picRew4)
      .Field("txtRew4", &UIQuestMonthCardBtn::txtRew4)
      .Field("picRew5", &UIQuestMonthCardBtn::picRew5)
      .Field("txtRew5", &UIQuestMonthCardBtn::txtRew5);
}

// The base fills txtName, so the name is hidden only after _ShowCommon has run.
void UIQuestMonthCardBtn::ShowContent(const RoleQuest& qst) {
  if (!_ShowCommon(qst, "激活后领取", "领取奖励")) return;
  FormKit::Show(txtName, false);
  if (engine::GameObject* node = rewardNode.Get()) node->SetActive(true);
  const std::vector<ItemIdxNumPair> rew = qst.GetReward();
  widgets::Sprite* pics[] = {picRew1.Get(), picRew2.Get(), picRew3.Get(), picRew4.Get(), picRew5.Get()};
  widgets::Label* txts[] = {txtRew1.Get(), txtRew2.Get(), txtRew3.Get(), txtRew4.Get(), txtRew5.Get()};
  for (size_t i = 0; i < 5; ++i)
    _ShowReward(pics[i], txts[i], i < rew.size() ? rew[i].idx : 0, i < rew.size() ? rew[i].num : 0);
}

// Hides the base method rather than overriding it, as that one is not virtual. No parent form or
// role level is needed here, only a stored quest.
void UIQuestMonthCardBtn::OnQuestOP() {
  if (mQuest) InvokeQuestOP(*mQuest);
}

// Only a succeeded quest sends a claim; a press in another state does nothing, even though the
// button can be visible and enabled.
void UIQuestMonthCardBtn::InvokeQuestOP(const RoleQuest& qst) {
  if (qst.src.status() != Def::QUEST_STATUS_SUCCESS) return;
  UIQuest::SendClaim(qst.src.idx(), 878);
}

// This override is what routes the press to the month-card OnQuestOP; the inherited version would
// call the base one and go through the parent form.
bool UIQuestMonthCardBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "OnQuestOP") return false;
  OnQuestOP();
  return true;
}
