/*
 * Keeps a one-line tracker in step with the role's topmost quest and decides what a tap or the
 * automatic guide does with it. A quest change copies the topmost quest into mCurQuest and
 * redraws, while a level change only redraws from that copy. Taps and the automatic guide read the
 * same copy, so they act on the quest the panel last took from the model. The description,
 * progress and required level come from the script each time they are needed.
 */
#include "features/quest/UIQuestGuidePanel.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "Def/Common.pb.h"
#include "data/GameLang.h"
#include "features/quest/GuideActionMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "script/GameMasterProc.h"
#include "script/ScriptMgr.h"

namespace {
constexpr int32_t kMonthCardQuestType = 12;

struct QuestDesc {
  std::string desc;
  int64_t goal = 0, cur = 0;
  int32_t level = 0;
  bool full = false;  // at least three values came back
};

// Three values are enough for text and progress, and the fourth adds the level. With three, full
// is true and level stays 0, which holds no role back.
QuestDesc GetQuestDesc(const RoleQuest& q) {
  QuestDesc d;
  lua::LuaValues ret;
  if (!ScriptMgr::Instance().ScriptStaticCall("QuestLua.GetQuestDesc", {q.ToLua()}, ret)) return d;
  if (ret.size() >= 3) {
    d.full = true;
    d.desc = ret[0].ToString();
    d.goal = ret[1].ToInt64();
    d.cur = ret[2].ToInt64();
  }
  if (ret.size() >= 4) d.level = static_cast<int32_t>(ret[3].ToInt64());
  return d;
}

// Headless, the log is the screen: a changed tracker line is logged.
void SetLine(widgets::Label& txt, const std::string& line) {
  // Refreshes come with each quest or level change, so an unchanged line is dropped here to keep
  // the log free of repeats.
  if (txt.text() == line) return;
  txt.SetText(line);
  LogMgr::Log(LogMgr::LOG_UI, "quest: " + line);
}

lua::LuaValue UpgradeBag() {
  lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
  t.Set("type", "UPGRADE");
  return lua::LuaValue(std::move(t));
}
}  // namespace

bool UIQuestGuidePanel::CanAutoAddLevel() {
  return GameMasterProc::GMToolsBuilt() && ClientSettings::mFlags.GetS("AutoGuideAddLevel") == "1";
}

int32_t UIQuestGuidePanel::RequiredLevel(const RoleQuest& q) { return GetQuestDesc(q).level; }

// The closing call fills the line at once from the present quest list instead of waiting for a
// change. OnDestroy leaves both subscriptions.
void UIQuestGuidePanel::Start() {
  mLifelong.Join(&RoleQuestMgr::Cur, this);
  mLifelong.JoinInstance<MainRoleNotifier>(this);
  OnQuestChanged();
}

void UIQuestGuidePanel::OnDestroy() {
  mLifelong.LeaveAll();
}

void UIQuestGuidePanel::OnQuestChanged() {
  const RoleQuestMgr* quests = RoleQuestMgr::Cur();
  const RoleQuest* top = quests ? quests->GetTopmostQuest() : nullptr;
  // A copy is kept, not the model's pointer, so later changes to the quest list cannot leave it
  // dangling.
  if (top) mCurQuest = *top;
  else mCurQuest.reset();
  RefreshUI();
}

void UIQuestGuidePanel::OnLevelChange(int32_t /*old*/, int32_t /*cur*/) { RefreshUI(); }

