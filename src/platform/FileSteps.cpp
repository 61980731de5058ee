/*
 * Holds the one installed listener in a global and hands each announced step to it.
 */
#include "platform/FileSteps.h"

namespace {

FileStepListener gListener = nullptr;

}  // namespace

void ListenToFileSteps(FileStepListener listener) { gListener = listener; }

void AnnounceFileStep(FileStep step, const std::string& path, const std::string& from) {
    if (gListener) gListener(step, path, from);
}
