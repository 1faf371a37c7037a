// Building big texts and memory images: the buffers against the standard containers, which
// grow geometrically, at sizes up to 100 MB. Time per byte must stay flat as the size grows
// (the reported complexity is O(N)), and within a small factor of the baseline.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/byte_buffer.h"
#include "base/wide_text_buffer.h"

namespace {

const std::u16string kPiece = u"<trkpt lat=\"48.1234567\" lon=\"11.1234567\"><ele>512</ele>\n";
const int kPieceUnits = static_cast<int>(kPiece.size());

// Argument: the size of the text in bytes; 100 MB is the largest.
void TextSizes(benchmark::internal::Benchmark* b) {
    for (int64_t mb : {1, 4, 16, 100}) b->Arg(mb * 1024 * 1024);
    b->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

void BM_WTextBufAppend(benchmark::State& state) {
    const int64_t units = state.range(0) / 2;
    for (auto _ : state) {
        quvoWTextBuf_C text;
        for (int64_t n = 0; n < units; n += kPieceUnits) text.Append(kPiece.c_str(), kPieceUnits);
        benchmark::DoNotOptimize(text.GetText());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WTextBufAppend)->Apply(TextSizes);

void BM_BaselineU16StringAppend(benchmark::State& state) {
    const int64_t units = state.range(0) / 2;
    for (auto _ : state) {
        std::u16string text;
        for (int64_t n = 0; n < units; n += kPieceUnits) text.append(kPiece);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BaselineU16StringAppend)->Apply(TextSizes);

void BM_ByteBufAppendByte(benchmark::State& state) {
    const int64_t bytes = state.range(0);
    for (auto _ : state) {
        quvoByteBuf_C image(quvoByteBuf_C::kSave);
        for (int64_t n = 0; n < bytes; ++n) image.AppendByte(static_cast<uint8_t>(n));
        benchmark::DoNotOptimize(image.GetData());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ByteBufAppendByte)->Apply(TextSizes);

void BM_BaselineVectorPushBack(benchmark::State& state) {
    const int64_t bytes = state.range(0);
    for (auto _ : state) {
        std::vector<uint8_t> image;
        for (int64_t n = 0; n < bytes; ++n) image.push_back(static_cast<uint8_t>(n));
        benchmark::DoNotOptimize(image.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BaselineVectorPushBack)->Apply(TextSizes);

}  // namespace

BENCHMARK_MAIN();
