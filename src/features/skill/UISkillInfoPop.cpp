/*
 * Draws two information pops and a star list, and turns the messages of their buttons into
 * requests to the skill form, the lobby and the skillinfo helpers. Showing a skill stores it first
 * and then redraws from the stored value, so a later update can redraw without being handed the
 * skill again. The star list has no skill of its own: it reads mSkItem through its owner pop,
 * which therefore has to be set before the list is shown. A click on the background closes a pop
 * through a short coroutine, while the material buttons hide it at once.
 */
#include "features/skill/UISkillInfoPop.h"

#include <algorithm>

#include "actor/skill/SkillConfMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/skill/SkillViewParts.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "item/UIItemButton.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "actor/PlayerManager.h"
#include "ui/FormKit.h"

namespace {
// Wraps the item idx in a temporary item that carries the count now in the bag, because the lobby
// call takes an item and not an idx. Does nothing while there is no lobby UI.
void AskWhereToGet(int32_t mtrl) {
  if (UILobby* lobby = Lobby::UI())
    lobby->InvokeItemGetMethod(Item::CreateTempItem(mtrl, skillview::BagCount(mtrl)),
                               static_cast<int32_t>(UIItemViewType::other));
}
// A quarter of full brightness at full alpha, so a mark that does not apply is darkened and not
// hidden.
constexpr engine::Color kPopMarkDim{0.25f, 0.25f, 0.25f, 1};
}  // namespace

// ---- owned skill ----

void UISkillInfoPop::RegisterFields(engine::ComponentTypeBuilder<UISkillInfoPop>& b) {
  b.Field("mOwner", &UISkillInfoPop::mOwner)
      .Field("btnSkill", &UISkillInfoPop::btnSkill)
      .Field("picRecomStarter", &UISkillInfoPop::picRecomStarter)
      .Field("picRecomComboer", &UISkillInfoPop::picRecomComboer)
      .Field("picRecomFinaler", &UISkillInfoPop::picRecomFinaler)
      .Field("txtDesc", &UISkillInfoPop::txtDesc)
      .Field("txtDesc2", &UISkillInfoPop::txtDesc2)
      .Field("szDesc", &UISkillInfoPop::szDesc)
      .Field("uilstStarAttr", &UISkillInfoPop::uilstStarAttr)
      .Field("grStarAttr", &UISkillInfoPop::grStarAttr)
      .Field("szAttr", &UISkillInfoPop::szAttr)
      .Field("txtStarAttrEx", &UISkillInfoPop::txtStarAttrEx)
      .Field("txtStarAttrNo", &UISkillInfoPop::txtStarAttrNo)
      .Field("txtCurLevel", &UISkillInfoPop::txtCurLevel)
      .Field("txtUpStarProg", &UISkillInfoPop::txtUpStarProg)
      .Field("progUpStar", &UISkillInfoPop::progUpStar)
      .Field("btnUpgrade", &UISkillInfoPop::btnUpgrade)
      .Field("btnUpRank", &UISkillInfoPop::btnUpRank)
      .Field("antPanel", &UISkillInfoPop::antPanel)
      .Field("goTipStarUp", &UISkillInfoPop::goTipStarUp)
      .Field("mStarListPanel", &UISkillInfoPop::mStarListPanel)
      .Field("effStarUpL", &UISkillInfoPop::effStarUpL)
      .Field("effStarUpR", &UISkillInfoPop::effStarUpR);
}

// Without a main role it returns before storing skit, so the pop keeps the skill it had. The star
// list comes last because ShowSk reads mSkItem back through its owner.
void UISkillInfoPop::ShowSkill(const std::shared_ptr<SkillItem>& skit) {
  if (!PlayerManager::CurMainRole()) return;
  mSkItem = skit;
  _Refresh();
  if (UISkillStarListInfoPanel* stars = mStarListPanel.Get()) stars->ShowSk();
}

// Leaves the star list alone, so the star the player has selected there stays selected; ShowSkill
// would move it to the next star.
void UISkillInfoPop::OnSkillUpdate() { _Refresh(); }

