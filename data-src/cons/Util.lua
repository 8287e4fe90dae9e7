-- A second source, run after Game.
Util = {}

function Util.Add(a, b)
  return a + b
end
