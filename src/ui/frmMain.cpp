#include "ui/frmMain.h"

#include "startup/frmStatus.h"

// Placeholder until the main window is built.
void RunWindowStage() { DestroyStatusWindow(); }