void UISkillInfoPop::_Refresh() {
  if (!mSkItem || !PlayerManager::CurMainRole()) return;
  SkillBtnSeam::ShowSkill(btnSkill.Get(), mSkItem);
  SkillBtnSeam::SetLv(btnSkill.Get(), TextFormat::FormatData("Lv{0}", mSkItem->DisplayLvl()));
  // The three marks are coloured together or not at all. Subclass 132 leaves picRecomComboer white
  // and dims the other two; a skill without a config row gets 0, which matches none, so all three
  // are dimmed.
  if (picRecomStarter && picRecomComboer && picRecomFinaler) {
    const int32_t sub = mSkItem->pro ? mSkItem->pro->subclass() : 0;
    const std::pair<widgets::Sprite*, int32_t> marks[] = {
        {picRecomStarter.Get(), 131}, {picRecomComboer.Get(), 132}, {picRecomFinaler.Get(), 133}};
    for (const auto& [pic, cls] : marks) pic->SetColor(sub == cls ? engine::Color{1, 1, 1, 1} : kPopMarkDim);
  }
  skillinfo::ShowDesc(*mSkItem, txtDesc.Get(), txtDesc2.Get(), szDesc.Get());
  // A star without a row is a normal case: the text is cleared, so nothing remains of the skill
  // shown before, and txtStarAttrNo appears in its place.
  const auto* star = SkillConfMgr::Instance().GetStarAttr(mSkItem->src.idx(), mSkItem->src.star());
  FormKit::SetText(txtStarAttrEx, star ? star->upstardesctotal() : std::string());
  if (widgets::Label* no = txtStarAttrNo.Get()) no->gameObject()->SetActive(star == nullptr);
  if (uilstStarAttr && grStarAttr) uilstStarAttr->Duplicate(0);
  if (UIWidgetRepositioner* sz = szAttr.Get()) sz->Reposition();
  // This label takes the stored level, while the button above takes DisplayLvl(), so the two
  // numbers come from different sources.
  FormKit::SetText(txtCurLevel, "Lv " + std::to_string(mSkItem->src.lvl()));
  FormKit::Show(btnUpgrade, false);
  FormKit::Show(btnUpRank, false);
  if (txtUpStarProg && progUpStar) {
    // Hidden before the branch, so the highest star, which has no progress to compare, leaves the
    // hint off.
    FormKit::Show(goTipStarUp, false);
    int32_t held = 0, need = 0;
    if (skillinfo::StarProgress(*mSkItem, held, need)) {
      txtUpStarProg->SetText(std::to_string(held) + "/" + std::to_string(need));
      // 15 held of 20 needed gives "15/20", a bar at 0.75 and no hint; at 20 the bar is full and
      // the hint appears. A need of 0 counts as full, which also avoids dividing by zero.
      progUpStar->SetValue(need > 0 ? static_cast<float>(held) / static_cast<float>(need) : 1.0f);
      FormKit::Show(goTipStarUp, held >= need);
    } else {
      txtUpStarProg->SetText(GameLang::GetText(990));
      progUpStar->SetValue(1.0f);
    }
  }
}

// The redraw comes first, so the star list already shows the new star when the effects are moved
// onto it.
void UISkillInfoPop::OnSkUpStarSucc(const std::shared_ptr<SkillItem>& skit) {
  if (!skit) return;
  ShowSkill(skit);
  skillinfo::PlayStarUp(skit, mStarListPanel.Get(), btnSkill.Get(), effStarUpL.Get(), effStarUpR.Get());
}

void UISkillInfoPop::OnClickBG() { StartCoroutine(crHide()); }

void UISkillInfoPop::OnBtnStarUp() {
  // The three numbers are text ids in the order RequestStarUp expects: no row, too few chips,
  // waiting. Nothing is redrawn here.
  if (mSkItem) skillinfo::RequestStarUp(*mSkItem, 991, 992, 993);
}

void UISkillInfoPop::OnBtnUpgrade() {
  StartCoroutine(crHide());
  // The hook is tested because calling an empty std::function throws. The pop closes whether or
  // not the hook is set.
  if (mSkItem && UISkillInfoDetail::fnShowSkillUpgradeOP)
    UISkillInfoDetail::fnShowSkillUpgradeOP(mOwner.Get(), mSkItem);
}

void UISkillInfoPop::OnBtnViewMtrl() {
  if (!mSkItem) return;
  gameObject()->SetActive(false);
  AskWhereToGet(mSkItem->GetCombineItemIdx());
}

// Waits 0.1 seconds between starting the animation and deactivating the object, since an immediate
// deactivation would leave nothing of "Hide" to see. Without an animator the pop still closes
// after the same wait.
engine::Routine UISkillInfoPop::crHide() {
  if (widgets::Animator* a = antPanel.Get()) a->Play("Hide");
  co_await engine::WaitForSeconds(0.1f);
  gameObject()->SetActive(false);
}

