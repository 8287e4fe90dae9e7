#pragma once
// The win form of the team dungeons: the common gains, each fighter's share of the team's
// damage, then a free and a paid row of four cards. The server draws what a turned card holds
// (the bag change of the flip operation brings it); every own card is announced to the other
// fighters as a battle event, and theirs show in this form's rows with their names. Listens
// to the fight's battle events and to the bag while it lives. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "battle/BattleSyncRecv.h"
#include "battle/UIBattleTeamPVECard.h"
#include "battle/UIBattleWin.h"
#include "item/ItemPackage.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/TextureWidget.h"
#include "ui/FormKit.h"
#include "ui/UICountDown.h"

class UIBattleTeamPVECardFlip : public UIBattleWin, public BattleSyncRecv::Listener, public ItemPackage::Listener {
 public:
  static constexpr int32_t CARDS_NUM = 4;
  static constexpr int32_t FLIPT_FREE = 1;
  static constexpr int32_t FLIPT_BUY = 0;
  static constexpr int32_t kFlipOper = 201508;       // the card-flip event and its bag changes
  static constexpr int32_t kMonthCardCounter = 2301;  // remaining month-card days
  static constexpr float kFlipSeconds = 5.0f;

  // The rewards (item, count) of a quest the role holds, from its detail row; none when the
  // role has no such quest.
  static inline std::function<std::optional<std::vector<std::pair<int32_t, int32_t>>>(int32_t)> fnQuestRewards;

  engine::Handle<widgets::TextureWidget> picRole;
  engine::Handle<widgets::Animator> antMain;
  engine::Handle<engine::GameObject> goCommonAwards;
  engine::Handle<engine::GameObject> goDamagePanel;
  engine::Handle<UIList> uilstPlayerDam;
  engine::Handle<UIGrid> grPlayerDam;
  engine::Handle<engine::GameObject> goFlipCards;
  engine::Handle<UICountDown> cdAutoFlip;
  engine::Handle<UIList> lstCards;
  engine::Handle<UIList> lstCardsBuy;
  engine::Handle<widgets::Button> btnHideCards;
  engine::Handle<UICountDown> cdCloseCardBtn;
  ItemPtr mRew;
  bool bOpendFree = false;
  bool bOpendBuy = false;

  // Keeps the gains; the result record itself is not kept.
  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  void OnClickCard(UIBattleTeamPVECard* card);
  void OnCDAutoFlip(UICountDown* cdflip);
  void OnCDCloseCardBtn(UICountDown* cd);
  void OnBtnHideCards();
  void OnPressAward(UIItemButton* btn, bool bPressed) { InvokePressItem(btn, bPressed); }

  void OnSyncRecv(const Msg::BS::Event& ev) override;
  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr& it, int32_t oper) override;
  void OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) override;

  void _ShowTeamDamage();
  void _ShowCards();
  void _ShowOtherCard(const ItemPtr& itm, int64_t pid, int32_t tp, int32_t pos);
  void _HideCardsPanel();
  void _DisableAllCards();
  void _EnableCardsFree();
  void _EnableCardsBuy();
  // The card at a row position; null outside the dealt row.
  UIBattleTeamPVECard* Card(int32_t tp, int32_t pos) const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleTeamPVECardFlip>& b);

 protected:
  void _OnStart() override;
  void OnDestroy() override;

 private:
  engine::Routine _crShowCommonRewards();
  engine::Routine _crShowBuyRow();
  engine::Routine _crFlip(engine::Handle<UIBattleTeamPVECard> card, bool bFree);
  void _EnableRow(UIList* row, bool bIsEnable);
  void _DealRow(UIList* row, int32_t tp);

  FormKit::ShownSubscriptions mLifelong;
  // The own card whose draw is awaited: face down still, yet no mate's card may take it.
  engine::Handle<UIBattleTeamPVECard> mFlipping;
};
