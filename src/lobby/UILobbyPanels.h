#pragma once
// The hub's own panels as the hub form reaches them: the system entrance (its buttons by
// feature id), the notification marks, the recommended-equipment panel, the message tip
// button and the own player panel. Stand-ins until the hub panels land: each keeps the
// buttons its template gives and counts the refreshes it is asked for, and does nothing
// more. Template types of their names; owned by their objects; main thread.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class UILobbySysBtn : public engine::Component {
 public:
  int32_t eFuncSys = 0;
  static void RegisterFields(engine::ComponentTypeBuilder<UILobbySysBtn>& b) { b.Field("eFuncSys", &UILobbySysBtn::eFuncSys); }
};

class UILobbySysEntrance : public engine::Component {
 public:
  std::vector<engine::Handle<UILobbySysBtn>> arSysBtns;
  int nEnterLobby = 0, nShrinkAll = 0, nRefreshAll = 0, nExpand = 0;

  void EnterLobby() { ++nEnterLobby; }
  void ShrinkAll() { ++nShrinkAll; }
  void RefreshAll() { ++nRefreshAll; }
  // The entrance button of a feature, or none.
  UILobbySysBtn* GetSysBtn(int32_t eFuncSys) const;
  void ShowButtonAndExpand(UILobbySysBtn*, bool) { ++nExpand; }
  static void RegisterFields(engine::ComponentTypeBuilder<UILobbySysEntrance>& b);
};

class UILobbyFuncNotif : public engine::Component {
 public:
  int nRefreshAll = 0, nEnterLobby = 0;
  void RefreshAll() { ++nRefreshAll; }
  void EnterLobby() { ++nEnterLobby; }
};

class UIRecommandEquipPl : public engine::Component {
 public:
  int nEnterLobby = 0, nReCheck = 0;
  void EnterLobby() { ++nEnterLobby; }
  void ReCheck() { ++nReCheck; }
};

class UILobbyMessageTipBtn : public engine::Component {
 public:
  int nRefresh = 0;
  void Refresh() { ++nRefresh; }
};

class UIMyPlayerPanel : public engine::Component {};

void RegisterHubPanels(engine::ComponentRegistry& reg);
