/*
 * Turns chunks of serial bytes into whole packets. Feed appends each chunk to a buffer, then
 * alternates between seeking a start string and seeking the packet's end until the buffer yields
 * no more. Buffer and state outlive the call, so an unfinished packet waits for the next chunk.
 */
#include "platform/serial/PacketSplitter.h"

#include <utility>

PacketSplitter::PacketSplitter(QByteArray start, QByteArray stop, int size)
    : start_(std::move(start)), stop_(std::move(stop)), size_(size)
{
}

void PacketSplitter::Reset()
{
    buffer_.clear();
    inPacket_ = false;
}

QList<QByteArray> PacketSplitter::Feed(const QByteArray &bytes)
{
    QList<QByteArray> packets;
    buffer_ += bytes;
    for (;;) {
        if (!inPacket_) {
            if (start_.isEmpty()) {
                inPacket_ = true;
            } else {
                const qsizetype at = buffer_.indexOf(start_);
                if (at < 0) {
                    // Keep a tail that may be the beginning of the start string.
                    buffer_ = buffer_.right(qMin<qsizetype>(buffer_.size(), start_.size() - 1));
                    return packets;
                }
                buffer_.remove(0, at + start_.size());
                inPacket_ = true;
            }
        }
        // While end is -1 the packet is incomplete. A stop string takes precedence over the size.
        qsizetype end = -1;
        qsizetype skip = 0;
        if (!stop_.isEmpty()) {
            end = buffer_.indexOf(stop_);
            skip = stop_.size();
        } else if (size_ > 0 && buffer_.size() >= size_) {
            end = size_;
        }
        if (!start_.isEmpty()) {
            // With start "<" and stop ">", the packet bytes "12<34>" give only "34".
            const qsizetype again = buffer_.indexOf(start_);
            if (again >= 0 && (end < 0 || again < end)) {
                buffer_.remove(0, again + start_.size());
                continue;
            }
        }
        if (end < 0) {
            if (stop_.isEmpty() && size_ <= 0 && !buffer_.isEmpty()) {
                // Neither a stop string nor a size: each read is a packet.
                packets << buffer_;
                buffer_.clear();
                // With a start string set, the next read must bring a new one.
                inPacket_ = start_.isEmpty();
            }
            return packets;
        }
        packets << buffer_.left(end);
        buffer_.remove(0, end + skip);
        inPacket_ = false;
    }
}
