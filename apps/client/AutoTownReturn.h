#pragma once
// The step every unattended player ends a fight with: waiting for the town to be built again.
#include <functional>
#include <string>

// True once the town stands with the main role built; logs "back in the town" through `log` then.
bool BackInTown(const std::function<void(const std::string&)>& log);
