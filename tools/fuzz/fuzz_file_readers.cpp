// libFuzzer target for the two readers of untrusted files: the backup restore and the
// methodology import. The first byte chooses the reader and the mode; the rest is the file.
// A failed read must leave the repository as it was; the target aborts when it does not.
//
// Every input starts from the same repository (the sample project of FuzzRepository): each runs
// inside a transaction of the target's own that is rolled back afterwards, so the reader's
// transaction is a nested one, and the schema and prepared statements stay valid from one input
// to the next. Whether a failed read changed anything is judged by the row count of every table
// and a checksum of every row of each table the input wrote to.
#include "FuzzRepository.h"

#include "files/kClassFileImport.h"
#include "platform/AdoTransaction.h"
#include "util/kMessageWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::uint64_t mix(std::uint64_t pHash, std::uint64_t pValue)
{
    pHash ^= pValue + 0x9E3779B97F4A7C15ull + (pHash << 6) + (pHash >> 2);
    return pHash * 0xFF51AFD7ED558CCDull;
}

std::uint64_t hashBytes(const void* pData, int pSize, std::uint64_t pHash)
{
    const auto* bytes = static_cast<const unsigned char*>(pData);
    int i = 0;
    for (; i + 8 <= pSize; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        pHash = mix(pHash, word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes + i, size_t(pSize - i));
    return mix(mix(pHash, tail), std::uint64_t(pSize));
}

std::vector<std::string> tableNames(sqlite3* pDb)
{
    std::vector<std::string> names;
    sqlite3_stmt* tables = nullptr;
    if (sqlite3_prepare_v2(pDb, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &tables, nullptr) != SQLITE_OK)
        std::abort();
    while (sqlite3_step(tables) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
    sqlite3_finalize(tables);
    return names;
}

std::int64_t rowCount(sqlite3* pDb, const std::string& pTable)
{
    const std::string sql = "SELECT COUNT(*) FROM \"" + pTable + "\"";
    sqlite3_stmt* count = nullptr;
    if (sqlite3_prepare_v2(pDb, sql.c_str(), -1, &count, nullptr) != SQLITE_OK || sqlite3_step(count) != SQLITE_ROW)
        std::abort();
    const std::int64_t rows = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    return rows;
}

// Every row of a table, each hashed on its own and summed, so the order in which the database
// returns them plays no part.
std::uint64_t tableSum(sqlite3* pDb, const std::string& pTable)
{
    const std::string sql = "SELECT * FROM \"" + pTable + "\"";
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(pDb, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK)
        std::abort();
    const int columns = sqlite3_column_count(rows);
    std::uint64_t sum = 0;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        std::uint64_t row = 0;
        for (int c = 0; c < columns; ++c) {
            const int type = sqlite3_column_type(rows, c);
            row = mix(row, std::uint64_t(type));
            if (type == SQLITE_INTEGER) {
                row = mix(row, std::uint64_t(sqlite3_column_int64(rows, c)));
            } else if (type == SQLITE_FLOAT) {
                const double value = sqlite3_column_double(rows, c);
                std::uint64_t bits;
                std::memcpy(&bits, &value, sizeof bits);
                row = mix(row, bits);
            } else if (type != SQLITE_NULL) {
                // Text as stored, so no conversion runs.
                const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(rows, c))
                                                       : sqlite3_column_blob(rows, c);
                row = hashBytes(data, sqlite3_column_bytes(rows, c), row);
            }
        }
        sum += row;
    }
    sqlite3_finalize(rows);
    return sum;
}

// The tables an input wrote to, even where the write was undone afterwards: only these can
// differ in their rows. A table emptied at one stroke reports no rows here, which its count shows.
std::set<std::string> gTouched;

void noteWrite(void*, int, const char*, const char* pTable, sqlite3_int64)
{
    gTouched.emplace(pTable);
}

struct TableState
{
    std::string Name;
    std::int64_t Rows = 0;
    std::uint64_t Sum = 0;
};

struct Environment
{
    Environment()
    {
        static int argc = 1;
        static char name[] = "fuzz_file_readers";
        static char* argv[] = {name, nullptr};
        App = std::make_unique<QCoreApplication>(argc, argv);
        kfgSetPlainMessageHandler([](const QString&) {});
        Repo = std::make_unique<FuzzRepository>();
        if (!Repo->problem().isEmpty())
            std::abort();
        Handle = Repo->Connection.SqliteHandle();
        if (Handle == nullptr)
            std::abort();
        // Nothing here must survive a power cut, and a rollback journal in memory rolls back alike.
        sqlite3_exec(Handle, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr);
        for (std::string& name : tableNames(Handle)) {
            TableState state;
            state.Rows = rowCount(Handle, name);
            state.Sum = tableSum(Handle, name);
            state.Name = std::move(name);
            Pristine.push_back(std::move(state));
        }
        sqlite3_update_hook(Handle, noteWrite, nullptr);
        FileName = QDir(Repo->Folder.path()).filePath(QStringLiteral("input.vbk"));
    }

    // Whether every table holds the rows it held when the repository was built.
    bool unchanged() const
    {
        if (tableNames(Handle).size() != Pristine.size())
            return false;
        for (const TableState& table : Pristine)
            if (rowCount(Handle, table.Name) != table.Rows
                || (gTouched.count(table.Name) != 0 && tableSum(Handle, table.Name) != table.Sum))
                return false;
        return true;
    }

    std::unique_ptr<QCoreApplication> App;
    std::unique_ptr<FuzzRepository> Repo;
    sqlite3* Handle = nullptr;
    std::vector<TableState> Pristine;
    QString FileName;
};

}  // namespace

// Qt and SQLite keep caches for the life of the process, which a leak check would report; the
// sanitizer's quarantine and fill are kept small, as each input allocates afresh.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:quarantine_size_mb=32:max_malloc_fill_size=0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize)
{
    static Environment environment;
    if (pSize < 1)
        return 0;
    {
        QFile file(environment.FileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(pData + 1), qint64(pSize - 1));
    }
    gTouched.clear();
    FuzzRepository& repo = *environment.Repo;
    // Rolled back when it ends: the next input finds the repository as it was built.
    AdoTransaction input(repo.Connection);
    kClassFileImport import;
    import.cSetQueries(repo.Query.get(), repo.QueryAux.get(), &repo.Methodology);
    import.InsertMissing = (pData[0] & 0x10) != 0;
    import.UpdateExisting = (pData[0] & 0x20) != 0;
    import.RestoreRight = true;
    bool ok = false;
    switch (pData[0] % 6) {
    case 0:
    case 1:
    case 2:
        // The sample project is the target of a merge; the other modes pass over it.
        ok = import.cFile_Open(environment.FileName)
             && import.cImport_ProjectData(pData[0] % 3, FuzzRepository::projectId());
        break;
    case 3:
        ok = import.cRestoreMethodSystem(environment.FileName);
        break;
    case 4:
        ok = import.cRestoreMethodObject(environment.FileName);
        break;
    default:
        ok = import.cRestoreMethodNames(environment.FileName);
        break;
    }
    if (!ok && !environment.unchanged())
        std::abort();
    return 0;
}
