/*
 * Sells three kinds of boost and mirrors their counters on the main role. A toggle picks the kind
 * in sendIndex, the purchase sends the next count, and a counter notice runs UpdateState, which
 * redraws the labels and renews the unit states through the two assigned callbacks. lstUsStack
 * remembers the last count seen of each kind, so repeated notices do not stack a state again. The
 * panel listens from OnEnable until OnDisable or OnDestroy.
 */
#include "features/quest/UIInSpire.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "features/quest/TransportUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Toggle.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/HUDInfo.h"

namespace {
// Indexed by kind less one, so the order must match the counter offsets 1, 2 and 3.
constexpr int32_t kUstates[] = {111, 112, 113};  // attack, defence, HP
}  // namespace

void UIInSpire::RegisterFields(engine::ComponentTypeBuilder<UIInSpire>& b) {
  b.Field("m_AttackLabel", &UIInSpire::m_AttackLabel)
      .Field("m_DefenceLabel", &UIInSpire::m_DefenceLabel)
      .Field("m_BloodLabel", &UIInSpire::m_BloodLabel)
      .Field("txtCost", &UIInSpire::txtCost)
      .Field("efAtk", &UIInSpire::efAtk)
      .Field("efDef", &UIInSpire::efDef)
      .Field("efHP", &UIInSpire::efHP);
}

int32_t UIInSpire::_Bought(int32_t kind) const {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->GetCounterNum(TransportUtil::COUNTER_TRANSPORT_BATTLE_BUY + kind, 0) : 0;
}

void UIInSpire::OnEnable() {
  mWhileEnabled.JoinInstance<MainRoleNotifier>(this);
  ShowCost();
}

void UIInSpire::OnDisable() { mWhileEnabled.LeaveAll(); }

void UIInSpire::OnDestroy() { mWhileEnabled.LeaveAll(); }

void UIInSpire::ShowCost() {
  const int32_t type = TransportUtil::COUNTER_TRANSPORT_BATTLE_BUY + sendIndex;
  // The row is looked up by the count already bought. If there is none, the label keeps its last
  // text.
  if (const auto* row = CounterConf::Instance().GetCounterIncConf(type, _Bought(sendIndex)))
    if (widgets::Label* l = txtCost.Get()) l->SetText(std::to_string(row->cost_num()));
}

void UIInSpire::InvokeViewItem(engine::Component* toggle) {
  const std::string name = toggle ? toggle->gameObject()->name() : std::string();
  // Depends on the object names in the template: a name other than these two, or no toggle at all,
  // selects HP.
  sendIndex = name == "Attack" ? 1 : name == "Def" ? 2 : 3;
  ShowCost();
}

void UIInSpire::OnInSpireAddValues() {
  const int32_t type = TransportUtil::COUNTER_TRANSPORT_BATTLE_BUY + sendIndex;
  const int32_t n = _Bought(sendIndex);
  // The number of price rows is the limit: with 5 rows, counts 0 to 4 can still buy and 5 gets the
  // message.
  if (n < int32_t(CounterConf::Instance().GetCounterIncConfList(type).size())) {
    // Sends the new total, not a difference: 3 when two are already bought.
    ScriptInterface::MainRoleScriptInterface::SendCounter(type, n + 1);
    LogMgr::Log(LogMgr::LOG_UI, "inspire: buying kind " + std::to_string(sendIndex) + " for the " + std::to_string(n + 1) + ". time");
  } else {
    HUDInfo::ShowErrorMsg(GameLang::GetText(kTextNoMore));
  }
  UpdateState();
}

void UIInSpire::UpdateState() {
  const int32_t bought[] = {_Bought(1), _Bought(2), _Bought(3)};
  const bool hasRole = PlayerManager::CurMainRoleComponent() != nullptr && fnUstateOverlap && fnAddUstate;
  for (int k = 0; k < 3; ++k) {
    if (bought[k] <= 0) continue;
    UstateStackNode* node = nullptr;
    // Searched anew for each kind, since emplace_back may move the nodes and leave an older
    // pointer dangling.
    for (UstateStackNode& n : lstUsStack)
      if (n.us == kUstates[k]) node = &n;
    if (!node) node = &lstUsStack.emplace_back(UstateStackNode{kUstates[k], 0});
    // One stack per inspiration bought: a notice that changes nothing of this kind adds none.
    const bool rose = bought[k] > node->stack;
    // Stored after the comparison, and without a role too: once the role is there, held is 0 and
    // it gets the whole count. With 1 stored and 2 bought, a held state is raised; a second notice
    // with 2 changes nothing. An overlap of -1 adds nothing.
    node->stack = bought[k];
    if (!hasRole) continue;
    const int32_t held = fnUstateOverlap(node->us);
    // A role without the state takes the whole count; one that holds it rises by one.
    if (held == 0 || (held > 0 && rose)) fnAddUstate(node->us, kUstateSeconds, 1.0f, node->stack);
  }
  // Each purchase counts for ten percent, so three show "+30%".
  if (widgets::Label* l = m_AttackLabel.Get()) l->SetText("+" + std::to_string(bought[0] * 10) + "%");
  if (widgets::Label* l = m_DefenceLabel.Get()) l->SetText("+" + std::to_string(bought[1] * 10) + "%");
  if (widgets::Label* l = m_BloodLabel.Get()) l->SetText("+" + std::to_string(bought[2] * 10) + "%");
  ShowCost();
}

void UIInSpire::OnCounterUpdate(const Def::Counter* /*oldCnt*/, const Def::Counter& cnt) {
  UpdateState();
  // The states above are renewed even if the panel is hidden; only the effect and the sound need
  // it visible.
  if (!gameObject()->activeInHierarchy()) return;
  engine::GameObject* ef = nullptr;
  float pitch = 0;
  switch (cnt.type()) {
    case TransportUtil::COUNTER_TRANSPORT_BATTLE_BUY + 3: ef = efHP.Get(), pitch = 0.8f; break;
    case TransportUtil::COUNTER_TRANSPORT_BATTLE_BUY + 2: ef = efDef.Get(), pitch = 0.9f; break;
    case TransportUtil::COUNTER_TRANSPORT_BATTLE_BUY + 1: ef = efAtk.Get(), pitch = 1.0f; break;
    default: return;
  }
  if (ef) {
    // Switched off and on again so that an effect still active from the last purchase starts over.
    ef->SetActive(false);
    ef->SetActive(true);
  }
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) audio->PlaySound("ui/endStar", 0.6f, pitch, PubAudioPlayer::ePubAudioType::pub);
}

void UIInSpire::OnUIInSpireColse() { gameObject()->SetActive(false); }

bool UIInSpire::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "InvokeViewItem") InvokeViewItem(widgets::ArgOr<engine::Component*>(arg, nullptr));
  else if (name == "OnInSpireAddValues") OnInSpireAddValues();
  else if (name == "OnUIInSpireColse") OnUIInSpireColse();
  else return false;
  return true;
}
