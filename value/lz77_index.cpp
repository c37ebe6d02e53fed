// value/lz77_index.cpp — building the grouped position lists by counting sort
// and walking a group's cursor to the start of the search window.
#include "value/lz77_index.h"

#include <algorithm>

// Builds the lists by counting sort: first a count per group, then a running sum that gives each
// group's first slot, then a pass that places every position.
void build_prefix_index(PrefixIndex& index, const unsigned char* data, std::size_t n,
                        std::size_t base, std::size_t end, unsigned width, unsigned bits) {
    index.width = width;
    index.bits = bits;
    index.base = base;
    const std::size_t groups = std::size_t(1) << bits;
    // Positions whose prefix would run past the input are left out. For example, with n = 10 and
    // width = 3 the last position indexed is 7. An input shorter than the prefix makes stop equal
    // base, so nothing is indexed.
    const std::size_t stop = n >= width ? std::min(end, n - width + 1) : base;
    const std::size_t count = stop > base ? stop - base : 0;

    index.start.assign(groups + 1, 0);
    // Counts go into start[g + 1], so that the running sum below leaves start[g] as the first slot
    // of group g.
    for (std::size_t s = base; s < stop; ++s) ++index.start[prefix_group(index, data + s) + 1];
    for (std::size_t g = 0; g < groups; ++g) index.start[g + 1] += index.start[g];
    index.cursor.assign(index.start.begin(), index.start.end() - 1);

    // Fill using the cursors as write heads, then rewind them.
    index.positions.resize(count);
    // Positions are placed in increasing order of s, so each group's list is ascending, which lets
    // the window search stop at the first position not below pos.
    for (std::size_t s = base; s < stop; ++s)
        index.positions[index.cursor[prefix_group(index, data + s)]++] =
            static_cast<std::uint32_t>(s - base);
    // Rewinds every cursor to its group's first slot for the window search.
    std::copy(index.start.begin(), index.start.end() - 1, index.cursor.begin());
}

SlotRange window_slots(PrefixIndex& index, const unsigned char* data, std::size_t pos,
                       std::size_t low) {
    const std::uint32_t group = prefix_group(index, data + pos);
    const std::uint32_t last = index.start[group + 1];
    const std::size_t low_rel = low > index.base ? low - index.base : 0;
    std::uint32_t first = index.cursor[group];
    while (first < last && index.positions[first] < low_rel) ++first;
    index.cursor[group] = first;
    return {first, last};
}
