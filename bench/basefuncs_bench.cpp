// The standard function library through its extension-function interface,
// each beside the same computation done directly in the same run:
// - KorEvaluateFunction for cos, substitute and rgb (calls/s), beside
//   std::cos of the angle in radians, a replacement loop over the same
//   UTF-16 text and the packing of three bytes;
// - sum, average and skew over 1,000,000 items through the aggregate exports
//   (items/s), beside a plain loop over the same values;
// - encrypt of a 100-byte text (calls/s, bytes/s), beside nettle's Twofish
//   on the same 112-byte block with the key schedule run per call.
#include <benchmark/benchmark.h>
#include <nettle/twofish.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "basefuncs/tools/xflhost/extension_host.h"
#include "basefuncs/tools/xflhost/host_arguments.h"

namespace {

using xflhost::KcArgumentList;
using xflhost::KcHostValue;

// Times functions of the extension library against the same work written out in C++. The library
// is loaded once, on first use, and shared by the benchmarks; a failed load prints the message and
// ends the process, as nothing could be measured without it. Single calls go through Evaluate,
// which finds the function by name and then calls it by id. Aggregates go through Aggregate, which
// walks init, items, result and cleanup in that order over the records that the plain loops read
// too.
const xflhost::KcExtensionHost& Host() {
  static std::unique_ptr<xflhost::KcExtensionHost> host = [] {
    std::string message;
    auto loaded = xflhost::KcExtensionHost::Load("basefuncsu.xfl", message);
    if (!loaded) {
      std::fprintf(stderr, "%s\n", message.c_str());
      std::abort();
    }
    return loaded;
  }();
  return *host;
}

// Lookup and argument records are settled before the loop, so only the call and the release of its
// result are timed. The name must be one the library knows, since the lookup is dereferenced
// directly. Callers pass a temporary argument list, which lives until this function returns.
void Evaluate(benchmark::State& state, const char* name, const KcArgumentList& args) {
  const KOR_FNC_SIGNATURE_INFO& function = *Host().FindFunction(name);
  const auto evaluate = Host().Exports().evaluateFunction;
  const auto& records = args.Records();
  KcHostValue result;
  uint32_t error = 0;
  for (auto _ : state) {
    evaluate(function.dwFunctionId, records.data(), static_cast<uint32_t>(records.size()), result.Record(), &error);
    // One result record serves all iterations, so what a call left in it is released before the
    // next call writes to it.
    result.Free();
  }
  state.SetItemsProcessed(state.iterations());
}

// Eight words with seven hyphens, 45 characters; each replacement adds two, which makes 59.
const std::u16string kSubstituteText = u"alpha-beta-gamma-delta-epsilon-zeta-eta-theta";

void BM_EvaluateCos(benchmark::State& state) { Evaluate(state, "cos", KcArgumentList().Number(33.3)); }
void BM_DirectCos(benchmark::State& state) {
  double angle = 33.3;
  for (auto _ : state) {
    // Makes the compiler treat the angle as changed in each pass; otherwise it could compute the
    // cosine once and reuse it.
    benchmark::DoNotOptimize(angle);
    benchmark::DoNotOptimize(std::cos(angle * M_PI / 180));
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_EvaluateSubstitute(benchmark::State& state) {
  Evaluate(state, "substitute", KcArgumentList().Text(kSubstituteText).Text(u"-").Text(u" + ").Integer(0));
}
void BM_DirectSubstitute(benchmark::State& state) {
  for (auto _ : state) {
    std::u16string out;
    size_t from = 0;
    // The first hyphen is at 5, so "alpha" and the replacement are appended and the search goes on
    // from 6.
    for (size_t at = kSubstituteText.find(u'-'); at != std::u16string::npos; at = kSubstituteText.find(u'-', from)) {
      out.append(kSubstituteText, from, at - from).append(u" + ");
      from = at + 1;
    }
    // Adds what follows the last hyphen, here "theta". In a text without hyphens, from is still 0
    // and the whole text is copied.
    out.append(kSubstituteText, from);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_EvaluateRgb(benchmark::State& state) {
  Evaluate(state, "rgb", KcArgumentList().Integer(12).Integer(300).Integer(99));
}
void BM_DirectRgb(benchmark::State& state) {
  int r = 12, g = 300, b = 99;
  for (auto _ : state) {
    benchmark::DoNotOptimize(r);
    // Red ends up in the lowest byte. The green value 300 is clamped to 255, so 12, 300 and 99
    // give 0x63FF0C; unclamped it would spill into the blue byte.
    const uint32_t color = static_cast<uint32_t>(std::clamp(r, 0, 255)) | static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8 |
                           static_cast<uint32_t>(std::clamp(b, 0, 255)) << 16;
    benchmark::DoNotOptimize(color);
  }
  state.SetItemsProcessed(state.iterations());
}

constexpr uint32_t kItems = 1000000;

// Built on the first call, which the benchmarks make before their timed loops, and read-only
// afterwards.
const std::vector<KOR_FNC_VARIANT>& ItemRecords() {
  static const std::vector<KOR_FNC_VARIANT> records = [] {
    std::vector<KOR_FNC_VARIANT> all(kItems);
    for (uint32_t i = 0; i < kItems; ++i) {
      all[i].wType = KOR_TYPE_NUMBER;
      // The sine gives -100 to 100 and the remainder adds 0 to 6, so the values vary in sign and
      // size and their variance is not zero.
      all[i].value.dblValue = std::sin(i * 0.001) * 100 + i % 7;
    }
    return all;
  }();
  return records;
}

void Aggregate(benchmark::State& state, const char* name) {
  const uint32_t id = Host().FindFunction(name)->dwFunctionId;
  const auto& e = Host().Exports();
  const auto& records = ItemRecords();
  for (auto _ : state) {
    KOR_AGGREGATE accumulator = nullptr;
    KOR_NEXT_ITEM_FUNCTION next = nullptr;
    uint32_t error = 0;
    e.aggregateInit(id, kItems, &next, &accumulator, &error);
    for (uint32_t i = 0; i < kItems; ++i) e.aggregateItem(accumulator, i, &records[i], 1);
    KcHostValue result;
    // The result has to be fetched before cleanup ends the accumulator; the next iteration starts
    // with a new one from init.
    e.aggregateGetResult(accumulator, result.Record(), &error);
    benchmark::DoNotOptimize(result->value.dblValue);
    e.aggregateCleanup(accumulator);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_AggregateSum(benchmark::State& state) { Aggregate(state, "sum"); }
void BM_AggregateAverage(benchmark::State& state) { Aggregate(state, "average"); }
void BM_AggregateSkew(benchmark::State& state) { Aggregate(state, "skew"); }

void BM_LoopSum(benchmark::State& state) {
  const auto& records = ItemRecords();
  for (auto _ : state) {
    double sum = 0;
    for (const KOR_FNC_VARIANT& r : records) sum += r.value.dblValue;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_LoopAverage(benchmark::State& state) {
  const auto& records = ItemRecords();
  for (auto _ : state) {
    double sum = 0;
    for (const KOR_FNC_VARIANT& r : records) sum += r.value.dblValue;
    benchmark::DoNotOptimize(sum / kItems);
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

// Skewness over a stored copy of the values, as the accumulator keeps them.
void BM_LoopSkew(benchmark::State& state) {
  const auto& records = ItemRecords();
  for (auto _ : state) {
    // Allocation and copying are inside the loop on purpose of the comparison, so they count
    // towards the time.
    std::vector<double> values;
    values.reserve(kItems);
    for (const KOR_FNC_VARIANT& r : records) values.push_back(r.value.dblValue);
    double sum = 0;
    for (double x : values) sum += x;
    const double mean = sum / kItems;
    double s2 = 0, s3 = 0;
    for (double x : values) {
      const double d = x - mean;
      s2 += d * d;
      s3 += d * d * d;
    }
    // The variance divides by n - 1 but the third moment by n. For 0, 0 and 3 the mean is 1, s2
    // and s3 are both 6 and v is 3, which gives 6 / (3 * 3 * 1.732), about 0.385.
    const double v = s2 / (kItems - 1);
    benchmark::DoNotOptimize(s3 / (kItems * v * std::sqrt(v)));
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

const std::u16string kClearText(100, u'x');

void BM_EvaluateEncrypt(benchmark::State& state) {
  Evaluate(state, "encrypt", KcArgumentList().Text(u"a key text of the world").Integer(256).Text(kClearText));
  // Evaluate has already set the item count; this adds a byte rate that counts the 100 characters
  // of clear text, as the direct version does.
  state.SetBytesProcessed(state.iterations() * 100);
}

void BM_NettleTwofish(benchmark::State& state) {
  // 32 bytes make a 256-bit key. The pattern runs 1, 8, 15 up to 218, so no value overflows a
  // byte.
  uint8_t key[32];
  for (int i = 0; i < 32; ++i) key[i] = static_cast<uint8_t>(i * 7 + 1);
  // One leading byte, 100 of text and 11 left at zero make 112, which is seven Twofish blocks of
  // 16; nettle takes only whole blocks.
  uint8_t block[112] = {11};
  for (int i = 1; i <= 100; ++i) block[i] = 'x';
  for (auto _ : state) {
    twofish_ctx context;
    twofish_set_key(&context, sizeof key, key);
    uint8_t out[112];
    twofish_encrypt(&context, sizeof block, out, block);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * 100);
}

BENCHMARK(BM_EvaluateCos);
BENCHMARK(BM_DirectCos);
BENCHMARK(BM_EvaluateSubstitute);
BENCHMARK(BM_DirectSubstitute);
BENCHMARK(BM_EvaluateRgb);
BENCHMARK(BM_DirectRgb);
BENCHMARK(BM_AggregateSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AggregateAverage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopAverage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AggregateSkew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopSkew)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EvaluateEncrypt);
BENCHMARK(BM_NettleTwofish);

}  // namespace

BENCHMARK_MAIN();
