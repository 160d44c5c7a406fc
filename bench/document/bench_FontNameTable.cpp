// The family names of a font's name table, read from tables of 4,096 to
// 65,535 records (the most a table counts): every name another, the most
// there are to keep apart, and 1,000 names over and over. The time per
// record should stay the same as the table grows.
#include <benchmark/benchmark.h>

#include "document/FontNameTable.h"

namespace {

// A table of Records records, each a Windows family name of 16 bytes. Past
// 5,461 records no string fits after the records (16 bits of offset): as in
// the tables that took seconds, the names are the records' own bytes, record
// R's 16 bytes from byte R of the records (Distinct) or from the start of
// record R % 1,000 (the same 1,000 names again and again).
std::vector<Byte> Table(size_t Records, bool Distinct)
{
    std::vector<Byte> T;
    auto Put = [&](size_t V) {
        T.push_back(static_cast<Byte>(V >> 8 & 0xFF));
        T.push_back(static_cast<Byte>(V & 0xFF));
    };
    Put(0);
    Put(Records);
    Put(6);
    for (size_t R = 0; R < Records; ++R)
        for (size_t V : {size_t{3}, size_t{1}, R, size_t{1}, size_t{16}, Distinct ? R : R % 1000 * 12}) Put(V);
    return T;
}

void BM_FontFamilyNames(benchmark::State& State)
{
    const std::vector<Byte> T = Table(static_cast<size_t>(State.range(0)), State.range(1) != 0);
    size_t Names = 0;
    for (auto _ : State) {
        const std::vector<TFontFamilyName> Read = FontFamilyNames(T.data(), T.size());
        Names = Read.size();
        benchmark::DoNotOptimize(Read.data());
    }
    State.counters["names"] = static_cast<double>(Names);
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_FontFamilyNames)
    ->ArgNames({"records", "distinct"})
    ->ArgsProduct({{4096, 16384, 65535}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