void UIQuestGuidePanel::RefreshUI() {
  widgets::Label* txt = txtQuest.Get();
  MainRole* me = PlayerManager::CurMainRole();
  if (!txt || !me) return;
  const int32_t lvl = me->mRoleInfo.lvl();
  widgets::Sprite* mark = picQuestStat.Get();
  if (!mCurQuest) {
    // With no quest the line names the next level: a role at 20 gets text 886 with 21.
    SetLine(*txt, TextFormat::FormatData(GameLang::GetText(886), lvl + 1));
    if (mark) mark->SetEnabled(false);
    return;
  }
  const RoleQuest& q = *mCurQuest;
  const auto& detail = q.detail;
  std::string line;
  // Tested before the status, so a quest of this type shows text 887 in whatever state it is.
  if (detail && detail->type() == kMonthCardQuestType) {
    line = GameLang::GetText(887);
  } else if (q.src.status() == Def::QUEST_STATUS_SUCCESS) {
    line = detail ? detail->name() : std::string();
  } else if (q.src.status() == Def::QUEST_STATUS_ACCEPTED) {
    const QuestDesc d = GetQuestDesc(q);
    line = d.full ? d.desc : std::string();
    // Goal 10 with 3 done appends " (3/10)"; a goal below 2 appends nothing.
    if (d.full && d.goal >= 2) line += " (" + std::to_string(d.cur) + "/" + std::to_string(d.goal) + ")";
    if (lvl < d.level) line += TextFormat::FormatData(GameLang::GetText(890), d.level);
  } else if (q.src.status() == Def::QUEST_STATUS_INACTIVE) {
    const std::string name = detail ? detail->name() : std::string();
    const int32_t need = detail ? detail->level() : 0;
    line = lvl < need ? TextFormat::FormatData(GameLang::GetText(889), name, need) : name + GameLang::GetText(888);
  } else {
    return;  // other states keep what the line showed
  }
  SetLine(*txt, line);
  if (mark) mark->SetEnabled(true);
}

// A tap has three outcomes. A quest without a detail does nothing, a quest whose level the role
// meets starts its guide, and no quest, too low a level or no main role opens the enhancement
// screen.
void UIQuestGuidePanel::InvokeQuestGuide() {
  UILobby* hub = Lobby::UI();
  MainRole* me = PlayerManager::CurMainRole();
  if (!Lobby::Cur() || !hub) return;
  if (mCurQuest) {
    if (!mCurQuest->detail) return;
    if (me && me->mRoleInfo.lvl() >= RequiredLevel(*mCurQuest)) {
      // A quest change during the guide call can replace mCurQuest through OnQuestChanged; the
      // local copy keeps the pointer's target unchanged meanwhile.
      const RoleQuest rq = *mCurQuest;
      GuideActionMgr::Instance().InvokeQuestGuide(&rq, true);
      return;
    }
  }
  hub->CallLuaMember("InvokeUIEnhanceCombat", {UpgradeBag()});
}

// Unlike a tap, this starts the guide even when the role's level is too low.
void UIQuestGuidePanel::AutoInvokeQuestGuide() {
  UILobby* hub = Lobby::UI();
  if (!Lobby::Cur() || !hub) return;
  if (!mCurQuest) {
    hub->CallLuaMember("InvokeUIEnhanceCombat", {UpgradeBag()});
    return;
  }
  if (!mCurQuest->detail) return;
  MainRole* me = PlayerManager::CurMainRole();
  const int32_t need = RequiredLevel(*mCurQuest);
  // Need 30 at level 27 gives 3, the last number in the command below. Zero or less means the
  // level is met, and a missing main role counts as 0.
  const int32_t missing = me ? need - me->mRoleInfo.lvl() : 0;
  if (missing > 0) {
    if (CanAutoAddLevel() && fnSendChat) {
      fnSendChat("/Game.TriggerEvent(200101,401201," + std::to_string(missing) + ")", 1);
      LogMgr::Log(LogMgr::LOG_FUNCTION, "Auto AddLevel to " + std::to_string(missing));
    } else {
      LogMgr::Log(LogMgr::LOG_FUNCTION, "Auto guide: the role lacks " + std::to_string(missing) + " levels");
    }
  }
  const RoleQuest rq = *mCurQuest;
  GuideActionMgr::Instance().InvokeQuestGuide(&rq, true);
}

bool UIQuestGuidePanel::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "InvokeQuestGuide") return false;
  InvokeQuestGuide();
  return true;
}

// Acts only while mCurQuest is empty; with a quest held, the tap does nothing.
void UITaskInfoPanel::InvokeQuestTask() {
  UILobby* hub = Lobby::UI();
  if (!Lobby::Cur() || !hub || mCurQuest) return;
  hub->CallLuaMember("InvokeUIQuest");
}

// Does not fall back to the base, so "InvokeQuestGuide" is reported as unhandled by this panel.
bool UITaskInfoPanel::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "InvokeQuestTask") return false;
  InvokeQuestTask();
  return true;
}
