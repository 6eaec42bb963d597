/*
 * Takes the least of core count, MaxChunks and count / smallest, but at least one.
 */
#include "platform/types/Chunks.h"

#include <algorithm>

std::size_t ChunkCount(std::size_t count, std::size_t smallest)
{
    // hardware_concurrency() may return 0 when the count is unknown.
    const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    const std::size_t bySize = smallest ? count / smallest : count;
    return std::max<std::size_t>(1, std::min({cores, MaxChunks, bySize}));
}
