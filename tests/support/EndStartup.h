#pragma once
// Closes what a start-up left open, as the end of the program would: the main
// window, the status notice and the quit message its closing posted.
void EndStartup();
