#pragma once
// Numbers the program's file steps (platform/FileSteps.h) and, when asked
// through the environment, ends the process just before one of them as a
// crash would: no destructor runs, nothing is cleaned up.
//   VANTRELL_CRASH_AT=0  counts: "file steps N" is printed when the process ends
//   VANTRELL_CRASH_AT=K  ends before step K, printing "crash before step K: STEP PATH"
//                        and "lost PATH" for every file whose written data was not yet
//                        flushed, which a power cut at that moment would lose
// Without the variable nothing listens.
void CrashAtFileStepAsAsked();
