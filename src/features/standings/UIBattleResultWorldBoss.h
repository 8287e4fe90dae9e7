#pragma once
// The world boss's result form: the own place and damage, the top three, the player who dealt
// the last blow, and the gold and item rewards worked out from the rank reward table, the
// damage and the configured constants, or taken from the reward mail. Main thread only.
#include <cstdint>
#include <set>

#include "battle/UIBattleWin.h"
#include "features/social/MailManager.h"
#include "platform/engine/Routine.h"
#include "ui/FormKit.h"

class UIBattleResultWorldBoss : public UIBattleWin, public MailManager::Listener {
 public:
  static constexpr int32_t VARIABLE_WORLD_BOSS_LAST_ATTACK = 805101;
  static constexpr int32_t COUNTER_WORLD_BOSS_DAM = 9006;
  static constexpr int32_t CONST_WORLD_BOSS_REWARD_BASE = 520105;
  static constexpr int32_t CONST_WORLD_BOSS_REWARD_ARG_A = 520106;
  static constexpr int32_t CONST_WORLD_BOSS_REWARD_ARG_B = 520107;
  static constexpr int32_t CONST_WORLD_BOSS_REWARD_ARG_C = 520108;
  static constexpr int32_t CONST_WORLD_BOSS_LAST_ATK_AWARD = 520111;
  static constexpr int32_t CONST_WORLD_BOSS_REWARD_B = 520118;
  static constexpr int32_t CONST_WORLD_BOSS_REWARD_NUM_B = 520119;
  static constexpr int32_t MAIL_WORLD_BOSS_AWARD = 19014;
  static constexpr int32_t MAIL_WORLD_BOSS_AWARD_OLD = 10008;
  static constexpr int32_t ITEM_GOLD = 501001;

  engine::Handle<widgets::Label> txtRank;
  engine::Handle<widgets::Label> txtDamage;
  static inline engine::Handle<UIBattleResultWorldBoss> _instance;
  engine::Handle<engine::GameObject> GoRank1, GoRank2, GoRank3;
  engine::Handle<engine::GameObject> GoLastBlood;
  engine::Handle<widgets::Label> txtDam1, txtDam2, txtDam3;
  engine::Handle<widgets::Label> txtName1, txtName2, txtName3;
  engine::Handle<widgets::Label> txtNameLB;
  int32_t _mailGold = 0;

  // The n-th decimal digit of num counted from the right.
  static int64_t FindNum(int64_t num, int n);
  // The gold of a place and damage before the mail and last-blow rules: the rank reward row's,
  // the base constant, and a bonus per damage digit 6 to 8.
  static int64_t RankGold(int32_t place, int64_t damage, int64_t rankVal);

  void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) override;
  void OnMailAdd(const Def::Mail& newMail) override;
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleResultWorldBoss>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void _OnStart() override;

 private:
  engine::Routine _crShowBack();
  void _ShowGains();
  // Reward mails already listed: one added and then updated lists once.
  std::set<int64_t> _setMailIds;
  FormKit::ShownSubscriptions mWhileEnabled;
};
