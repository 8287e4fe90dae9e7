/*
 * Copies the listed battle values one by one into an existing block; a field not named here keeps
 * the target's value.
 */
#include "actor/PlayerBattleAttr.h"

void PlayerBattleAttr::CopyFrom(const PlayerBattleAttr& pba) {
  hpmax = pba.hpmax;
  atk = pba.atk;
  atkdev = pba.atkdev;
  def = pba.def;
  crir = pba.crir;
  criv = pba.criv;
  des = pba.des;
  damaddr = pba.damaddr;
  damresist = pba.damresist;
  skchain1 = pba.skchain1;
  skchain2 = pba.skchain2;
  ActTimeRatio = pba.ActTimeRatio;
  MoveSpeedAdd = pba.MoveSpeedAdd;
  MoveSpeedRatio = pba.MoveSpeedRatio;
}
