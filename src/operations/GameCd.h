#pragma once
// Finding the game CD for a change that needs its stock files, with the
// player told of the search and asked for the disc (operations/Front.h).

// Looks for the CD, showing that it looks, but asks nothing: true when it is
// found (and gCdDrive is its drive). A drive other than the registry's is told.
bool FindGameCd();
// Returns once the game CD is found. A player who gives up in the front's
// question ends the program at once, before anything is written.
void EnsureGameCd();
