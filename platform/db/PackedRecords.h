#pragma once

#include "platform/db/Variant.h"

#include <cstddef>
#include <memory>
#include <vector>

// Records kept packed, each one contiguous run of bytes in large blocks: a
// dataset of many records appended in one go holds them in a fraction of the
// memory one Variant per value takes (32 bytes each, and a block of its own
// for every text). Every value keeps its kind and reads back as the Variant
// that was packed: a kind tag, then integers and amounts as variable-length
// numbers, floats and dates as their eight bytes, texts as Latin-1 bytes
// (UTF-16 when a character is beyond Latin-1) and bytes as they are. An exact
// decimal (Variant::numeric) is not packed: such a record stays a list of
// Variants.
class PackedRecords
{
public:
    // Where the values of a record were packed; nullptr when one of them is a
    // kind that is not packed. Valid until clear() or a rollback past it.
    const char *add(const std::vector<Variant> &values);
    // The value at `index` (from 0) of a packed record.
    static Variant value(const char *record, int index);

    // A point to come back to: what was added after it is dropped.
    struct Mark {
        std::size_t blocks = 0;
        std::size_t used = 0;
    };
    Mark mark() const { return {blocks_.size(), used_}; }
    void rollback(Mark mark);
    void clear();

private:
    char *room(std::size_t size);

    struct Block {
        std::unique_ptr<char[]> data;
        std::size_t capacity = 0;
    };
    std::vector<Block> blocks_;
    std::size_t used_ = 0; // of the last block
};
