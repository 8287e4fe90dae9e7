#pragma once
// The domination lobby's hub form, the current view while that lobby runs: the main role's HP
// and unit-state icons, the domination's status and count-down, the blocker before the start,
// the ruling-battle match form, the world chat, the bonus choice after a lost duel, the
// blessing shop, the reward display of the domination's reward mail and the return to the
// town after the end. Forms load once from their bundles under its anchors and die with it.
// Created by ViceLobby from the bundle "UIViceLobby"; main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "Def/Mail.pb.h"
#include "core/FunctionParamSet.h"
#include "data/ServerVariableMgr.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"
#include "ui/FormKit.h"
#include "ui/UIFormEventNotifier.h"
#include "ui/UIFormStack.h"
#include "ui/UIView.h"

class ItemContainer;
class PlayerMain;
class UICountDown;
class UIForm;
namespace engine {
class GameObject;
}
namespace widgets {
class Animator;
class Camera;
class Label;
}  // namespace widgets

class UIViceLobby : public UIView,
                    public UIFormEventNotifier::FormChangeListener,
                    public ServerVariableMgr::Listener,
                    public widgets::MessageReceiver {
 public:
  static constexpr int32_t kRewardMail = 10010;
  static constexpr float kReturnDelay = 2.0f;
  static constexpr int32_t kWaitSeconds = 120;

  // Hooks of the process wiring (the fights, the mail and the marquee sit above the towns):
  // whether the last domination duel was lost (clearing that mark); the bonus choice's answer;
  // the reward display of a gain list; joining or leaving the mail manager's listeners; the
  // marquee's making; the first domination reward mail that still has items to take.
  static inline std::function<bool()> fnTakeLostDuel;
  static inline std::function<void(UIForm*, std::function<void(int32_t)>)> fnBindStrong;
  static inline std::function<void(engine::GameObject*, const ItemContainer&)> fnShowWin;
  static inline std::function<void(UIViceLobby*, bool)> fnMailListen;
  static inline std::function<void()> fnMakeSureBroadcast;
  static inline std::function<const Def::Mail*()> fnGetRewardMail;
  // The character widgets are the fight HUD's: the main role on the HP panel and the icon row,
  // and the row's refresh.
  static inline std::function<void(engine::GameObject* hp, engine::GameObject* ustate, PlayerMain*)> fnSetSelfPlayer;
  static inline std::function<void(engine::GameObject* ustate)> fnUpdateUstateList;

  UIViceLobby();

  // Template fields.
  engine::Handle<engine::GameObject> mInfoBoardRoot;
  engine::Handle<engine::GameObject> SelfUstate;
  engine::Handle<engine::GameObject> SelfHP;
  engine::Handle<widgets::Animator> anmFade;
  engine::Handle<UICountDown> cdTime;
  engine::Handle<engine::GameObject> PlcdTime;
  engine::Handle<engine::GameObject> PlWait;
  engine::Handle<UICountDown> waitCd;
  engine::Handle<widgets::Label> txtStatus;
  engine::Handle<engine::GameObject> playDescPanel;

  // Forms, none until loaded.
  engine::Handle<UIForm> mChatBig, mUIRulingBattle, mUIStrong, mUIBlessing;
  engine::Handle<engine::GameObject> mUIWin;  // the last reward display
  engine::Handle<engine::GameObject> blocker;
  float fLastUpdateEllaps = 0;
  bool haveEnd = false;
  bool haveReward = false;
  bool isSetWaitCd = false;
  UIFormStack stkForms;
  UIFormStack stkModalForms;

  void ShowForm(UIForm* fr, bool bModal, const FunctionParamSet* fps) override;
  bool OnActiveFormChanged(UIFormEventNotifier::ActiveFormChangedEvent) override { return true; }
  void OnVariableUpdate(const Def::Variable& variable) override;
  void OnMailAdd(const Def::Mail& mail);
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus);

  void OnMainRoleComplete();
  void InvokeRulingBattleField(const FunctionParamSet* fps);
  void InvokeUIStrong();
  void cbUIRelive(int32_t type);
  void _ShowAward(const Def::Mail& mail);
  void DisplayResult(const ItemContainer& gains);
  void ShowCDTime();
  void OnCountDownZero(UICountDown*) {}
  void OnBtnLobby();
  void OnBtnChat();
  void InvokeUIChatWorld();
  void InvokeUIChat(const FunctionParamSet& fps);
  void InvokeUIBlessing();
  void ShowDescPanel();
  void HideDescPanel();
  widgets::Camera* cachedCamera();
  void SetPosition(engine::Vector3 worldPos);
  const Def::Mail* GetRewardMail() const { return fnGetRewardMail ? fnGetRewardMail() : nullptr; }
  engine::Routine crDisplayWin(const ItemContainer& gains);
  engine::Routine crPrepareShowNMForm();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIViceLobby>& b);

 protected:
  void _Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Routine crInvokeRulingBattleField(std::optional<FunctionParamSet> fps);
  // A form of a bundle under an anchor, kept in `cache`; the cached one when already loaded.
  UIForm* _LoadForm(engine::Handle<UIForm>& cache, std::string_view bundle, std::string_view tmpl, bool modal);
  engine::GameObject* _LoadWin();
  widgets::Camera* mCam = nullptr;

  FormKit::ShownSubscriptions mWhileEnabled;
};

void RegisterViceLobbyComponents(engine::ComponentRegistry& reg);
