#pragma once

#include <QString>

#include <functional>

// Compaction of an SQLite repository file in bounded memory.
//
// A file with free pages is copied compactly beside itself ("<file>.tmp", made durable) and the
// copy then takes the file's name in one rename, so the original stays whole until the copy is
// complete: a program stopped half-way leaves the original and at most a stray copy, which the
// next compaction removes. The caller must hold the only connection to the file (the start-up
// does, before the repository is connected, and one program runs per program folder).
// A file with no free pages is left as it is: a compaction would free nothing.
enum class kSqliteCompactResult { Compacted, AlreadyCompact, Failed };

// pProgress, when given, is called with 0 once the copy begins and then with the share done in
// thousandths, a few times a second; it is never called for a file left as it is.
kSqliteCompactResult kfgCompactSqliteFile(const QString& pPath, const std::function<void(int)>& pProgress = {},
                                          QString* pError = nullptr);
