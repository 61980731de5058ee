#pragma once
// Writing the user's car choices into the game, and starting the game.

// Rebuilds the game folder of every placeholder whose car differs from the
// applied one: the CD's stock files, then the chosen car's files over them.
// Each folder is built completely beside the old one and only then put in its
// place, so a failure leaves the old folder as it was. Placeholders rebuilt
// before a failure are recorded as applied, in the table and in the
// assignment file. Failures come out as exceptions naming the path.
void ApplyChanges();

// Applies pending changes, then has the shell start the game's executable in
// its install folder.
void RunGame();
