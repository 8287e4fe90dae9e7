/*
 * Fills the detail view of one skill and checks the conditions for what its buttons request.
 * ShowSkill and ShowUngotSkill are the two ways in: the first keeps both mSkItem and mSkPro, the
 * second drops mSkItem, and the button handlers decide from these two whether they act. The
 * functions in skillinfo take widgets and text numbers as parameters and keep no state. Buying and
 * starring up send a request and raise the wait block; a star-up that succeeded comes back through
 * OnSkUpStarSucc.
 */
#include "features/skill/UISkillInfoDetail.h"

#include "Msg/GetItems.pb.h"
#include "actor/PlayerManager.h"
#include "actor/skill/SkillConfMgr.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/economy/ShopItemList.h"
#include "features/economy/ShopMgr.h"
#include "features/pve/UIBattleAutoProcess.h"
#include "features/quest/QuestConfMgr.h"
#include "features/skill/SkillViewParts.h"
#include "features/skill/UISkillInfoPop.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "item/UIItemButton.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

namespace {
// Quest statuses below this value count as unfinished; -1 is used further down for "no quest
// known".
constexpr int32_t kInfoQuestDone = 3;
}  // namespace

void UISkillInfoDetail::RegisterFields(engine::ComponentTypeBuilder<UISkillInfoDetail>& b) {
  b.Field("mOwner", &UISkillInfoDetail::mOwner)
      .Field("btnSkill", &UISkillInfoDetail::btnSkill)
      .Field("txtDesc", &UISkillInfoDetail::txtDesc)
      .Field("txtDesc2", &UISkillInfoDetail::txtDesc2)
      .Field("szDesc", &UISkillInfoDetail::szDesc)
      .Field("uilstStarAttr", &UISkillInfoDetail::uilstStarAttr)
      .Field("grStarAttr", &UISkillInfoDetail::grStarAttr)
      .Field("szAttr", &UISkillInfoDetail::szAttr)
      .Field("txtStarAttrEx", &UISkillInfoDetail::txtStarAttrEx)
      .Field("txtStarAttrNo", &UISkillInfoDetail::txtStarAttrNo)
      .Field("txtCurLevel", &UISkillInfoDetail::txtCurLevel)
      .Field("txtUpStarProg", &UISkillInfoDetail::txtUpStarProg)
      .Field("progUpStar", &UISkillInfoDetail::progUpStar)
      .Field("btnUpgradeLable", &UISkillInfoDetail::btnUpgradeLable)
      .Field("btnViewMtrl", &UISkillInfoDetail::btnViewMtrl)
      .Field("goTipStarUp", &UISkillInfoDetail::goTipStarUp)
      .Field("goTipLvlUp", &UISkillInfoDetail::goTipLvlUp)
      .Field("mStarListPanel", &UISkillInfoDetail::mStarListPanel)
      .Field("effStarUpL", &UISkillInfoDetail::effStarUpL)
      .Field("effStarUpR", &UISkillInfoDetail::effStarUpR)
      .Field("plUpgradeOP", &UISkillInfoDetail::plUpgradeOP)
      .Field("txtReqRoleLvl", &UISkillInfoDetail::txtReqRoleLvl)
      .Field("txtOpenLvl", &UISkillInfoDetail::txtOpenLvl)
      .Field("btnOpen", &UISkillInfoDetail::btnOpen);
}

// ---- shared parts ----

