#pragma once
// The drops of a PVE scene. Stand-in until the fights land: it keeps the scene-change reply
// whose drops it would spread.
#include <optional>

#include "Msg/ChangeScene.pb.h"

class ItemDropMgr {
 public:
  void SetItemDropSrc(const Msg::ChangeScene::Res& change_scene) { mSrc = change_scene; }

  std::optional<Msg::ChangeScene::Res> mSrc;
};
