#include <gtest/gtest.h>

#include <windows.h>

#include "platform/Host.h"
#include "support/FakeHost.h"

namespace {

// The real host's clock, as every wait of the program meets it: a pause never
// ends before its second is up.
TEST(RealWaits, APauseLastsAtLeastASecondEveryTime) {
    for (int pause = 0; pause < 5; ++pause) {
        ULONGLONG start = GetTickCount64();
        PauseOneSecond();
        EXPECT_GE(GetTickCount64() - start, 1000u) << "pause " << pause;
    }
}

// In the 32-bit build, two readings of the time of day for the same instant
// could compare a hair apart either way; a wait must not end on that.
TEST(Waits, APauseIgnoresTheTimeOfDayStepping) {
    for (double step : {-0.000001, -0.1}) {
        FakeHost host;
        host.tick = step;
        PauseOneSecond();
        EXPECT_GE(host.pumps, 20) << "the time of day moving " << step << " s at each reading";
    }
}

}  // namespace
