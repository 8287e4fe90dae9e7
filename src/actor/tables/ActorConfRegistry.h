#pragma once
// Registers the holders of the skill ability and role tables with the server configuration
// tables; called once by the process wiring.
void RegisterActorConfHolders();
