#pragma once

#include "platform/db/Variant.h"

#include <cstddef>
#include <cstdint>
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
    // One record being packed, value by value, before it is added: a reading
    // that makes thousands of records packs each from its own data (a text
    // from where it lies, say), with no Variant made for it.
    class Record
    {
    public:
        void clear() { used_ = 0; }
        // False for a kind that is not packed (nothing is written then).
        bool add(const Variant &value);
        void null();
        void integer(std::int64_t value);
        void currency(::Currency value);
        void dateTime(::DateTime value);
        void text(QStringView value);
        const char *data() const { return bytes_.data(); }
        std::size_t size() const { return used_; }

    private:
        // Room for `most` more bytes; wrote() says where the writing ended.
        char *room(std::size_t most);
        void wrote(const char *end) { used_ = std::size_t(end - bytes_.data()); }

        std::vector<char> bytes_;
        std::size_t used_ = 0;
    };

    // Where the values of a record were packed; nullptr when one of them is a
    // kind that is not packed. Valid until clear() or a rollback past it.
    const char *add(const std::vector<Variant> &values);
    const char *add(const Record &record);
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

    Record scratch_; // add(values) packs into it first
    struct Block {
        std::unique_ptr<char[]> data;
        std::size_t capacity = 0;
    };
    std::vector<Block> blocks_;
    std::size_t used_ = 0; // of the last block
};
