/*
 * Copies bytes out of an archive held in memory, refusing any range that reaches past its end.
 */
#include "archive/ExtractionFiles.h"

#include <cstring>

bool MemorySource::ReadAt(uint64_t offset, void* buffer, size_t count, std::string& reason) {
    // The offset is tested first, so `size_ - offset` cannot wrap.
    if (offset > size_ || count > size_ - offset) {
        reason = "the archive ends too early";
        return false;
    }
    std::memcpy(buffer, data_ + offset, count);
    return true;
}
