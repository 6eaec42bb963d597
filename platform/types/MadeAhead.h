#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

// Items made on a thread of their own, in order, ahead of the caller taking
// them one after the other in the same order: the making of the next items
// and the caller's use of the last ones run side by side. The items are made
// in runs of `run`, at most `depth` runs held at once (a run's room is used
// again once the caller has moved past it). `make(item, index)` fills an
// item; it runs on the other thread, so it must touch nothing the caller
// changes meanwhile, nor any window. A fault in `make` stops the making; the
// caller gets it when it asks for that item, having had every item before it.
// Where no thread can be started the items are made on the caller's thread as
// it asks for them.
template <class Item, class Make>
class MadeAhead
{
public:
    MadeAhead(std::size_t count, std::size_t run, std::size_t depth, Make make)
        : count_(count), run_(run), depth_(depth), make_(std::move(make)), slots_(std::min(depth, runs()))
    {
        if (runs() < 2)
            return; // nothing to overlap
        try {
            maker_ = std::jthread([this] { makeAll(); });
        } catch (const std::system_error &) {
        }
    }
    MadeAhead(const MadeAhead &) = delete;
    MadeAhead &operator=(const MadeAhead &) = delete;
    ~MadeAhead()
    {
        if (!maker_.joinable())
            return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        // The thread is waited for as maker_ goes, the first member to go.
    }

    // The item `index`: asked for from 0 on, one after the other.
    Item &at(std::size_t index)
    {
        const std::size_t r = index / run_;
        if (!maker_.joinable()) {
            if (r >= made_ && !fault_)
                done(r, makeRun(r));
            return item(index);
        }
        std::unique_lock lock(mutex_);
        if (r != taken_) {
            taken_ = r; // the room of the runs before it may be used again
            changed_.notify_all();
        }
        changed_.wait(lock, [&] { return made_ > r || fault_; });
        return item(index);
    }

private:
    struct Fault {
        std::exception_ptr fault;
        std::size_t index = 0;
    };
    std::size_t runs() const { return (count_ + run_ - 1) / run_; }
    // An item made, or the fault that stopped the making at or before it.
    Item &item(std::size_t index)
    {
        if (fault_ && index >= faultIndex_)
            std::rethrow_exception(fault_);
        return slot(index / run_)[index % run_];
    }
    Item *slot(std::size_t r) { return slots_[r % depth_].data(); }
    // Makes the run's items up to the first that cannot be made, in the room
    // of its slot, made when first used (by the thread that makes the items:
    // a large run's room is not filled on the caller's thread).
    Fault makeRun(std::size_t r)
    {
        std::vector<Item> &room = slots_[r % depth_];
        if (room.empty())
            room.resize(std::min(run_, count_ - r * run_));
        Item *items = room.data();
        const std::size_t begin = r * run_, end = std::min(count_, begin + run_);
        for (std::size_t i = begin; i < end; ++i) {
            try {
                make_(items[i - begin], i);
            } catch (...) {
                return {std::current_exception(), i};
            }
        }
        return {};
    }
    // A run made (under the lock when the other thread makes them).
    void done(std::size_t r, Fault fault)
    {
        made_ = r + 1;
        if (fault.fault) {
            fault_ = std::move(fault.fault);
            faultIndex_ = fault.index;
        }
    }
    // The other thread: each run once the caller is past the one whose room
    // it takes, until a fault or the end.
    void makeAll()
    {
        for (std::size_t r = 0; r < runs(); ++r) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || r < taken_ + depth_; });
                if (stop_)
                    return;
            }
            Fault fault = makeRun(r);
            const bool stops = bool(fault.fault);
            {
                std::lock_guard lock(mutex_);
                done(r, std::move(fault));
            }
            changed_.notify_all();
            if (stops)
                return;
        }
    }

    const std::size_t count_, run_, depth_;
    Make make_;
    std::vector<std::vector<Item>> slots_; // one run's room each
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    std::size_t made_ = 0;  // runs made
    std::size_t taken_ = 0; // the run the caller takes items from
    std::exception_ptr fault_;
    std::size_t faultIndex_ = 0; // the item that could not be made
    std::jthread maker_;         // last: it goes first, and waits for its thread
};
