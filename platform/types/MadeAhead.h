#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// Items made on threads of their own, ahead of the caller taking them one
// after the other in order: the making of the next items and the caller's
// use of the last ones run side by side. The items are made in runs of
// `run`, each run by one of `makers` threads (the next run to make goes to
// the first thread free), at most `depth` runs held at once (a run's room is
// used again once the caller has moved past it). `make(item, index, maker)`
// fills an item on thread `maker` (from 0: what a thread alone uses can be
// kept by that number); it runs on the other threads, several at once, so it
// must touch nothing the caller changes meanwhile, nor any window, nor
// anything another item's making writes. A fault in `make` stops the making
// of the runs after it; the caller gets it when it asks for that item,
// having had every item before it. Where no thread can be started the items
// are made on the caller's thread (as maker 0) as it asks for them.
template <class Item, class Make>
class MadeAhead
{
public:
    MadeAhead(std::size_t count, std::size_t run, std::size_t depth, std::size_t makers, Make make)
        : count_(count), run_(run), depth_(depth), make_(std::move(make)), slots_(std::min(depth, runs())),
          madeIn_(slots_.size(), None)
    {
        if (runs() < 2)
            return; // nothing to overlap
        makers = std::min({makers, depth, runs()});
        try {
            makers_.reserve(makers);
            for (std::size_t m = 0; m < makers; ++m)
                makers_.emplace_back([this, m] { makeRuns(m); });
        } catch (const std::system_error &) {
            // Those started make every run between them.
        }
    }
    MadeAhead(const MadeAhead &) = delete;
    MadeAhead &operator=(const MadeAhead &) = delete;
    ~MadeAhead()
    {
        if (makers_.empty())
            return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        // The threads are waited for as makers_ goes, the first member to go.
    }

    // The item `index`: asked for from 0 on, one after the other. Within a run
    // seen made no lock is taken.
    Item &at(std::size_t index)
    {
        const std::size_t r = index / run_;
        if (r == seen_)
            return item(index);
        if (makers_.empty()) {
            if (!fault_)
                setFault(makeRun(r, 0));
            see(r);
        } else {
            std::unique_lock lock(mutex_);
            taken_ = r; // the room of the runs before it may be used again
            changed_.notify_all();
            changed_.wait(lock, [&] { return madeIn_[r % depth_] == r || (fault_ && faultIndex_ < r * run_); });
            see(r);
        }
        return item(index);
    }

private:
    static constexpr std::size_t None = std::numeric_limits<std::size_t>::max();
    struct Fault {
        std::exception_ptr fault;
        std::size_t index = 0;
    };
    std::size_t runs() const { return (count_ + run_ - 1) / run_; }
    // The run made, as the caller sees it from now on (under the lock when
    // threads make the items).
    void see(std::size_t r)
    {
        seen_ = r;
        seenFault_ = fault_;
        seenFaultIndex_ = faultIndex_;
    }
    // An item made, or the fault that stopped the making at or before it, as
    // the caller last saw them.
    Item &item(std::size_t index)
    {
        if (seenFault_ && index >= seenFaultIndex_)
            std::rethrow_exception(seenFault_);
        return slots_[(index / run_) % depth_][index % run_];
    }
    // Makes the run's items up to the first that cannot be made, in the room
    // of its slot, made when first used (by the thread that makes the items:
    // a large run's room is not filled on the caller's thread).
    Fault makeRun(std::size_t r, std::size_t maker)
    {
        std::vector<Item> &room = slots_[r % depth_];
        if (room.empty())
            room.resize(std::min(run_, count_ - r * run_));
        Item *items = room.data();
        const std::size_t begin = r * run_, end = std::min(count_, begin + run_);
        for (std::size_t i = begin; i < end; ++i) {
            try {
                make_(items[i - begin], i, maker);
            } catch (...) {
                return {std::current_exception(), i};
            }
        }
        return {};
    }
    // The earliest fault is the one the caller gets (under the lock when
    // threads make the items).
    void setFault(const Fault &fault)
    {
        if (fault.fault && (!fault_ || fault.index < faultIndex_)) {
            fault_ = fault.fault;
            faultIndex_ = fault.index;
        }
    }
    // A thread: the next run not yet taken, once the caller is past the one
    // whose room it takes, until the end, a fault before it or the caller
    // gone.
    void makeRuns(std::size_t maker)
    {
        for (;;) {
            std::size_t r;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || next_ >= runs() || next_ < taken_ + depth_; });
                if (stop_ || next_ >= runs() || (fault_ && faultIndex_ < next_ * run_))
                    return;
                r = next_++;
            }
            const Fault fault = makeRun(r, maker);
            {
                std::lock_guard lock(mutex_);
                madeIn_[r % depth_] = r;
                setFault(fault);
            }
            changed_.notify_all();
        }
    }

    const std::size_t count_, run_, depth_;
    Make make_;
    std::vector<std::vector<Item>> slots_; // one run's room each
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    std::vector<std::size_t> madeIn_; // by slot: the run made in it (None: none yet)
    std::size_t next_ = 0;            // the next run a thread takes
    std::size_t taken_ = 0;           // the run the caller takes items from
    std::exception_ptr fault_;
    std::size_t faultIndex_ = 0; // the item that could not be made
    // The caller's own: the run it last saw made, and the fault as it was then.
    std::size_t seen_ = None;
    std::exception_ptr seenFault_;
    std::size_t seenFaultIndex_ = 0;
    std::vector<std::jthread> makers_; // last: they go first, and wait for their threads
};