namespace skillinfo {

void ShowDesc(const SkillItem& sk, widgets::Label* desc, widgets::Label* desc2, UIWidgetRepositioner* sz) {
  if (desc) desc->SetText(sk.GetDescWithDamage());
  if (desc2) desc2->SetText(sk.pro ? sk.pro->detail() : std::string());
  // Runs after both texts are set, so that the layout is computed from their new sizes.
  if (sz) sz->Reposition();
}

// Returns false when the current star has no upgrade row; need is then 0, while held is still
// filled in, which OnBtnViewMtrl uses.
bool StarProgress(const SkillItem& sk, int32_t& held, int32_t& need) {
  held = skillview::BagCount(sk.GetCombineItemIdx());
  const auto* chip = SkillConfMgr::Instance().GetUpStarConf(sk.src.star());
  need = chip ? chip->cost_num() : 0;
  return chip != nullptr;
}

// Stars count from 1 and the widgets from 0, so star 3 uses arStars[2]. Below star 1 nothing
// plays, the lobby tip included. skit must not be null.
void PlayStarUp(const std::shared_ptr<SkillItem>& skit, UISkillStarListInfoPanel* stars, engine::GameObject* btnSkill,
                UIEffectObjSpawn* effL, UIEffectObjSpawn* effR) {
  const int32_t star = skit->src.star();
  if (star < 1) return;
  if (effR) {
    // When the list is shorter than the star, the effect still plays, at the position it already
    // has.
    if (stars && star - 1 < static_cast<int32_t>(stars->arStars.size()))
      if (UISkillStarSelBtn* b = stars->arStars[star - 1].Get()) effR->transform()->SetPosition(b->transform()->position());
    effR->PlayEffect();
  }
  if (effL) {
    if (btnSkill && SkillBtnSeam::fnStarGPos) effL->transform()->SetPosition(SkillBtnSeam::fnStarGPos(btnSkill, star - 1));
    effL->PlayEffect();
  }
  if (UILobby* lobby = Lobby::UI()) lobby->InvokeUISkillUpStarTip(skit);
}

// Checks the held amount before sending, so a shortage is reported without a request: 12 of 20
// stops here, 20 of 20 goes on. The text numbers come from the caller, so another view can word
// its messages differently.
void RequestStarUp(const SkillItem& sk, int32_t textNoRow, int32_t textShort, int32_t textWait) {
  int32_t held = 0, need = 0;
  if (!StarProgress(sk, held, need)) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(textNoRow));
    return;
  }
  if (held < need) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(textShort));
    return;
  }
  skillview::SendSkillOper(sk.src.id(), UISkillInfoDetail::EVENT_ABILITY_UPSTAR, 1, 0);
  UIWaitBlock::ShowUI(GameLang::GetText(textWait));
}

}  // namespace skillinfo

// ---- owned skill ----

void UISkillInfoDetail::ShowSkill(const std::shared_ptr<SkillItem>& skit) {
  if (!PlayerManager::CurMainRole()) return;
  // Both members are replaced together, so the handlers do not mix an old item with a new row.
  mSkItem = skit;
  mSkPro = skit ? skit->pro : nullptr;
  _RefreshUI();
}

void UISkillInfoDetail::_RefreshUI() {
  if (!mSkItem || !PlayerManager::CurMainRole()) return;
  _RefreshBasicInfoUI();
  // Undoes what the view of an unowned skill leaves behind: the hidden upgrade area, the opening
  // text and the open button.
  FormKit::Show(plUpgradeOP, true);
  FormKit::SetText(txtOpenLvl, "");
  FormKit::Show(btnOpen, false);
  _RefreshUpgradeInfoUI();
}

void UISkillInfoDetail::_RefreshBasicInfoUI() {
  SkillBtnSeam::ShowSkill(btnSkill.Get(), mSkItem);
  // Set after ShowSkill, so the name with the level is the one that stays on the button.
  SkillBtnSeam::SetName(btnSkill.Get(), TextFormat::FormatData("Lv.{0} {1}", mSkItem->DisplayLvl(),
                                                               mSkPro ? mSkPro->name() : std::string()));
  skillinfo::ShowDesc(*mSkItem, txtDesc.Get(), txtDesc2.Get(), szDesc.Get());
  const auto* star = SkillConfMgr::Instance().GetStarAttr(mSkItem->src.idx(), mSkItem->src.star());
  FormKit::SetText(txtStarAttrEx, star ? star->upstardesctotal() : std::string());
  // Shown exactly when the current star has no attribute row, in place of the text that is then
  // empty.
  if (widgets::Label* no = txtStarAttrNo.Get()) no->gameObject()->SetActive(star == nullptr);
  if (uilstStarAttr && grStarAttr) uilstStarAttr->Duplicate(0);
  if (UIWidgetRepositioner* sz = szAttr.Get()) sz->Reposition();
}

