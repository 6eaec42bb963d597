/*
 * Checks how ForEachChunk cuts a count of items into adjoining ranges, what the caller gets when
 * chunks throw, and how ChunkCount bounds the number of chunks. The callbacks record through
 * atomics or through one slot per chunk, so the checks hold even if chunks run at the same time.
 */
#include "platform/types/Chunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <utility>

TEST(Chunks, CoverTheItemsInOrderOnce)
{
    const struct {
        std::size_t count, chunks;
    } cases[] = {{0, 3}, {1, 1}, {5, 8}, {10, 3}, {150000, 8}, {8191, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items in " << c.chunks);
        std::vector<std::pair<std::size_t, std::size_t>> ranges(c.chunks);
        std::vector<std::atomic<int>> seen(c.count);
        ForEachChunk(c.count, c.chunks, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
            ranges[chunk] = {begin, end};
            for (std::size_t i = begin; i < end; ++i)
                ++seen[i];
        });
        // In chunk order, each range must begin where the one before it ended. With 5 items in 8
        // chunks some ranges have to be empty, which the check on begin and end allows.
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

// What a chunk throws ends that chunk alone; the first chunk's fault is the
// one the caller gets, once all are done.
TEST(Chunks, TheFirstChunkThatThrowsIsTheError)
{
    std::atomic<int> done{0};
    try {
        ForEachChunk(80, 8, [&](std::size_t chunk, std::size_t, std::size_t) {
            if (chunk == 5 || chunk == 2)
                throw std::runtime_error("chunk " + std::to_string(chunk));
            ++done;
        });
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "chunk 2");
    }
    // Eight chunks less the two that throw: chunks after a failed one still run.
    EXPECT_EQ(done, 6);
}

TEST(Chunks, ASmallRunIsOneChunk)
{
    EXPECT_EQ(ChunkCount(0, 2048), 1u);
    EXPECT_EQ(ChunkCount(4095, 2048), 1u);
    EXPECT_GE(ChunkCount(1'000'000, 2048), 1u);
    EXPECT_LE(ChunkCount(1'000'000, 2048), MaxChunks);
    EXPECT_LE(ChunkCount(3 * 2048, 2048), 3u);
}
