#pragma once
// Registers the holders of the scene tables with the server configuration tables; called
// once by the process wiring.
void RegisterSceneConfHolders();
