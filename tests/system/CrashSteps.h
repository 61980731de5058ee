#pragma once
// Numbers the program's file steps (platform/FileSteps.h) for the crash tests
// and, before each, either ends the process as a crash would or pauses it, so
// that the test can copy the state a crash there would leave: the program
// announces every step before making it, so that state is the disk as it is
// at the pause. Before a step both print
//   "before step K: STEP PATH"
//   "lost PATH"   for every file whose written data was not flushed yet, which
//                 a power cut at that moment would lose
// Asked through the environment, for the whole process:
//   VANTRELL_CRASH_AT=K      ends the process before step K: no destructor
//                            runs, nothing is cleaned up
//   VANTRELL_CRASH_AT=pause  pauses before every step: prints "paused" and goes
//                            on once a line is read from the standard input;
//                            "file steps N" is printed when the process ends
// Without the variable nothing listens.
void CrashAtFileStepAsAsked();

// For a process that starts the program several times: pauses before every
// step from now on, numbered from 1 again.
void PauseBeforeEachFileStep();
// Stops listening; returns how many steps were announced since the pauses began.
int StopListeningToFileSteps();
