#pragma once
// The escort's inspirations: buys attack, defence or HP boosts at escalating prices (the role
// counters 50000011-50000013 count them) and keeps them on the main role as long-lasting unit
// states 111-113, one stack per inspiration bought. A panel of the escort lobby's hub
// (template "UIInSpire" of the escort bundle). Main thread only.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "actor/MainRoleNotifier.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/FormKit.h"

class UIInSpire : public engine::Component, public widgets::MessageReceiver, public MainRoleNotifier::Listener {
 public:
  static constexpr int32_t kTextNoMore = 1302;
  static constexpr float kUstateSeconds = 9999999.0f;
  struct UstateStackNode {
    int32_t us = 0;
    int32_t stack = 0;
  };
  // The main role's unit states (assigned by the wiring): add one, and the overlap of a held
  // one (0 when not held, -1 without the role's scene character).
  static inline std::function<void(int32_t id, float dur, float str, int32_t overlap)> fnAddUstate;
  static inline std::function<int32_t(int32_t id)> fnUstateOverlap;

  int32_t sendIndex = 1;
  engine::Handle<widgets::Label> m_AttackLabel, m_DefenceLabel, m_BloodLabel, txtCost;
  engine::Handle<engine::GameObject> efAtk, efDef, efHP;
  std::vector<UstateStackNode> lstUsStack;

  void InvokeViewItem(engine::Component* toggle);
  void OnInSpireAddValues();
  void OnUIInSpireColse();
  void UpdateState();
  void ShowCost();

  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIInSpire>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int32_t _Bought(int32_t kind) const;

  FormKit::ShownSubscriptions mWhileEnabled;
};
