/*
 * Lists the level sections open to the role and switches between them. ShowSections runs whenever
 * the panel is enabled: it derives the number of entries from the role's level, the level at which
 * escorting opens and the step, and marks the current section. Each entry keeps the first level of
 * its section, and choosing it stores that level in a role counter and requests the lobby scene
 * again. GetSectionLevel reads the same counter back, so the counter is what links the choice to
 * the next display.
 */
#include "features/quest/UITransportSection.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/quest/TransportUtil.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "mode/GameMode.h"
#include "platform/engine/GameObject.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "script/MainRoleScriptInterface.h"

namespace {
int32_t RoleLevel() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mRoleInfo.lvl() : 0;
}
}  // namespace

// A counter of 0 means nothing was chosen. The integer division then rounds down: with a step of
// 20, level 57 gives 57 / 20 * 20 = 40. The test for 0 keeps a missing step from dividing by zero.
int32_t UITransportSection::GetSectionLevel() {
  const MainRole* me = PlayerManager::CurMainRole();
  const int32_t chosen = me ? me->GetCounterNum(TransportUtil::COUNTER_TRANSPORT_SECTION_LEVEL, 0) : 0;
  if (chosen != 0) return chosen;
  const int32_t step = ClientSettings::nTransportLevelStep;
  return step == 0 ? 0 : RoleLevel() / step * step;
}

// The first row with sn 0 wins, so the result depends on the order in which the rows come.
int32_t UITransportSection::TransportSceneIdx() {
  for (const auto* r : SceneConfMgr::Instance().GetSceneConfByCate(SCENE_LOBBY_TRANSPORT))
    if (r->sn() == 0) return r->idx();
  return kDefaultTransportScene;
}

// ---------------------------------------------------------------- a section entry

void UITransportSectionItem::RegisterFields(engine::ComponentTypeBuilder<UITransportSectionItem>& b) {
  b.Field("picChose", &UITransportSectionItem::picChose).Field("txtTip", &UITransportSectionItem::txtTip);
}

// Level 40 reads "40-59", which fits a step of 20 levels; 80 is the exception and reads "80-100",
// so that the top level is included.
void UITransportSectionItem::SetSection(int32_t level) {
  nCurLevel = level;
  const std::string range = level == 80 ? TextFormat::FormatData("{0}-{1}", 80, 100)
                                        : TextFormat::FormatData("{0}-{1}", level, level + 19);
  if (widgets::Label* l = txtTip.Get()) l->SetText(range + GameLang::GetText(kTextLevels));
}

void UITransportSectionItem::OnSection() {
  const MainRole* me = PlayerManager::CurMainRole();
  GameMode* mode = GameMode::Cur();
  // The comparison is with the stored counter, not with GetSectionLevel, so a section that is
  // current only because of the role's level can still be chosen explicitly.
  if (!me || !mode || me->GetCounterNum(TransportUtil::COUNTER_TRANSPORT_SECTION_LEVEL, 0) == nCurLevel ||
      RoleLevel() < nCurLevel)
    return;
  const int32_t scene = UITransportSection::TransportSceneIdx();
  // The switch works by loading the lobby scene again, so it is done only from within that scene.
  if (mode->SceneIdx() != scene) return;
  LogMgr::Log(LogMgr::LOG_UI, "escort sections: section " + std::to_string(nCurLevel) + " chosen");
  // The counter goes out before the scene request, so that the reloaded lobby finds the new
  // section.
  ScriptInterface::MainRoleScriptInterface::SendCounterAndUpdate(TransportUtil::COUNTER_TRANSPORT_SECTION_LEVEL, nCurLevel);
  SceneManager::Instance().ReqChangeScene(scene);
}

bool UITransportSectionItem::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "OnSection" && name != "OnClick") return false;
  OnSection();
  return true;
}

// ---------------------------------------------------------------- the panel

void UITransportSection::RegisterFields(engine::ComponentTypeBuilder<UITransportSection>& b) {
  b.Field("svSections", &UITransportSection::svSections)
      .Field("uilstSections", &UITransportSection::uilstSections)
      .Field("grSections", &UITransportSection::grSections)
      .Field("btnIcon", &UITransportSection::btnIcon)
      .Field("antPanel", &UITransportSection::antPanel)
      .Field("clDrak", &UITransportSection::clDrak)
      .Field("clBright", &UITransportSection::clBright);
}

void UITransportSection::OnEnable() {
  // The field starts as true; clearing it here makes the first press of OnBtnOpen play "Show".
  bOpen = false;
  ShowSections();
}

void UITransportSection::ShowSections() {
  UIList* list = uilstSections.Get();
  if (!PlayerManager::CurMainRole() || !list || !svSections || !grSections) return;
  const int32_t step = ClientSettings::nTransportLevelStep, top = ClientSettings::nMaxLevel;
  const LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  const int32_t b = fo ? fo->GetFunctionLimitLevel(int32_t(eLobbyFuncSys::transport)) : 0;
  int32_t c = GetSectionLevel();
  // No section starts at the top level: with a top of 100 and a step of 20, a role at 100 belongs
  // to the section of 80.
  if (c == top) c = top - step;
  const int32_t lvl = RoleLevel();
  // With b at 20 and a step of 20, level 57 gives (57 - 20 + 20) / 20 = 2 entries, 20 and 40.
  // Level 100 as the top gives 5, and the decrement takes away the one that would start at 100. A
  // role well below b gives a negative number, which is raised to 0.
  int32_t n = step == 0 ? 0 : (lvl - b + step) / step;
  if (lvl == top) --n;
  if (n < 0) n = 0;
  list->Duplicate(n);
  for (int32_t i = 0; i < n; ++i) {
    auto* e = dynamic_cast<UITransportSectionItem*>(list->At(i));
    if (!e) continue;
    // Colour and mark are set for chosen and unchosen entries alike, so a rebuild also clears an
    // earlier choice.
    const int32_t s = b + i * step;
    if (widgets::Label* l = e->txtTip.Get()) l->SetColor(s == c ? clBright : clDrak);
    if (widgets::Sprite* m = e->picChose.Get()) m->gameObject()->SetActive(s == c);
    e->SetSection(s);
  }
  grSections->Reposition();
}

std::vector<UITransportSectionItem*> UITransportSection::ShownItems() const {
  std::vector<UITransportSectionItem*> out;
  if (UIList* list = uilstSections.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* e = dynamic_cast<UITransportSectionItem*>(list->At(i))) out.push_back(e);
  return out;
}

// bOpen flips even when there is no animator to play the change.
void UITransportSection::OnBtnOpen() {
  const bool was = bOpen;
  bOpen = !bOpen;
  widgets::Animator* a = antPanel.Get();
  if (!a) return;
  if (was) {
    a->Play("Hide");
  } else {
    // From its start at once: the headless animator has no pose to sample before its frame.
    a->Play("Show", 0, 0);
  }
}

void UITransportSection::OnClose() { gameObject()->SetActive(false); }

bool UITransportSection::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnBtnOpen") OnBtnOpen();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
