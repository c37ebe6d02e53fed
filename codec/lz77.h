// codec/lz77.h — the LZ77 codec and its container: an 8-byte little-endian
// token count, then per token a 4-byte LE signed offset, a 4-byte LE signed
// length and one literal byte.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Compresses with the longest match in a 4096-byte window (copies of 1 to 18
// bytes, the farthest-back position winning among equal lengths, the last
// input byte never copied) and returns the container bytes.
std::string lz77_compress(std::string_view bytes);

// lz77_compress with the input searched in blocks of `block` positions
// (taken between 1 and 2^30); the output does not depend on it. Lets tests cross block
// boundaries with inputs small enough for the exhaustive compressor.
std::string lz77_compress_in_blocks(std::string_view bytes, std::size_t block);

// The same token stream found by trying every window position; the reference
// the fast compressor is checked against. Quadratic-ish: for tests and benchmarks.
std::string lz77_compress_exhaustive(std::string_view bytes);

// Rebuilds the bytes from a container. Raises a VelkError ("malformed LZ77
// data: ...") when the text is shorter than its header, when its size is not
// exactly 8 + 9 * count (missing tokens and trailing bytes are both rejected),
// or when a token with a positive length has an offset outside 1 to the output
// produced so far. Tokens with a length of 0 or less copy nothing, whatever
// their offset. On error nothing is returned.
std::string lz77_decompress(std::string_view container);
