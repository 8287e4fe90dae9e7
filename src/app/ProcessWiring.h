#pragma once
// Connects the areas that cannot see each other, once, when the process root is set up: every
// hook a lower area declares is assigned here, one lower area after the other in layer order
// (app/Wiring.h lists them; each area's joints are in its Wiring<Area>.cpp).
void WireProcessServices();
