// Feeds arbitrary bytes to the journal reader. Reading must either give
// nothing or an entry that is written back byte for byte and reads the same,
// and the recovery decided from it, whatever the folders hold, stays inside
// the entry's own names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "operations/RecoveryPlan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<JournalEntry> entry = ParseJournal(text);
    if (!entry) return 0;
    if (JournalText(*entry) != text || ParseJournal(JournalText(*entry)) != entry) __builtin_trap();
    RecoveryFacts facts;
    facts.journal = entry;
    facts.carCount = 3;
    std::string placeholder = "f50";
    if (const auto* swap = std::get_if<FolderSwap>(&*entry)) placeholder = swap->placeholder;
    if (const auto* rebuild = std::get_if<FolderRebuild>(&*entry)) placeholder = rebuild->placeholder;
    for (int found = 0; found < 8; ++found) {
        facts.folders = {{placeholder, (found & 1) != 0, (found & 2) != 0, (found & 4) != 0, 2}};
        for (const RecoveryAction& action : PlanRecovery(facts).actions)
            if (action.step == RecoveryStep::Record && (action.car < 1 || action.car > facts.carCount))
                __builtin_trap();
    }
    return 0;
}