// Returns true for each name listed, even where the handler is empty, and false for any other
// name.
bool UISkillInfoPop::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnClickBG") OnClickBG();
  else if (name == "OnBtnStarUp") OnBtnStarUp();
  else if (name == "OnBtnUpgrade") OnBtnUpgrade();
  else if (name == "OnBtnViewMtrl") OnBtnViewMtrl();
  else if (name == "OnBtnDetail") OnBtnDetail();
  else if (name == "OnHideRight") OnHideRight();
  else return false;
  return true;
}

// ---- skill not owned ----

void UISkillInfoPopNotHave::RegisterFields(engine::ComponentTypeBuilder<UISkillInfoPopNotHave>& b) {
  b.Field("mOwner", &UISkillInfoPopNotHave::mOwner)
      .Field("btnSkill", &UISkillInfoPopNotHave::btnSkill)
      .Field("txtDesc", &UISkillInfoPopNotHave::txtDesc)
      .Field("txtDesc2", &UISkillInfoPopNotHave::txtDesc2)
      .Field("szDesc", &UISkillInfoPopNotHave::szDesc)
      .Field("uilstAttr", &UISkillInfoPopNotHave::uilstAttr)
      .Field("grAttr", &UISkillInfoPopNotHave::grAttr)
      .Field("txtStarExAttr", &UISkillInfoPopNotHave::txtStarExAttr)
      .Field("antPanel", &UISkillInfoPopNotHave::antPanel)
      .Field("progSkMtrl", &UISkillInfoPopNotHave::progSkMtrl)
      .Field("txtSkMtrl", &UISkillInfoPopNotHave::txtSkMtrl);
}

void UISkillInfoPopNotHave::ShowSkill(int32_t nSkillIdx) {
  nSkIdx = nSkillIdx;
  if (!PlayerManager::CurMainRole()) return;
  // A temporary item stands in for the skill that is not owned, so the button and ShowDesc can be
  // used just as for an owned one.
  mSkItemTemp = skillview::TempSkill(nSkIdx, 1, 1, 0);
  OnSkillUpdate();
}

void UISkillInfoPopNotHave::OnSkillUpdate() {
  if (!mSkItemTemp) return;
  SkillBtnSeam::ShowSkill(btnSkill.Get(), mSkItemTemp);
  skillinfo::ShowDesc(*mSkItemTemp, txtDesc.Get(), txtDesc2.Get(), szDesc.Get());
  const SkillConfMgr& conf = SkillConfMgr::Instance();
  // Takes the row of the highest star, not of the temporary item's star, so the player sees what
  // the skill can reach.
  const auto* top = conf.GetStarAttr(nSkIdx, conf.GetMaxStar(nSkIdx));
  FormKit::SetText(txtStarExAttr, top ? top->upstardesctotal() : std::string());
  if (uilstAttr && grAttr) uilstAttr->Duplicate(0);
  if (!txtSkMtrl || !progSkMtrl) return;
  const Config::ItemCombine::Item* rule = ItemCombineConfMgr::Instance().GetConfByDestItem(nSkIdx);
  // Without a combine rule there is no needed count, so the text shows question marks and not a
  // misleading "0/0".
  if (!rule) {
    progSkMtrl->SetValue(0);
    txtSkMtrl->SetText("?:?");
    return;
  }
  const int32_t held = skillview::BagCount(rule->cost_a());
  txtSkMtrl->SetText(std::to_string(held) + "/" + std::to_string(rule->num_a()));
  // 12 held of 30 needed gives 0.4. A needed count of 0 leaves the bar empty, unlike the star-up
  // bar of the owned pop, which is then full.
  progSkMtrl->SetValue(rule->num_a() > 0 ? static_cast<float>(held) / static_cast<float>(rule->num_a()) : 0.0f);
}

void UISkillInfoPopNotHave::OnClickBG() { StartCoroutine(crHide()); }

void UISkillInfoPopNotHave::OnBtnViewMtrl() {
  gameObject()->SetActive(false);
  const Config::ItemCombine::Item* rule = ItemCombineConfMgr::Instance().GetConfByDestItem(nSkIdx);
  AskWhereToGet(rule ? rule->cost_a() : 0);
}

engine::Routine UISkillInfoPopNotHave::crHide() {
  if (widgets::Animator* a = antPanel.Get()) a->Play("Hide");
  co_await engine::WaitForSeconds(0.1f);
  gameObject()->SetActive(false);
}

bool UISkillInfoPopNotHave::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnClickBG") OnClickBG();
  else if (name == "OnBtnViewMtrl") OnBtnViewMtrl();
  else if (name == "OnBtnDetail") OnBtnDetail();
  else return false;
  return true;
}

// ---- star list ----

