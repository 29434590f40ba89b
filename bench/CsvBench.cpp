// CSV library speed: parsing a 1 MB table, converting 10,000 rows into records, and writing back.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/CSVLevel.h"
#include "data/CsvHelper.h"
#include "engine/core/Log.h"

using VellUtils::EasyCSV::CSVLevel;
using VellUtils::EasyCSV::CsvHelper;
using VellUtils::EasyCSV::CsvTable;

namespace {

// A level-like record with one field of each common kind.
struct WideRow {
    int id = 0;
    int themeId = 0;
    std::string juiceInfo;
    std::string fruits;
    float weight = 0;
    bool enabled = false;
    std::vector<int> cups;
    std::string description;
    JJ_FIELDS(WideRow, id, themeId, juiceInfo, fruits, weight, enabled, cups, description)
};

// The first line names the columns in the order of WideRow's fields and the second gives their
// types, so a new column needs an entry in both lines and a value in Row.
constexpr const char* kHeader =
    "id,themeId,juiceInfo,fruits,weight,enabled,cups,description\r\n"
    "int,int,string,string,float,Boolean,int[],string\r\n";

// Row 5 starts 5,2,"2_15,101_17" and goes on with 5.25,true,"1,2,3" after the fixed fruit list.
// Fields that hold commas are quoted, so splitting on commas alone would break them. Odd rows
// write true and even rows 0, which puts both spellings through the Boolean column.
std::string Row(int i) {
    return std::to_string(i) + "," + std::to_string(1 + i % 4) + ",\"" + std::to_string(1 + i % 4) + "_" +
           std::to_string(10 + i % 30) + ",101_" + std::to_string(12 + i % 20) + "\",\"1_30,101_30,203_20,302_20\"," +
           std::to_string(i % 100) + ".25," + (i % 2 ? "true" : "0") + ",\"1,2,3\",第" + std::to_string(i) +
           "关：把果汁杯装满，小心冰块！\r\n";
}

std::string TableOfRows(int rows) {
    std::string text = kHeader;
    for (int i = 0; i < rows; ++i) text += Row(i);
    return text;
}

// Adds whole rows until the size is reached, so the text ends on a complete row and overshoots by
// less than one; a size below the header's gives the header alone.
std::string TableOfBytes(std::size_t bytes) {
    std::string text = kHeader;
    for (int i = 0; text.size() < bytes; ++i) text += Row(i);
    return text;
}

void BM_ParseOneMegabyte(benchmark::State& state) {
    CsvHelper::Init();
    const std::string text = TableOfBytes(1 << 20);
    int rows = 0;
    for (auto _ : state) {
        CsvTable table("bench", text);
        rows = table.RowCount();
        benchmark::DoNotOptimize(table.RawDataList().data());
    }
    // The real text length, since the last row can carry it past 1,048,576 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ParseOneMegabyte)->Unit(benchmark::kMillisecond);

template <class Record>
void BM_ConvertTenThousandRows(benchmark::State& state) {
    CsvHelper::Init();
    engine::Log::SetConsoleEnabled(false);
    // Parsed once ahead of the loop, so the timing covers conversion alone.
    const auto table = CsvHelper::Create("bench", TableOfRows(10000));
    std::size_t converted = 0;
    for (auto _ : state) {
        const auto list = CsvHelper::ConvertToList<Record>(table.get());
        // Kept for the item rate, which counts the records returned instead of assuming 10,000.
        converted = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(converted));
    CsvHelper::Clear();
}
// Both record types convert the same table text, so the two results differ by the record alone.
BENCHMARK(BM_ConvertTenThousandRows<CSVLevel>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertTenThousandRows<WideRow>)->Unit(benchmark::kMillisecond);

void BM_GetDataOneMegabyte(benchmark::State& state) {
    CsvHelper::Init();
    const CsvTable table("bench", TableOfBytes(1 << 20));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = table.GetData();
        // The rate is per byte written, which need not equal the length of the text parsed.
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_GetDataOneMegabyte)->Unit(benchmark::kMillisecond);

void BM_RecordsToCsvText(benchmark::State& state) {
    CsvHelper::Init();
    // The temporary table lives until the end of this statement, long enough for the raw pointer;
    // the records hold their own strings and vectors and outlast it.
    const auto records = CsvHelper::ConvertToList<WideRow>(CsvHelper::Create("bench", TableOfRows(10000)).get());
    for (auto _ : state) {
        const std::string text = CsvHelper::ConvertToCsvString(records);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(records.size()));
    CsvHelper::Clear();
}
BENCHMARK(BM_RecordsToCsvText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
