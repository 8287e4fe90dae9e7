#pragma once
// Connects services of areas that cannot see each other, once, when the process root is set
// up: the error report on the game link, the Lua handlers of the dispatch by name, and the
// Lua notifier relay.
void WireProcessServices();
