/*
 * Packs the values of a record into one run of tagged bytes and reads them back by walking that
 * run. The values go first into a Record's own buffer, which gives the final size and lets an
 * unpackable kind be refused before the blocks are touched; the run is then copied whole into the
 * last block. Nothing indexes the values, so reading one skips those before it, and put, skip and
 * value must agree on the layout of each kind.
 */
#include "platform/db/PackedRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using namespace PackedFormat;

constexpr std::size_t BlockSize = 64 * 1024;

// Takes seven bits from each byte, lowest first, until one has its high bit clear: 0xAC 0x02 gives
// 44 + (2 << 7) = 300. The pointer must stand at the start of a count and ends just past it.
std::uint64_t getCount(const char *&p)
{
    std::uint64_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = static_cast<unsigned char>(*p++);
        n |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return n;
    }
}

std::int64_t getInteger(const char *&p)
{
    const std::uint64_t n = getCount(p);
    // Undoes the zig-zag, where the lowest bit carries the sign: 3 gives 1 ^ -1 = -2, and 4 gives
    // 2 ^ 0 = 2.
    return std::int64_t(n >> 1) ^ -std::int64_t(n & 1);
}

double getDouble(const char *&p)
{
    double v;
    // Copied rather than read through a double pointer, as a packed value can start at an
    // unaligned address.
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

// The most bytes a value can take packed; 0 for a kind that is not packed.
std::size_t mostBytes(const Variant &v)
{
    switch (v.type()) {
    case Variant::Type::Null: return 1;
    case Variant::Type::Integer:
    case Variant::Type::Currency: return 1 + CountRoom;
    case Variant::Type::Float:
    case Variant::Type::DateTime: return 1 + DoubleRoom;
    case Variant::Type::Boolean: return 2;
    case Variant::Type::String: return textRoom(*v.stringValue());
    case Variant::Type::Bytes: return 1 + CountRoom + std::size_t(v.bytesValue()->size());
    case Variant::Type::Numeric: return 0;
    }
    return 0;
}

// Packs one value (one whose mostBytes() is not 0).
void put(char *&out, const Variant &v)
{
    const Variant::Type type = v.type();
    switch (type) {
    case Variant::Type::Null: *out++ = char(type); return;
    case Variant::Type::Integer:
        *out++ = char(type);
        putInteger(out, v.toInt64());
        return;
    case Variant::Type::Float:
        *out++ = char(type);
        putDouble(out, v.toDouble());
        return;
    case Variant::Type::Currency:
        *out++ = char(type);
        putInteger(out, v.toCurrency().raw());
        return;
    case Variant::Type::DateTime:
        *out++ = char(type);
        putDouble(out, v.toDateTime().value());
        return;
    case Variant::Type::Boolean:
        *out++ = char(type);
        *out++ = char(v.toBool());
        return;
    case Variant::Type::String: putText(out, *v.stringValue()); return;
    case Variant::Type::Bytes: {
        const QByteArray &bytes = *v.bytesValue();
        *out++ = char(type);
        putCount(out, std::uint64_t(bytes.size()));
        std::memcpy(out, bytes.constData(), std::size_t(bytes.size()));
        out += bytes.size();
        return;
    }
    case Variant::Type::Numeric: return;
    }
}

// Moves past one value.
void skip(const char *&p)
{
    const char tag = *p++;
    switch (Variant::Type(tag)) {
    case Variant::Type::Null: return;
    case Variant::Type::Integer:
    case Variant::Type::Currency: getCount(p); return;
    case Variant::Type::Float:
    case Variant::Type::DateTime: p += sizeof(double); return;
    case Variant::Type::Boolean: ++p; return;
    default: break;
    }
    const std::uint64_t n = getCount(p);
    // The count of a UTF-16 text is in units of two bytes, so a count of 5 moves 10 bytes.
    p += tag == Utf16Text ? n * 2 : n;
}

} // namespace

char *PackedRecords::Record::grow(std::size_t most)
{
    // Doubling keeps repeated growth cheap, and the other term covers an empty buffer or one large
    // value: with 40 bytes held, 38 used and 100 wanted, 138 wins over 80. Growing may move the
    // buffer, so pointers taken before it no longer hold.
    bytes_.resize(std::max(bytes_.size() * 2, used_ + most));
    return bytes_.data() + used_;
}

bool PackedRecords::Record::add(const Variant &value)
{
    // An upper bound is reserved because put does not check for room; wrote then counts just the
    // bytes really used.
    const std::size_t most = mostBytes(value);
    if (most == 0)
        return false;
    char *out = room(most);
    put(out, value);
    wrote(out);
    return true;
}

const char *PackedRecords::add(const std::vector<Variant> &values)
{
    scratch_.clear();
    for (const Variant &v : values)
        if (!scratch_.add(v))
            return nullptr;
    return add(scratch_);
}

const char *PackedRecords::add(const Record &record)
{
    char *const to = room(record.size());
    std::memcpy(to, record.data(), record.size());
    return to;
}

Variant PackedRecords::value(const char *record, int index)
{
    const char *p = record;
    // The index must be below the number of values packed, since the record does not store that
    // number.
    for (int i = 0; i < index; ++i)
        skip(p);
    const char tag = *p++;
    if (tag == Utf16Text) {
        const auto n = qsizetype(getCount(p));
        QString text(n, Qt::Uninitialized);
        std::memcpy(text.data(), p, std::size_t(n) * 2);
        return Variant(text);
    }
    switch (Variant::Type(tag)) {
    case Variant::Type::Integer: return Variant(getInteger(p));
    case Variant::Type::Float: return Variant(getDouble(p));
    case Variant::Type::Currency: return Variant(::Currency::fromRaw(getInteger(p)));
    case Variant::Type::DateTime: return Variant(::DateTime(getDouble(p)));
    case Variant::Type::Boolean: return Variant(*p != 0);
    case Variant::Type::String: {
        const auto n = qsizetype(getCount(p));
        return Variant(QString::fromLatin1(p, n));
    }
    case Variant::Type::Bytes: {
        const auto n = qsizetype(getCount(p));
        return Variant(QByteArray(p, n));
    }
    default: return Variant();
    }
}

char *PackedRecords::room(std::size_t size)
{
    // A record is never split between blocks, so what is left of the last one is given up when too
    // small: with 65536 bytes and 65500 used, a 50-byte record starts a new block. One larger than
    // BlockSize gets a block of its own size. Earlier records stay where they are, as adding to
    // the list moves the owning pointers and not the bytes.
    if (blocks_.empty() || blocks_.back().capacity - used_ < size) {
        const std::size_t capacity = std::max(size, BlockSize);
        blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(capacity), capacity});
        used_ = 0;
    }
    char *to = blocks_.back().data.get() + used_;
    used_ += size;
    return to;
}

void PackedRecords::rollback(Mark mark)
{
    // The mark must come from this object's current contents, not from before a clear(), or the
    // resize could add blocks with no memory.
    blocks_.resize(mark.blocks);
    used_ = mark.used;
}

void PackedRecords::clear()
{
    blocks_.clear();
    used_ = 0;
}
