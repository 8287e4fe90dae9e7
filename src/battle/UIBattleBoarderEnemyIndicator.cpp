/*
 * Looks through the enemies' boards at a fixed interval and lights the edge arrows only when none
 * of the enemies is on screen. One visible enemy switches both arrows off, while enemies beyond
 * both edges light both.
 */
#include "battle/UIBattleBoarderEnemyIndicator.h"

#include "actor/npc/NPCSpawner.h"
#include "actor/Player.h"
#include "actor/PlayerInfoBoard.h"
#include "actor/PlayerMain.h"
#include "battle/Battle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

void UIBattleBoarderEnemyIndicator::RegisterFields(engine::ComponentTypeBuilder<UIBattleBoarderEnemyIndicator>& b) {
  b.Field("goLeft", &UIBattleBoarderEnemyIndicator::goLeft).Field("goRight", &UIBattleBoarderEnemyIndicator::goRight);
}

void UIBattleBoarderEnemyIndicator::Awake() {
  if (engine::GameObject* l = goLeft.Get()) l->SetActive(false);
  if (engine::GameObject* r = goRight.Get()) r->SetActive(false);
}

void UIBattleBoarderEnemyIndicator::OnUpdate() { OnUpdate(engine().time().deltaTime); }

void UIBattleBoarderEnemyIndicator::OnUpdate(float dt) {
  fUpdateEllaps += dt;
  // The timer starts at 999, so the first step refreshes at once. After that, steps of 0.125 s
  // refresh on every second one, as 0.25 reaches 0.2.
  if (fUpdateEllaps < UPDATE_INTERVAL) return;
  fUpdateEllaps = 0;
  Battle* b = Battle::Cur();
  if (!b) return;
  const float h = float(engine().app().screenHeight);
  // Board positions are compared with the aspect ratio as half the screen's width: 1920 by 1080
  // gives edges at about -1.78 and 1.78. A height of 0 skips the division.
  const float a = h > 0 ? float(engine().app().screenWidth) / h : 0.0f;
  bool left = false, right = false, onScreen = false;
  if (NPCSpawner* npcs = b->mNPCSpawner.get())
    for (int32_t i = 0; i < npcs->GetPlayerCount() && !onScreen; ++i) {
      Player* p = npcs->GetPlayerByIndex(i);
      PlayerMain* c = p ? p->PlayerComponent() : nullptr;
      // Invalid targets and players of team 1 do not count as enemies here.
      if (!c || !c->IsValidTarget() || p->nTeam == 1) continue;
      PlayerInfoBoard* board = c->mInfoBoard.Get();
      if (!board) continue;
      const float x = board->transform()->position().x;
      if (x < -a) left = true;
      else if (x > a) right = true;
      else onScreen = true;
    }
  if (onScreen) left = right = false;
  if (engine::GameObject* l = goLeft.Get()) l->SetActive(left);
  if (engine::GameObject* r = goRight.Get()) r->SetActive(right);
  nLeftShown += left;
  nRightShown += right;
}
