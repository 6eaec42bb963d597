#include "platform/types/MadeAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace {

// Every item comes, in order, as made, whatever the runs and how many are held.
TEST(MadeAhead, ItemsComeInOrderAsMade)
{
    const struct {
        std::size_t count, run, depth;
    } cases[] = {{0, 4, 2}, {1, 4, 2}, {4, 4, 2}, {10, 4, 2}, {10, 3, 1}, {1000, 7, 3}, {50000, 64, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items, runs of " << c.run << ", " << c.depth << " held");
        std::atomic<std::size_t> made = 0;
        MadeAhead<std::size_t, std::function<void(std::size_t &, std::size_t)>> items(
            c.count, c.run, c.depth, [&](std::size_t &item, std::size_t i) {
                item = i * 3 + 1;
                ++made;
            });
        for (std::size_t i = 0; i < c.count; ++i)
            ASSERT_EQ(items.at(i), i * 3 + 1);
        EXPECT_EQ(made, c.count);
    }
}

// An item that cannot be made is the error when it is asked for, after every
// item before it, those of its own run included; so is every item after it.
TEST(MadeAhead, AFaultComesAtItsItemAfterTheItemsBeforeIt)
{
    for (std::size_t depth : {1, 3}) {
        SCOPED_TRACE(depth);
        MadeAhead<int, std::function<void(int &, std::size_t)>> items(100, 8, depth, [](int &item, std::size_t i) {
            if (i == 37)
                throw std::runtime_error("item 37");
            item = int(i);
        });
        for (std::size_t i = 0; i < 37; ++i)
            ASSERT_EQ(items.at(i), int(i));
        for (std::size_t i : {37, 38, 60}) {
            try {
                items.at(i);
                FAIL() << "no error at " << i;
            } catch (const std::runtime_error &e) {
                EXPECT_STREQ(e.what(), "item 37");
            }
        }
    }
}

// A caller that stops early ends the making: no more is made than the runs it
// reached and those held ahead of it, and nothing waits on it.
TEST(MadeAhead, ACallerThatStopsEarlyEndsTheMaking)
{
    std::atomic<std::size_t> made = 0;
    {
        MadeAhead<int, std::function<void(int &, std::size_t)>> items(1000000, 16, 2,
                                                                      [&](int &item, std::size_t i) {
                                                                          item = int(i);
                                                                          ++made;
                                                                      });
        for (std::size_t i = 0; i < 40; ++i)
            ASSERT_EQ(items.at(i), int(i));
    }
    EXPECT_LE(made, std::size_t(16 * (2 + 2)));
    EXPECT_GE(made, std::size_t(48));
}

} // namespace
