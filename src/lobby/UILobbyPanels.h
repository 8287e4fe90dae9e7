#pragma once
// The hub's own panels as the hub form reaches them: the system entrance (its buttons by
// feature id, each with its notification mark), the recommended-equipment panel, the message tip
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
  engine::Handle<engine::GameObject> picNotif;  // lit by the hub's notification marks
  static void RegisterFields(engine::ComponentTypeBuilder<UILobbySysBtn>& b) {
    b.Field("eFuncSys", &UILobbySysBtn::eFuncSys).Field("picNotif", &UILobbySysBtn::picNotif);
  }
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
