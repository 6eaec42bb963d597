#include "platform/types/MadeAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>

namespace {

template <class Item>
using Made = MadeAhead<Item, std::function<void(Item &, std::size_t, std::size_t)>>;

// Every item comes, in order, as made, once, whatever the runs, how many are
// held and how many threads make them; each run on one thread, named within
// the threads asked for.
TEST(MadeAhead, ItemsComeInOrderAsMade)
{
    const struct {
        std::size_t count, run, depth, makers;
    } cases[] = {{0, 4, 2, 1},   {1, 4, 2, 3},     {4, 4, 2, 2},      {10, 4, 2, 1},
                 {10, 3, 1, 3},  {1000, 7, 3, 1},  {1000, 7, 3, 3},   {50000, 64, 4, 1},
                 {50000, 64, 6, 3}, {50000, 1, 6, 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items, runs of " << c.run << ", " << c.depth << " held, "
                                        << c.makers << " threads");
        std::atomic<std::size_t> made = 0, badMaker = 0;
        Made<std::size_t> items(c.count, c.run, c.depth, c.makers, [&](std::size_t &item, std::size_t i, std::size_t m) {
            item = i * 3 + 1;
            ++made;
            badMaker += m >= c.makers;
        });
        for (std::size_t i = 0; i < c.count; ++i)
            ASSERT_EQ(items.at(i), i * 3 + 1);
        EXPECT_EQ(made, c.count);
        EXPECT_EQ(badMaker, 0u);
    }
}

// With several threads, runs are made at once: the first run's making waits
// for the second's to start, which only another thread can do.
TEST(MadeAhead, SeveralThreadsMakeRunsAtOnce)
{
    std::mutex mutex;
    std::condition_variable started;
    bool secondStarted = false, waitedInVain = false;
    Made<int> items(40, 10, 4, 2, [&](int &item, std::size_t i, std::size_t) {
        std::unique_lock lock(mutex);
        if (i == 10) {
            secondStarted = true;
            started.notify_all();
        } else if (i == 0 && !started.wait_for(lock, std::chrono::seconds(20), [&] { return secondStarted; })) {
            waitedInVain = true;
        }
        item = int(i);
    });
    for (std::size_t i = 0; i < 40; ++i)
        ASSERT_EQ(items.at(i), int(i));
    EXPECT_FALSE(waitedInVain);
}

// An item that cannot be made is the error when it is asked for, after every
// item before it, those of its own run included; so is every item after it.
// A later run's fault, met first on another thread, does not come earlier.
TEST(MadeAhead, AFaultComesAtItsItemAfterTheItemsBeforeIt)
{
    for (std::size_t depth : {1, 3}) {
        for (std::size_t makers : {1, 3}) {
            SCOPED_TRACE(testing::Message() << depth << " held, " << makers << " threads");
            Made<int> items(100, 8, depth, makers, [](int &item, std::size_t i, std::size_t) {
                if (i == 37 || i == 45)
                    throw std::runtime_error("item " + std::to_string(i));
                item = int(i);
            });
            for (std::size_t i = 0; i < 37; ++i)
                ASSERT_EQ(items.at(i), int(i));
            for (std::size_t i : {37, 38, 45, 60}) {
                try {
                    items.at(i);
                    FAIL() << "no error at " << i;
                } catch (const std::runtime_error &e) {
                    EXPECT_STREQ(e.what(), "item 37");
                }
            }
        }
    }
}

// A caller that stops early ends the making: no more is made than the runs it
// reached and those held ahead of it, and nothing waits on it.
TEST(MadeAhead, ACallerThatStopsEarlyEndsTheMaking)
{
    for (std::size_t makers : {1, 2}) {
        SCOPED_TRACE(makers);
        std::atomic<std::size_t> made = 0;
        {
            Made<int> items(1000000, 16, 2, makers, [&](int &item, std::size_t i, std::size_t) {
                item = int(i);
                ++made;
            });
            for (std::size_t i = 0; i < 40; ++i)
                ASSERT_EQ(items.at(i), int(i));
        }
        EXPECT_LE(made, std::size_t(16 * (2 + 2)));
        EXPECT_GE(made, std::size_t(48));
    }
}

} // namespace
