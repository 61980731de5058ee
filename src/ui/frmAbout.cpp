#include "ui/frmAbout.h"

// Placeholder until the About box is built.
void ShowAboutBox(HWND) {}
