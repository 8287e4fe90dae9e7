#pragma once
// What machines reach of the game: the bodies of the game function map's operations, for the
// classes that live above the function map's layer, and the fields its reflection operations
// may read or write. Machine values hold characters, projectiles and scene objects by the
// engine's weak handle (the object's anchor), and game modes by identity with the current
// mode, so a value kept in a machine variable past its object reads as none. Main thread.
void WireGameFunctions();
