/*
 * Queues keys in pieces and answers them on one worker thread, or in a single batch on a caller's
 * thread when there is no worker. The adding thread fills a piece without locking and hands it
 * over under the mutex; the worker takes pieces in order and publishes progress through two
 * atomics, which readers check before touching a piece. Keys must all be added before close(), and
 * answers read after it.
 */
#include "payments/returns/LookupsAhead.h"

#include <limits>
#include <stdexcept>
#include <system_error>

namespace {
constexpr std::size_t NoFault = std::numeric_limits<std::size_t>::max();
}

LookupsAhead::LookupsAhead(ReturnLookups &lookups, std::size_t piece) : lookups_(lookups), piece_(piece)
{
    if (piece_ == 0)
        return;
    try {
        thread_ = std::thread([this] { lookUp(); });
    } catch (const std::system_error &) {
        // Looked up at once on the caller's thread.
    }
}

LookupsAhead::~LookupsAhead()
{
    if (!thread_.joinable())
        return;
    {
        // Set under the mutex so the worker cannot miss the wake-up between testing stop_ and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void LookupsAhead::add(ReturnKey key)
{
    filling_->keys.push_back(std::move(key));
    ++count_;
    if (ahead() && filling_->keys.size() == piece_)
        send();
}

void LookupsAhead::send()
{
    // Empty at close() when the count is an exact multiple of piece_.
    if (filling_->keys.empty())
        return;
    auto next = std::make_unique<Piece>();
    {
        std::lock_guard lock(mutex_);
        pieces_.push_back(std::move(filling_));
        ++sent_;
    }
    filling_ = std::move(next);
    changed_.notify_all();
}

void LookupsAhead::close()
{
    if (closed_)
        return;
    closed_ = true;
    if (ahead()) {
        send();
    } else if (!filling_->keys.empty()) {
        std::lock_guard lock(mutex_);
        pieces_.push_back(std::move(filling_));
    }
}

bool LookupsAhead::answer(Piece &piece, std::size_t index)
{
    std::exception_ptr fault;
    try {
        piece.answers = lookups_.find(piece.keys);
        if (piece.answers.size() != piece.keys.size())
            throw std::logic_error("a look-up gave another number of answers than of numbers");
        // Swapping with an empty vector releases the keys' memory; clear() would keep the
        // capacity.
        std::vector<ReturnKey>().swap(piece.keys);
    } catch (...) {
        fault = std::current_exception();
    }
    {
        std::lock_guard lock(mutex_);
        if (fault) {
            // Stored before failedFrom_, so a reader that sees the index also sees the exception.
            fault_ = fault;
            failedFrom_.store(index, std::memory_order_release);
        } else {
            done_.store(index + 1, std::memory_order_release);
        }
    }
    changed_.notify_all();
    return !fault;
}

void LookupsAhead::lookUp()
{
    for (std::size_t next = 0;; ++next) {
        Piece *piece = nullptr;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || next < sent_; });
            if (stop_)
                return;
            // Fetched under the mutex because add() may reallocate pieces_; the Piece itself stays
            // put on the heap.
            piece = pieces_[next].get();
        }
        if (!answer(*piece, next))
            return;
    }
}

void LookupsAhead::rethrowIfFailed(std::size_t piece) const
{
    if (piece >= failedFrom_.load(std::memory_order_acquire))
        std::rethrow_exception(fault_);
}

const std::optional<ReturnMatch> &LookupsAhead::at(std::size_t k)
{
    // With piece_ 16384, k = 40000 falls in piece 2, at index 7232.
    const std::size_t p = ahead() ? k / piece_ : 0;
    if (done_.load(std::memory_order_acquire) <= p) {
        if (ahead()) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] {
                return done_.load(std::memory_order_acquire) > p || failedFrom_.load(std::memory_order_acquire) <= p;
            });
        } else {
            waitAll();
        }
    }
    rethrowIfFailed(p);
    const Piece &piece = *pieces_[p];
    return piece.answers[ahead() ? k % piece_ : k];
}

void LookupsAhead::waitAll()
{
    if (!closed_)
        throw std::logic_error("the look-ups were waited for before their last number");
    if (ahead()) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
            return done_.load(std::memory_order_acquire) == pieces_.size() ||
                   failedFrom_.load(std::memory_order_acquire) != NoFault;
        });
    } else if (!pieces_.empty()) {
        // answer() keeps the exception instead of throwing, so a failed look-up is not retried:
        // every later caller gets the same error.
        std::call_once(once_, [this] { answer(*pieces_.front(), 0); });
    }
    if (failedFrom_.load(std::memory_order_acquire) != NoFault)
        std::rethrow_exception(fault_);
}
