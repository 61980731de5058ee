#pragma once
// A byte buffer kept across reads, grown to the largest any has needed, and
// left uninitialised: only what is read or inflated into it is used.
#include <cstddef>
#include <cstdint>
#include <memory>

class ReusedBuffer {
public:
    // Room for at least `size` bytes; what it held before is not kept.
    uint8_t* Get(size_t size) {
        if (size > capacity_) {
            data_ = std::make_unique_for_overwrite<uint8_t[]>(size);
            capacity_ = size;
        }
        return data_.get();
    }

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t capacity_ = 0;
};
