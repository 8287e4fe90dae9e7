-- The sample start script: runs first among the sources; the host calls Game.Start() after
-- every load of the script bundle.
Game = Game or {}
Game.nStarts = 0

function Game.Start()
  Game.nStarts = Game.nStarts + 1
  print("Game.Start " .. Game.nStarts .. ": " .. GameLang.GetText(1))
end

function Game.RequestConfig()
  return enum.ConfigType ~= nil
end