void UISkillStarListInfoPanel::RegisterFields(engine::ComponentTypeBuilder<UISkillStarListInfoPanel>& b) {
  b.Field("mOwner", &UISkillStarListInfoPanel::mOwner)
      .Field("tggStar", &UISkillStarListInfoPanel::tggStar)
      .Field("szAttr", &UISkillStarListInfoPanel::szAttr)
      .Field("txtStarHeader", &UISkillStarListInfoPanel::txtStarHeader)
      .Field("txtStarDam", &UISkillStarListInfoPanel::txtStarDam)
      .Field("txtStarAttrEx", &UISkillStarListInfoPanel::txtStarAttrEx);
}

// Collects the buttons once and keeps them. Their order carries meaning: index 0 is star 1, index
// 1 is star 2, and so on.
void UISkillStarListInfoPanel::_CollectStars() {
  if (!arStars.empty()) return;
  for (UISkillStarSelBtn* b : gameObject()->GetComponentsInChildren<UISkillStarSelBtn>(true)) arStars.emplace_back(b);
}

void UISkillStarListInfoPanel::ShowSk() {
  _CollectStars();
  const UISkillInfoPop* owner = mOwner.Get();
  const SkillItem* sk = owner ? owner->mSkItem.get() : nullptr;
  if (!sk) return;
  const int32_t maxStar = SkillConfMgr::Instance().GetMaxStar(sk->src.idx());
  // Preselects the next star to reach: with a maximum of 5, star 2 selects 3 and star 5 stays at
  // 5. The inner max keeps the upper bound at 1 or more, as std::clamp requires bounds in order.
  nCurSelStar = std::clamp(sk->src.star() + 1, 1, std::max(1, maxStar));
  _RefreshStars();
  if (UIToggleGroup* g = tggStar.Get())
    if (nCurSelStar - 1 < static_cast<int32_t>(arStars.size()))
      if (UISkillStarSelBtn* b = arStars[nCurSelStar - 1].Get()) g->SetSelection(b->tg.Get(), false);
  _RefreshSel();
}

void UISkillStarListInfoPanel::_RefreshStars() {
  const SkillItem* sk = mOwner && mOwner->mSkItem ? mOwner->mSkItem.get() : nullptr;
  if (!sk) return;
  // A skill at star 3 shows the pictures of indices 0 to 2 and hides the rest; only the picture is
  // switched, not the button.
  for (size_t i = 0; i < arStars.size(); ++i)
    if (UISkillStarSelBtn* b = arStars[i].Get())
      if (widgets::Sprite* p = b->picStar.Get()) p->gameObject()->SetActive(sk->src.star() >= static_cast<int32_t>(i) + 1);
}

void UISkillStarListInfoPanel::_RefreshSel() {
  const SkillItem* sk = mOwner && mOwner->mSkItem ? mOwner->mSkItem.get() : nullptr;
  if (!sk || nCurSelStar <= 0) return;
  const SkillConfMgr& conf = SkillConfMgr::Instance();
  const auto* cur = conf.GetStarAttr(sk->src.idx(), nCurSelStar);
  const auto* below = conf.GetStarAttr(sk->src.idx(), nCurSelStar - 1);
  // The damage text compares the selected star with the one below, so star 1 needs a row for star
  // 0 too. If either row is absent, all three texts stay as they were.
  if (!cur || !below) return;
  FormKit::SetText(txtStarHeader,
              TextFormat::FormatData(GameLang::GetText(sk->src.star() < nCurSelStar ? 999 : 998), nCurSelStar));
  // The multipliers are fractions shown as percentages: 1.2 below and 1.5 at the selected star
  // give 120 and 150.
  FormKit::SetText(txtStarDam,
              TextFormat::FormatData(GameLang::GetText(1000), below->dammul() * 100.0f, cur->dammul() * 100.0f));
  FormKit::SetText(txtStarAttrEx, cur->upstardesc());
  if (UIWidgetRepositioner* sz = szAttr.Get()) sz->Reposition();
}

void UISkillStarListInfoPanel::OnSelStar(widgets::Toggle* tgCur) {
  _CollectStars();
  // The toggle is matched by pointer to find its star number. A toggle of no star button leaves
  // the selection unchanged.
  for (size_t i = 0; i < arStars.size(); ++i)
    if (UISkillStarSelBtn* b = arStars[i].Get(); b && b->tg.Get() == tgCur) nCurSelStar = static_cast<int32_t>(i) + 1;
  _RefreshSel();
}

bool UISkillStarListInfoPanel::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "OnSelStar") return false;
  OnSelStar(dynamic_cast<widgets::Toggle*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  return true;
}
