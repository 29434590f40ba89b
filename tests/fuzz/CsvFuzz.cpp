// libFuzzer target for the CSV parser and the row conversion. Built only with -DJJ_FUZZ=ON and
// clang (preset "fuzz"); run as  build/fuzz/bin/fuzz_CsvFuzz -max_total_time=300 corpus/
//
// Input: byte 0 picks the separator, byte 1 seeds the editing steps, the rest is the table text.
// Besides not crashing, it checks what must hold for any text:
//   - writing the grid out and parsing it again gives the same grid, padded to its widest row;
//   - converted records, written as CSV and read back, write out the same text again;
//   - a level record's repaired form checks to the same tasks, mix and theme;
//   - after rows are inserted and removed, every row ID still leads to a row with that ID.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/CSVLevel.h"
#include "data/CsvHelper.h"
#include "data/LevelCheck.h"
#include "engine/core/Log.h"

using VellUtils::EasyCSV::CSVLevel;
using VellUtils::EasyCSV::CsvHelper;
using VellUtils::EasyCSV::CsvTable;

namespace {

enum class Fruit { None = 0, Apple = 1, Pear = 7 };
JJ_ENUM(Fruit, None, Apple, Pear)

struct FuzzRecord {
    int32_t id = 0;
    int64_t big = 0;
    float f = 0;
    double d = 0;
    std::string text;
    bool flag = false;
    std::vector<int32_t> ints;
    std::vector<int64_t> longs;
    std::vector<float> floats;
    std::vector<double> doubles;
    std::vector<std::string> texts;
    Fruit fruit = Fruit::None;
    JJ_FIELDS(FuzzRecord, id, big, f, d, text, flag, ints, longs, floats, doubles, texts, fruit)
};

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

std::vector<CsvTable::Row> Padded(const std::vector<CsvTable::Row>& rows) {
    std::size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.size());
    std::vector<CsvTable::Row> out = rows;
    for (auto& r : out) r.resize(width);
    return out;
}

void CheckRowIndex(const CsvTable& table) {
    for (int r = 0; r < table.RowCount(); ++r) {
        const std::string& id = table.Read(r, 0);
        if (id.empty()) continue;
        Check(table.Read(table.GetRowByID(id), 0) == id, "row index leads to a row with that ID");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static constexpr char16_t separators[] = {u',', u';', u'\t', u'|', u' ', u'，'};
    const char16_t separator = separators[data[0] % std::size(separators)];
    uint32_t seed = data[1];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    CsvHelper::Init(separator);
    const auto table = CsvHelper::Create("fuzz", text);

    // Text out and back in.
    {
        CsvTable again("again", table->GetData(CsvTable::LineBreak::None, separator));
        Check(again.RawDataList() == Padded(table->RawDataList()), "GetData reads back as the padded grid");
    }

    // Every conversion over every row.
    for (int row = -1; row <= table->RowCount(); ++row) (void)CsvHelper::PaddingData<FuzzRecord>(table.get(), row);
    const auto records = CsvHelper::ConvertToList<FuzzRecord>(table.get(), 0);
    (void)CsvHelper::ConvertToDictionary<FuzzRecord>(table.get(), 1);
    (void)CsvHelper::ConvertToObject<FuzzRecord>(table.get());
    std::string reason;
    (void)CsvHelper::IsCsvStringValid<FuzzRecord>(text, reason);

    // Records to text and back: the text is stable after one trip.
    CsvHelper::Init(u',');
    if (!records.empty()) {
        const std::vector<FuzzRecord> some(records.begin(), records.begin() + std::min<std::size_t>(records.size(), 8));
        const std::string written = CsvHelper::ConvertToCsvString(some);
        const auto back = CsvHelper::ConvertToList<FuzzRecord>(CsvHelper::Create("back", written).get());
        Check(back.size() == some.size(), "every written record reads back");
        Check(CsvHelper::ConvertToCsvString(back) == written, "records read back write the same text");
    }

    // Level rules on whatever the table holds.
    for (const CSVLevel& level : CsvHelper::ConvertToList<CSVLevel>(table.get(), 0)) {
        const LevelCheck check = CheckLevel(level);
        Check(check.tasks.size() <= static_cast<std::size_t>(LevelCheck::kMaxTasks), "at most three tasks");
        for (const auto& t : check.tasks) Check(t.needNum > 0, "every task needs fruit");
        const LevelCheck again = CheckLevel(check.Repaired(level));
        Check(again.themeId == check.themeId, "repaired theme is stable");
        Check(again.tasks.size() == check.tasks.size() && again.fruits.size() == check.fruits.size(),
              "repaired form keeps its tasks and mix");
        Check(again.IsPlayable() == check.IsPlayable(), "repaired form is as playable");
    }

    // Row edits keep the row index true.
    CsvHelper::Init(separator);
    CsvTable edited("edit", text);
    for (int step = 0; step < 6 && edited.RowCount() > 0; ++step) {
        seed = seed * 1103515245u + 12345u;
        const int row = static_cast<int>((seed >> 8) % static_cast<uint32_t>(edited.RowCount() + 1));
        switch ((seed >> 4) % 4) {
            case 0: edited.RemoveRow(row); break;
            case 1: edited.InsertData(row, text.substr(0, std::min<std::size_t>(text.size(), 64))); break;
            case 2: edited.Write(row, 1 + static_cast<int>(seed % 3), "w"); break;
            default: edited.RemoveColumn(1 + static_cast<int>(seed % 3)); break;
        }
        CheckRowIndex(edited);
        (void)edited.FindValue("w", {row, 0});
    }

    CsvHelper::Clear();
    return 0;
}
