-- The automatic guide's scripts: a quest's guide walks the role to the NPC the quest sends it
-- to and talks to it, an item's guide takes the role to the level that drops it; the guide
-- blocker says where the guide goes. A story dialog's node makes the figure it shows act.
OPGuide = OPGuide or {}

-- The town NPC (spawn serial) each quest sends the role to.
OPGuide.QuestNPC = { [1003] = 1 }

function OPGuide.InvokeQuest(quest, fromTracker)
  local G = ScriptInterface.GuideScriptInterface
  local sn = OPGuide.QuestNPC[quest.idx]
  if not sn then
    print("OPGuide: quest " .. quest.idx .. " has no guide")
    return
  end
  G.ClearGuideAction()
  G.ShowGuideMsg(GameLang.GetText(9100))
  G.AddGuideAction_WaitForNPCLoad(sn, 5)
  G.AddGuideAction_MoveToNPC(sn)
  G.AddGuideAction_InteractNPC(sn, quest.idx)
  G.AddGuideAction_InvokeScript("OPGuide.Arrived(" .. quest.idx .. ")")
  G.LogGuideEvent(fromTracker and 2 or 1)
end

-- The last step of a quest's guide, run as a script action.
function OPGuide.Arrived(idx)
  print(string.format(GameLang.GetText(9101), idx))
end

-- To the level of the scene that drops the item; the guide resumes there after the change.
function OPGuide.InvokeGetItem(item, scene)
  local G = ScriptInterface.GuideScriptInterface
  G.ClearGuideAction()
  G.ShowGuideMsg(GameLang.GetText(9102))
  G.SetChangeSceneFlag()
  G.AddGuideAction_ChangeLobby(scene)
end

-- Called from a story dialog node's chunk: the shown figure enters the state of the act parameter.
function OPGuide.DialogAct(state)
  ScriptInterface.UINPCDialogInterface.PlayerChangeState(state)
end
