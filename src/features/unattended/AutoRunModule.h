#pragma once
// The play driver's modules: each looks at the screen once per driver step and presses what
// its part of the road needs. Login logs in and picks or creates the role; Lobby claims
// finished quests and follows the quest guide into its stage; NPCDialog closes dialogs in the
// way; Guide passes the newbie fight once and fights the other levels automatically.
#include <cstdint>
#include <string>

class AutoRunLogger;

class AutoRunModule {
 public:
  virtual ~AutoRunModule() = default;
  virtual void DoReset() {}
  virtual void DoUpdate() {}

 protected:
  // The live driver's logger; none without a driver.
  static AutoRunLogger* Logger();
  // The active engine scene's name, "" without an engine.
  static std::string ActiveSceneName();
  static int ActiveSceneIndex();
};

class AutoRunModule_Login : public AutoRunModule {
 public:
  enum class eState { idle = 0, login = 1, rolesel = 2, rolecreate = 3, succ = 99, error = 100 };
  eState state = eState::idle;
  void DoReset() override { state = eState::idle; }
  void DoUpdate() override;
};

class AutoRunModule_Lobby : public AutoRunModule {
 public:
  enum class eState { idle = 0, gopve = 1, selpve = 2, succ = 99, error = 100 };
  eState state = eState::idle;
  void DoReset() override { state = eState::idle; }
  void DoUpdate() override;
  // Claims every finished quest the role holds.
  static void AutoSendQuestMgr();
};

class AutoRunModule_NPCDialog : public AutoRunModule {
 public:
  void DoUpdate() override;
};

class AutoRunModule_Guide : public AutoRunModule {
 public:
  enum class GuideState { Newbie = 0, Idle = 1, EndGuide = 2, AutoFight = 3, BattleExit = 4 };
  static constexpr int32_t kNewbieScene = 100100;
  GuideState state = GuideState::Idle;
  bool isFirst = true;  // the newbie pass happens once per run
  void DoReset() override { state = GuideState::Idle; }
  void DoUpdate() override;
  // Marks every tutorial counter done, so that no tutorial starts.
  static void SkipAllCounter();
};
