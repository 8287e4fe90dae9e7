#pragma once
// The hub's system entrance: its buttons by feature id, each with its notification mark.
// Stand-in until the hub panels land: it keeps the buttons its template gives and counts the
// refreshes it is asked for. Template types of their names; owned by their objects; main thread.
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
