// bench/core_bench.cpp — throughput of the splitter on a generated program of
// about 1 MB, and of the value conversions.
#include <benchmark/benchmark.h>

#include <string>

#include "syntax/splitter.h"
#include "value/convert.h"

namespace {

// The five snippets are appended in turn until the text reaches the size. The check comes before
// each append, so the text overshoots by less than one snippet. The snippets mix nested
// parentheses, strings that hold brackets and braces, and blocks.
std::string generated_program(std::size_t bytes) {
    const char* lines[] = {
        "x = ((a + b) * 2)\n",
        "$print$((\"value: \" + $str$(x)) \"nah\")\n",
        "compare (x > 10) {\n    list out\n    add out x\n    y = \"text with (parens) and {braces}\"\n}\n",
        "f = { end (arg0 * $f$((arg0 - 1))) }\n",
        "until (i < 100) {\n\ti += 1\n}\n",
    };
    std::string text;
    for (std::size_t i = 0; text.size() < bytes; ++i) text += lines[i % 5];
    return text;
}

// The memo is cleared inside the timed loop, so its clearing cost is included in each iteration.
// Without the clear, every iteration after the first would skip the actual splitting.
void BM_SplitSource(benchmark::State& state) {
    std::string program = generated_program(1 << 20);
    for (auto _ : state) {
        clear_split_memo();  // measure splitting, not the memo
        benchmark::DoNotOptimize(split_source(program));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * program.size()));
}
BENCHMARK(BM_SplitSource)->Unit(benchmark::kMillisecond);

// Nothing clears the memo here, so after the first iteration each call splits the same short body
// again, which shows the cost of the memoised path.
void BM_SplitSourceMemoised(benchmark::State& state) {
    std::string body = "x = ((a + b) * 2)\ny += 1\n$print$(x)\n";
    for (auto _ : state) benchmark::DoNotOptimize(split_source(body));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_SplitSourceMemoised);

void BM_IntegerToText(benchmark::State& state) {
    // The value lies outside the 32-bit range, so the conversion handles a sign and thirteen
    // digits.
    Value v = make_integer(-1234567890123LL);
    for (auto _ : state) benchmark::DoNotOptimize(convert_value(v, Tag::String));
}
BENCHMARK(BM_IntegerToText);

void BM_FloatToText(benchmark::State& state) {
    // One third has no finite binary form, so the text conversion must round its long double
    // digits.
    Value v = make_float(1.0L / 3.0L);
    for (auto _ : state) benchmark::DoNotOptimize(convert_value(v, Tag::String));
}
BENCHMARK(BM_FloatToText);

void BM_TextToInteger(benchmark::State& state) {
    // The input combines leading white space, a sign, the lowest 32-bit value and trailing letters
    // in one conversion.
    Value v = make_string("  -2147483648xyz");
    for (auto _ : state) benchmark::DoNotOptimize(convert_value(v, Tag::Integer));
}
BENCHMARK(BM_TextToInteger);

void BM_TextToFloat(benchmark::State& state) {
    Value v = make_string("1.5e3");
    for (auto _ : state) benchmark::DoNotOptimize(convert_value(v, Tag::Float));
}
BENCHMARK(BM_TextToFloat);

void BM_ListToText(benchmark::State& state) {
    // The 1000 elements alternate: odd i gives an integer and even i gives the string "item".
    // Items processed counts elements, not bytes.
    RefVector refs;
    for (int i = 0; i < 1000; ++i) refs.push_back(new_ref(i % 2 ? make_integer(i) : make_string("item")));
    Value list = make_list(std::move(refs));
    for (auto _ : state) benchmark::DoNotOptimize(convert_value(list, Tag::String));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 1000));
}
BENCHMARK(BM_ListToText);

}  // namespace
