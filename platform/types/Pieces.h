#pragma once

#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

// Work over a long run of independent items (the details of a large bank file)
// cut into contiguous pieces done at once, one per core. A piece is the items
// [begin, end); pieces are numbered in the items' order, so whatever a piece
// gathers can be put together in that order afterwards.

// How many pieces `count` items are cut into: one for each core the machine
// offers (at most MaxPieces), none smaller than `smallest`; one for a count
// that small (the work is then done on the caller's thread alone).
std::size_t PieceCount(std::size_t count, std::size_t smallest);

inline constexpr std::size_t MaxPieces = 8;

// Calls `work(piece, begin, end)` for each of `pieces` contiguous pieces of
// [0, count), the first on the calling thread and each other on a thread of
// its own, and returns when all are done. An exception that leaves a piece
// ends that piece only; once every piece is done, that of the first piece
// (in the items' order) that threw is rethrown. Where no thread can be
// started the pieces are done one after the other. `work` must not touch
// anything another piece changes, nor any window.
template <class Work>
void ForEachPiece(std::size_t count, std::size_t pieces, Work &&work)
{
    if (pieces == 0)
        return;
    std::vector<std::exception_ptr> faults(pieces);
    const auto run = [&](std::size_t piece) {
        try {
            work(piece, count * piece / pieces, count * (piece + 1) / pieces);
        } catch (...) {
            faults[piece] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(pieces - 1);
    std::size_t started = 1;
    for (; started < pieces; ++started) {
        try {
            threads.emplace_back(run, started);
        } catch (const std::system_error &) {
            break; // no thread to be had: the caller does the rest
        }
    }
    run(0);
    for (std::thread &t : threads)
        t.join();
    for (std::size_t piece = started; piece < pieces; ++piece)
        run(piece);
    for (const std::exception_ptr &fault : faults)
        if (fault)
            std::rethrow_exception(fault);
}
