-- The sample start script: runs first among the sources; the host calls Game.Start() after
-- every load of the script bundle, which comes before the language table's (the login
-- view greets once both are loaded, see Login).
Game = Game or {}
Game.nStarts = 0

function Game.Start()
  Game.nStarts = Game.nStarts + 1
  print("Game.Start " .. Game.nStarts)
end
