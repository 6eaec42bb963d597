/*
 * Checks how ForEachPiece splits a count into consecutive half-open ranges and hands each to a
 * callback, how it passes on exceptions, and how PieceCount limits the number of pieces. The
 * callbacks may run at the same time, so they share only atomics or slots of their own.
 */
#include "platform/types/Pieces.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <utility>

TEST(Pieces, CoverTheItemsInOrderOnce)
{
    const struct {
        std::size_t count, pieces;
    } cases[] = {{0, 3}, {1, 1}, {5, 8}, {10, 3}, {150000, 8}, {8191, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items in " << c.pieces);
        // Each piece writes just the slot of its own index, so no lock is needed. With 5 items in
        // 8 pieces, some ranges are empty but must still start where the previous one ended.
        std::vector<std::pair<std::size_t, std::size_t>> ranges(c.pieces);
        std::vector<std::atomic<int>> seen(c.count);
        ForEachPiece(c.count, c.pieces, [&](std::size_t piece, std::size_t begin, std::size_t end) {
            ranges[piece] = {begin, end};
            for (std::size_t i = begin; i < end; ++i)
                ++seen[i];
        });
        std::size_t next = 0;
        for (const auto &[begin, end] : ranges) {
            EXPECT_EQ(begin, next);
            EXPECT_LE(begin, end);
            next = end;
        }
        EXPECT_EQ(next, c.count);
        for (std::size_t i = 0; i < c.count; ++i)
            ASSERT_EQ(seen[i], 1) << i;
    }
}

// What a piece throws ends that piece alone; the first piece's fault is the
// one the caller gets, once all are done.
TEST(Pieces, TheFirstPieceThatThrowsIsTheError)
{
    std::atomic<int> done{0};
    try {
        ForEachPiece(80, 8, [&](std::size_t piece, std::size_t, std::size_t) {
            if (piece == 5 || piece == 2)
                throw std::runtime_error("piece " + std::to_string(piece));
            ++done;
        });
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "piece 2");
    }
    // Two of the eight pieces throw before counting, leaving six.
    EXPECT_EQ(done, 6);
}

TEST(Pieces, ASmallRunIsOnePiece)
{
    EXPECT_EQ(PieceCount(0, 2048), 1u);
    // 4095 is one short of two full pieces of 2048, so it stays whole.
    EXPECT_EQ(PieceCount(4095, 2048), 1u);
    EXPECT_GE(PieceCount(1'000'000, 2048), 1u);
    EXPECT_LE(PieceCount(1'000'000, 2048), MaxPieces);
    EXPECT_LE(PieceCount(3 * 2048, 2048), 3u);
}
