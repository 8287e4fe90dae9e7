-- The battle view's Lua companion (the object template "UIBattleUpdate" names it): told when
-- the fight starts and pauses; item views it is asked for are the item forms' to show.
UIBattleUpdate = {}
UIBattleUpdate.__index = UIBattleUpdate

function UIBattleUpdate.new(node)
  return setmetatable({ node = node, mt = UIBattleUpdate, starts = 0, paused = false }, UIBattleUpdate)
end

function UIBattleUpdate:OnBattleStart()
  self.starts = self.starts + 1
  ScriptInterface.AudioInterface.PlayUISound("ui/battle_start", 1)
end

function UIBattleUpdate:OnBattlePause(bPause)
  self.paused = bPause
  if bPause then ScriptInterface.UIScriptInterface.ShowSideTip("Paused") end
end

function UIBattleUpdate:InvokeViewItem(item, invoker, viewType)
end