void UISkillInfoDetail::_RefreshUpgradeInfoUI() {
  FormKit::SetText(txtCurLevel, "Lv " + std::to_string(mSkItem->src.lvl()));
  const SkillUpgradeStatus st = PlayerItemUtils::SkillGetUpgradeStatus(mSkItem->src.idx(), mSkItem->src.lvl());
  if (txtUpStarProg && progUpStar) {
    FormKit::Show(goTipStarUp, false);
    FormKit::Show(goTipLvlUp, false);
    int32_t held = 0, need = 0;
    const bool chip = skillinfo::StarProgress(*mSkItem, held, need);
    FormKit::Show(btnViewMtrl, chip);
    if (chip) {
      txtUpStarProg->SetText(std::to_string(held) + "/" + std::to_string(need));
      // The guard avoids a division by zero: 12 of 20 gives 0.6, and a cost of 0 gives a full bar.
      progUpStar->SetValue(need > 0 ? static_cast<float>(held) / static_cast<float>(need) : 1.0f);
      FormKit::Show(goTipStarUp, held >= need);
    } else {
      // Without a row there is no further star to pay for, so a text replaces the count, the bar
      // is full and the star tip stays hidden.
      txtUpStarProg->SetText(GameLang::GetText(979));
      progUpStar->SetValue(1.0f);
    }
    FormKit::SetText(btnUpgradeLable, GameLang::GetText(st.upcostconf ? 981 : 980));
  }
  std::string reason;
  const bool can = PlayerItemUtils::SkillCanLvlUp(mSkItem.get(), reason);
  // A required level is shown just when the level is what blocks the upgrade; other reasons leave
  // the label empty.
  FormKit::SetText(txtReqRoleLvl, !can && reason == "level"
                                  ? TextFormat::FormatData(GameLang::GetText(982), st.nReqRoleLvlForNextUpgrade)
                                  : std::string());
  FormKit::Show(goTipLvlUp, can);
}

// ---- skill not owned ----

void UISkillInfoDetail::ShowUngotSkill(const std::shared_ptr<const Config::ItemBase::Item>& row) {
  mSkPro = row;
  // With the item gone, the star-up, upgrade and material handlers return early, while buying and
  // previewing still work from mSkPro.
  mSkItem.reset();
  _ShowUngotSkillInfo();
}

void UISkillInfoDetail::_ShowUngotSkillInfo() {
  if (!mSkPro) return;
  FormKit::Show(plUpgradeOP, false);
  // A temporary item stands in for the skill, so the drawing code for owned skills can be used
  // here too.
  const std::shared_ptr<SkillItem> temp = skillview::TempSkill(mSkPro->idx(), 1, 1, 0);
  SkillBtnSeam::ShowSkill(btnSkill.Get(), temp);
  // Replaces the level of the temporary item, which the player does not have.
  SkillBtnSeam::SetLv(btnSkill.Get(), "Lv -");
  if (temp) skillinfo::ShowDesc(*temp, txtDesc.Get(), txtDesc2.Get(), szDesc.Get());
  if (widgets::Label* ex = txtStarAttrEx.Get()) {
    const auto* star0 = SkillConfMgr::Instance().GetStarAttr(mSkPro->idx(), 0);
    ex->SetText(star0 ? star0->upstardesctotal() : std::string());
  }
  if (widgets::Label* no = txtStarAttrNo.Get()) no->gameObject()->SetActive(true);
  // A layout without the opening label or button ends here; the rest fills just those two.
  if (!txtOpenLvl || !btnOpen) return;
  const SkillUpgradeStatus st = PlayerItemUtils::SkillGetUpgradeStatus(mSkPro->idx(), 1);
  const auto* high = SkillConfMgr::Instance().GetHighRankSkByIdx(mSkPro->idx());
  // Stays -1 without a high rank row or a status hook. A status of 0 or more therefore proves that
  // high is not null, which the quest lookup below relies on.
  const int32_t questStatus =
      high && PlayerItemUtils::hooks.fnQuestStatus ? PlayerItemUtils::hooks.fnQuestStatus(high->quest) : -1;
  if (!st.upconf) {
    txtOpenLvl->SetText(GameLang::GetText(983));
    btnOpen->SetActive(false);
    return;
  }
  const bool levelShort = skillview::RoleLevel() < st.upconf->role_lvl();
  const std::string levelText = TextFormat::FormatData(GameLang::GetText(984), st.upconf->role_lvl());
  // Without a quest the level decides alone: a role at 25 with 30 required sees the level text and
  // no button, and at 30 the button appears.
  if (questStatus < 0) {
    txtOpenLvl->SetText(levelShort ? levelText : std::string());
    btnOpen->SetActive(!levelShort);
    return;
  }
  // Level and quest must both be met. If either is missing, both conditions are listed, the quest
  // name on its own line.
  if (levelShort || questStatus < kInfoQuestDone) {
    const auto qrow = QuestConfMgr::Instance().GetQuestDetailConf(high->quest);
    txtOpenLvl->SetText(levelText + "\n" + (qrow ? qrow->name() : std::string()));
    btnOpen->SetActive(false);
  } else {
    txtOpenLvl->SetText("");
    btnOpen->SetActive(true);
  }
}

