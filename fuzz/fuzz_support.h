// fuzz/fuzz_support.h — what every fuzz target shares: the orderly errors, the
// property checks, the limits of one run, and comparing Values as data.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/run_limits.h"
#include "base/sanitizers.h"

// The largest buffer a target's code may ask for: well under libFuzzer's
// -malloc_limit_mb, so a huge request ends in the orderly "out of memory".
constexpr std::size_t kFuzzLargestAllocation = std::size_t(16) << 20;

inline std::string_view input_text(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Runs `work`; true when it finished, false when it ended in one of the errors
// that end a run of the interpreter in order (app/main.cpp catches the same).
template <typename Work>
bool orderly(Work&& work) {
    try {
        work();
        return true;
    } catch (const VelkError&) {
    } catch (const ParseError&) {
    } catch (const std::bad_alloc&) {
    } catch (const std::exception&) {
    }
    return false;
}

// Shows a text in a failure report: printable bytes as they are, others as \xHH.
inline std::string shown(std::string_view text, std::size_t limit = 400) {
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        }
    }
    if (text.size() > limit) out += "...(" + std::to_string(text.size()) + " bytes)";
    return out;
}

// A failed property: reported on standard error, then abort(), which libFuzzer
// and the replay driver both count as a finding.
[[noreturn]] inline void check_failed(const char* file, int line, const char* condition, const std::string& detail) {
    std::fprintf(stderr, "\n== fuzz check failed at %s:%d: %s\n%s\n", file, line, condition, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(condition, detail)                                               \
    do {                                                                            \
        if (!(condition)) check_failed(__FILE__, __LINE__, #condition, (detail));   \
    } while (0)
