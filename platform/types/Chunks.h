#pragma once

#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

// Work over a long run of independent items (the details of a large bank file)
// cut into contiguous chunks done at once, one per core. A chunk is the items
// [begin, end); chunks are numbered in the items' order, so whatever a chunk
// gathers can be put together in that order afterwards.

// How many chunks `count` items are cut into: one for each core the machine
// offers (at most MaxChunks), none smaller than `smallest`; one for a count
// that small (the work is then done on the caller's thread alone).
std::size_t ChunkCount(std::size_t count, std::size_t smallest);

inline constexpr std::size_t MaxChunks = 8;

// Calls `work(chunk, begin, end)` for each of `chunks` contiguous chunks of
// [0, count), the first on the calling thread and each other on a thread of
// its own, and returns when all are done. An exception that leaves a chunk
// ends that chunk only; once every chunk is done, that of the first chunk
// (in the items' order) that threw is rethrown. Where no thread can be
// started the chunks are done one after the other. `work` must not touch
// anything another chunk changes, nor any window.
template <class Work>
void ForEachChunk(std::size_t count, std::size_t chunks, Work &&work)
{
    if (chunks == 0)
        return;
    std::vector<std::exception_ptr> faults(chunks);
    const auto run = [&](std::size_t chunk) {
        try {
            work(chunk, count * chunk / chunks, count * (chunk + 1) / chunks);
        } catch (...) {
            faults[chunk] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(chunks - 1);
    std::size_t started = 1;
    for (; started < chunks; ++started) {
        try {
            threads.emplace_back(run, started);
        } catch (const std::system_error &) {
            break; // no thread to be had: the caller does the rest
        }
    }
    run(0);
    for (std::thread &t : threads)
        t.join();
    for (std::size_t chunk = started; chunk < chunks; ++chunk)
        run(chunk);
    for (const std::exception_ptr &fault : faults)
        if (fault)
            std::rethrow_exception(fault);
}
