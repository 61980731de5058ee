#pragma once
// Writing the user's car choices into the game, and starting the game.

// Rebuilds the game folder of every placeholder whose car differs from the
// applied one: the kept copy's stock files, then the chosen car's files over them.
// Each folder is built completely beside the old one, flushed to disk, and only
// then put in its place (operations/CarFolderRebuild.h), so a failure, a kill or a
// power cut never leaves it missing, empty or mixed. Each placeholder is
// recorded as applied, in the table and in the assignment file, as its folder
// is put in place. Failures come out as exceptions naming the path.
void ApplyChanges();

// Applies pending changes, then has the shell start the game's executable in
// its install folder.
void RunGame();
