#pragma once

#include "payments/returns/ReturnContext.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The numbers a reading names, looked up while the reading goes on: the
// reading hands each number as it finds it (add, in the details' order),
// and every `piece` numbers are looked up together (ReturnLookups::find) on
// a thread of their own, one piece after the other, while the reading reads
// on, checks the file and makes its rows; at(k) gives the answer for the
// k-th number, waiting for its piece. A piece whose look-up failed is the
// error of at() for each of its numbers and every later one (no later piece
// is looked up), so a row waiting for it fails as the whole reading did when
// the numbers were looked up after the file was read. With `piece` 0, or
// where no thread can be started, all the numbers are looked up at once on
// the caller's thread at waitAll() (or the first at()).
//
// The look-ups may use the reading's database on their thread, so a reading
// that looks ahead uses the database for nothing else until waitAll() has
// returned. Held: the numbers of the pieces not yet looked up, and every
// answer (56 bytes a number).
class LookupsAhead
{
public:
    LookupsAhead(ReturnLookups &lookups, std::size_t piece);
    ~LookupsAhead(); // waits for a piece being looked up; the rest are not
    LookupsAhead(const LookupsAhead &) = delete;
    LookupsAhead &operator=(const LookupsAhead &) = delete;

    // On the reading's thread, before close().
    void add(ReturnKey key);
    // No more numbers: the last piece is sent.
    void close();
    std::size_t size() const { return count_; }

    // After close(), from any thread: the answer for the k-th number added.
    const std::optional<ReturnMatch> &at(std::size_t k);
    // Every answer, or the error of the first piece that failed.
    void waitAll();
    // Whether the pieces are looked up on a thread of their own.
    bool ahead() const { return thread_.joinable(); }

private:
    struct Piece {
        std::vector<ReturnKey> keys;
        std::vector<std::optional<ReturnMatch>> answers;
    };
    void send();
    void lookUp();
    // Looks a piece up (the index-th); false when it failed.
    bool answer(Piece &piece, std::size_t index);
    void rethrowIfFailed(std::size_t piece) const;

    ReturnLookups &lookups_;
    const std::size_t piece_; // 0: one piece, looked up on the caller's thread
    std::size_t count_ = 0;
    std::vector<std::unique_ptr<Piece>> pieces_; // grows only before close()
    std::unique_ptr<Piece> filling_ = std::make_unique<Piece>();
    bool closed_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t sent_ = 0;           // pieces handed to the thread (under mutex_)
    std::atomic<std::size_t> done_{0}; // pieces looked up (or failed), from the first
    std::exception_ptr fault_;       // of the piece failedFrom_, set before it
    std::atomic<std::size_t> failedFrom_{std::numeric_limits<std::size_t>::max()};
    std::once_flag once_; // the one piece looked up on the caller's thread
    bool stop_ = false;
    std::thread thread_; // last: it stops before the rest goes
};