// ---- actions ----

void UISkillInfoDetail::OnBtnActivateSk() {
  if (!mSkPro) return;
  const std::shared_ptr<ShopItemList> shop = ShopMgr::Instance().mMainShop;
  // The request needs the entry's shop position, not the skill's idx, so a skill that the main
  // shop does not list cannot be bought here.
  const ShopItemList::Item entry = shop ? shop->GetByItemIdx(MALL_FIX_ABILITY, mSkPro->idx()) : nullptr;
  if (!entry || !entry->src) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(697));
    return;
  }
  Msg::GetItems::Req req;
  req.set_oper(EVENT_MALL_BUY);
  req.set_type(MALL_FIX_ABILITY);
  req.set_index(entry->src->pos());
  req.set_num(1);
  LogMgr::Log(LogMgr::LOG_UI, "skill: buy " + std::to_string(mSkPro->idx()) + " at shop position " +
                                  std::to_string(entry->src->pos()));
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.GetItems.Req", req);
  UIWaitBlock::ShowUI(GameLang::GetText(989));
}

void UISkillInfoDetail::OnBtnStarUp() {
  if (mSkItem) skillinfo::RequestStarUp(*mSkItem, 985, 986, 987);
}

void UISkillInfoDetail::OnBtnUpgrade() {
  if (!mSkItem) return;
  const SkillUpgradeStatus st = PlayerItemUtils::SkillGetUpgradeStatus(mSkItem->src.idx(), mSkItem->src.lvl());
  // No cost row means there is no next level to buy, so a message takes the place of the upgrade
  // dialog.
  if (!st.upcostconf) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(988));
    return;
  }
  if (fnShowSkillUpgradeOP) fnShowSkillUpgradeOP(mOwner.Get(), mSkItem);
}

void UISkillInfoDetail::OnBtnViewMtrl() {
  UILobby* lobby = Lobby::UI();
  if (!mSkItem || !lobby) return;
  int32_t held = 0, need = 0;
  const bool chip = skillinfo::StarProgress(*mSkItem, held, need);
  const int32_t mtrl = mSkItem->GetCombineItemIdx();
  // The temporary item carries the held count to the dialog. The needed amount follows separately,
  // and just when there is an upgrade row.
  lobby->InvokeItemGetMethod(Item::CreateTempItem(mtrl, held), static_cast<int32_t>(UIItemViewType::other));
  if (chip) UIBattleAutoProcess::SetTipItemProgress(mtrl, need);
}

void UISkillInfoDetail::OnBtnPreviewSkill() {
  // Works from the row, so it serves owned and unowned skills alike.
  if (mOwner && mSkPro && fnPreviewSkill) fnPreviewSkill(mOwner.Get(), mSkPro->idx());
}

void UISkillInfoDetail::OnSkUpStarSucc(const std::shared_ptr<SkillItem>& skit) {
  if (!skit) return;
  // The view is refreshed before the effects play, because they are placed on the star widgets of
  // the skill now shown.
  ShowSkill(skit);
  skillinfo::PlayStarUp(skit, mStarListPanel.Get(), btnSkill.Get(), effStarUpL.Get(), effStarUpR.Get());
}

// The handlers work on the stored skill, so the argument is not needed. False reports a name that
// is not handled here.
bool UISkillInfoDetail::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnBtnStarUp") OnBtnStarUp();
  else if (name == "OnBtnUpgrade") OnBtnUpgrade();
  else if (name == "OnBtnActivateSk") OnBtnActivateSk();
  else if (name == "OnBtnViewMtrl") OnBtnViewMtrl();
  else if (name == "OnBtnPreviewSkill") OnBtnPreviewSkill();
  else if (name == "OnBtnDetail") OnBtnDetail();
  else if (name == "OnHideRight") OnHideRight();
  else return false;
  return true;
}
