#pragma once
// Registers the holders of the item tables with the server configuration tables; called once
// by the process wiring.
void RegisterItemConfHolders();
