#include <windows.h>
#include <commctrl.h>

#include <gmock/gmock.h>

#include "ui/PlayerFront.h"
#include "ui/frmStatus.h"

int main(int argc, char** argv) {
    // Like the program: a drive without a medium must not raise a system dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    InitCommonControls();
    // The notices go where the program's go, and the questions are asked as it asks them.
    InstallNoticeBoard(&StatusNoticeBoard());
    InstallFront(&WindowsFront());
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
