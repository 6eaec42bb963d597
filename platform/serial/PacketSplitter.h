#pragma once

#include <QByteArray>
#include <QList>

// Cuts the byte stream of a port into packets, as the product's packet
// component does: bytes before the start string are dropped, a packet is
// what comes between the start string and the stop string (neither is part
// of the packet). Without a stop string a packet ends after `size` bytes.
// Bytes may arrive in any pieces: a packet split across reads is joined, and
// one read may hold several packets. A start string met again before the
// stop string drops the packet cut short and begins a new one (a reading
// interrupted by the next document).
class PacketSplitter
{
public:
    PacketSplitter() = default;
    PacketSplitter(QByteArray start, QByteArray stop, int size = 0);

    QByteArray Start() const { return start_; }
    QByteArray Stop() const { return stop_; }
    int Size() const { return size_; }

    // The packets completed by these bytes, in order.
    QList<QByteArray> Feed(const QByteArray &bytes);
    // Forgets a packet begun and not finished.
    void Reset();

private:
    QByteArray start_;
    QByteArray stop_;
    int size_ = 0;
    QByteArray buffer_;
    bool inPacket_ = false;
};
