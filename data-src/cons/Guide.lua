-- The automatic guide's scripts: a quest's guide walks the role to the NPC the quest sends it
-- to and talks to it, an item's guide takes the role to the level that drops it; the guide
-- blocker says where the guide goes. A story dialog's node makes the figure it shows act.
OPGuide = OPGuide or {}

-- The town NPC (spawn serial) each quest sends the role to.
OPGuide.QuestNPC = { [1003] = 1 }

-- Where the role walks for a quest that clears a level: the town's battle entrance, whose
-- zone opens the stage form on the quest's level.
OPGuide.SCENE_PASS = 300101
OPGuide.BattleEntrance = { x = 10, z = 0 }

function OPGuide.InvokeQuest(quest, fromTracker)
  local G = ScriptInterface.GuideScriptInterface
  local sn = OPGuide.QuestNPC[quest.idx]
  if not sn and quest.detail and quest.detail.end_evt == OPGuide.SCENE_PASS then
    G.ClearGuideAction()
    G.AddGuideAction_MoveToPoint(OPGuide.BattleEntrance.x, OPGuide.BattleEntrance.z)
    G.LogGuideEvent(fromTracker and 2 or 1)
    return
  end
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

-- The tutorial of the first story dialog: the overlay's hole over the dialog's continue button,
-- whose tap goes on to the button, and a bubble above it; the overlay goes with the dialog.
OPGuide.Tutorial = OPGuide.Tutorial or { dialogShown = false, active = false }
FormEvent = FormEvent or {}
local formShown, formHidden = FormEvent.OnFormShow, FormEvent.OnFormHide

local function IsStoryDialog(form)
  local go = form and form.gameObject
  return go ~= nil and go.name == "UINPCDialog"
end

function OPGuide.ShowDialogTutorial(form)
  local T = OPGuide.Tutorial
  local target = form.gameObject.transform:Find("Continue")
  local ctrls = ScriptInterface.GuideScriptInterface.GuideCtrls
  if T.dialogShown or not target or not ctrls or not ctrls.mMask then return end
  T.dialogShown, T.active = true, true
  ctrls.mMask.goEvent = target.gameObject
  ctrls.mMask.sEventFunc = "OnClick"
  ctrls:ShowMask(target)
  ctrls:ShowBubbleU(target, GameLang.GetText(9103))
end

function OPGuide.HideTutorial()
  local T = OPGuide.Tutorial
  if not T.active then return end
  T.active = false
  local ctrls = ScriptInterface.GuideScriptInterface.GuideCtrls
  if ctrls then
    if ctrls.mMask then ctrls.mMask.goEvent = nil end
    ctrls:HideAll()
  end
end

function FormEvent.OnFormShow(form, ...)
  if formShown then formShown(form, ...) end
  if IsStoryDialog(form) then OPGuide.ShowDialogTutorial(form) end
end

function FormEvent.OnFormHide(form, ...)
  if formHidden then formHidden(form, ...) end
  if IsStoryDialog(form) then OPGuide.HideTutorial() end
end
