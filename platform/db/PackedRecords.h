#pragma once

#include "platform/db/Variant.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// The packed form's writers, inline for the writers of PackedRecords::Record
// (a reading packs thousands of records value by value): each puts a value at
// `out` and moves `out` past what it wrote.
namespace PackedFormat {
constexpr std::size_t CountRoom = 10; // the longest count written
constexpr std::size_t DoubleRoom = sizeof(double);
// The kind tag of a text beyond Latin-1 (one past Variant::Type's).
constexpr char Utf16Text = char(int(Variant::Type::Bytes) + 1);
inline void putCount(char *&out, std::uint64_t n)
{
    while (n >= 0x80) {
        *out++ = char((n & 0x7F) | 0x80);
        n >>= 7;
    }
    *out++ = char(n);
}
// Signed numbers zig-zagged, so small negative ones stay short too.
inline void putInteger(char *&out, std::int64_t v) { putCount(out, (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
inline void putDouble(char *&out, double v)
{
    std::memcpy(out, &v, sizeof v);
    out += sizeof v;
}
// The most bytes a text can take packed (UTF-16).
inline std::size_t textRoom(QStringView text) { return 1 + CountRoom + std::size_t(text.size()) * 2; }
// A text narrowed to Latin-1 at once; a character beyond it (seen at the
// end) keeps the text as UTF-16.
inline void putText(char *&out, QStringView text)
{
    char *tag = out++;
    putCount(out, std::uint64_t(text.size()));
    const char16_t *from = text.utf16();
    char16_t beyond = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        beyond |= from[i] & 0xFF00;
        out[i] = char(from[i]);
    }
    if (!beyond) {
        *tag = char(Variant::Type::String);
        out += text.size();
    } else {
        *tag = Utf16Text;
        std::memcpy(out, from, std::size_t(text.size()) * 2);
        out += text.size() * 2;
    }
}
} // namespace PackedFormat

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
        // The writers of one value each, inline: a reading calls them for
        // every value of thousands of records.
        void null()
        {
            char *out = room(1);
            *out++ = char(Variant::Type::Null);
            wrote(out);
        }
        void integer(std::int64_t value) { tagged(Variant::Type::Integer, value); }
        void currency(::Currency value) { tagged(Variant::Type::Currency, value.raw()); }
        void dateTime(::DateTime value)
        {
            char *out = room(1 + PackedFormat::DoubleRoom);
            *out++ = char(Variant::Type::DateTime);
            PackedFormat::putDouble(out, value.value());
            wrote(out);
        }
        void text(QStringView value)
        {
            char *out = room(PackedFormat::textRoom(value));
            PackedFormat::putText(out, value);
            wrote(out);
        }
        const char *data() const { return bytes_.data(); }
        std::size_t size() const { return used_; }

    private:
        // Room for `most` more bytes; wrote() says where the writing ended.
        char *room(std::size_t most) { return bytes_.size() - used_ >= most ? bytes_.data() + used_ : grow(most); }
        char *grow(std::size_t most);
        void wrote(const char *end) { used_ = std::size_t(end - bytes_.data()); }
        // An integer or an amount: its kind, then the number.
        void tagged(Variant::Type type, std::int64_t value)
        {
            char *out = room(1 + PackedFormat::CountRoom);
            *out++ = char(type);
            PackedFormat::putInteger(out, value);
            wrote(out);
        }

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
