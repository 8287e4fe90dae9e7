#pragma once
// How the unattended players leave a fight for the town and wait for it to be built again.
#include <functional>
#include <string>

// True once the town stands with the main role built; logs "back in the town" through `log` then.
bool BackInTown(const std::function<void(const std::string&)>& log);

// Leaves the current fight for the town, logging "<why>; returning to the town" through `log`.
void LeaveFightForTown(const std::function<void(const std::string&)>& log, const std::string& why);
