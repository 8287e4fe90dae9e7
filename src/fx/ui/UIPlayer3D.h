#pragma once
// A form's 3D view of one character or NPC: builds the display-only model of a player (or of
// an NPC from its table row) under the widget, scaled to the frame and on the widget's layer,
// and destroys it with the next show, a release or the widget. A player made here from a
// record lives with its model object; one handed in is only referred to by id. Main thread.
#include <cstdint>
#include <memory>

#include "Cfg/RoleNPC.pb.h"
#include "Def/Role.pb.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class Player;
class PlayerMainForGUI;
class UIObjRenderQueueAssign;

class UIPlayer3D : public engine::Component {
 public:
  UIPlayer3D();
  ~UIPlayer3D() override;

  // The shown character: its id (0 for none) and the display model's component.
  int64_t mPlayerId = 0;
  engine::Handle<PlayerMainForGUI> mPlayerObj;
  engine::Handle<UIObjRenderQueueAssign> mRqAss;

  // A new player from the record, shown; nothing for a missing record.
  void ShowPlayer(const Def::Role* role);
  void ShowPlayerDirect(Player* pl, bool bHidePet, bool bHideRide);
  void ShowNPC(const Config::RoleNPC::Item* npcconf);
  void SetRotation(float fAngle);
  void ReleasePlayer();
  bool IsShowing() const;

  static void RegisterFields(engine::ComponentTypeBuilder<UIPlayer3D>& b);

 protected:
  void OnDestroy() override { ReleasePlayer(); }

 private:
  bool _Show(Player* pl, float fScale, bool bHidePet, bool bHideRide, std::unique_ptr<Player> own);
};
