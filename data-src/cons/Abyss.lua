-- The abyss fight's enemies stand two levels above the hero; the crusade form's scene check
-- only looks that the run names its stages.
AbyssUtils = AbyssUtils or {}
ErrorReport = ErrorReport or {}

function AbyssUtils.LvlCalc(lvl, npc, scene)
  return lvl + 2
end

function ErrorReport.CheckCrusadeScene(status)
  return status ~= nil
end
