#pragma once

#include <QString>

#include <array>

class AdoQuery;
class QLabel;
class QTextEdit;

// The history of the SQL assistant: up to twenty statements, oldest first, with a current one
// shown in the editor and its position "n / m" in the counter; browsed, deleted, cleared,
// re-run, and exchanged through the SQL stack file (one statement a line, UTF-8 with its mark).
class kClassBIStack
{
public:
    kClassBIStack();

    // Keeps the three controls when all are given; false after naming the first missing one.
    bool cSetControls(AdoQuery* pQuery, QTextEdit* pEditor, QLabel* pCounter);
    int cGetCount() const { return Count; }
    // The current statement into the editor ("LastSQL" when empty) and its position into the
    // counter ("0 / 0" when empty).
    void cShow();
    // Makes a statement current: an equal one held (trimmed, upper-cased) or a new last entry;
    // a stack of 19 or more drops its oldest.
    void cPush(const QString& pText);
    void cDelete();
    void cPrior();
    void cNext();
    // Runs the current statement on the query; a refused statement throws AdoError and leaves
    // LastSQL as it was.
    void cExecute(bool pShowInEditor);
    void cClear();
    // Reads a stack file: blank lines skipped, "<<END_OF_FILE>>" ends it, at most 20 statements.
    // False after a message when there is no name or the file cannot be opened (stack unchanged).
    bool cImport(const QString& pFileName);
    // Writes the statements and one empty line; false after a message when there is nothing to
    // write, no name, or the file cannot be created.
    bool cExport(const QString& pFileName);
    bool FFind(const QString& pText, int& pIndex) const;

    static constexpr int kSlots = 21;
    static constexpr int kFileMax = 20;

    int Count = 0;
    QString LastSQL;
    int Current = 0;
    AdoQuery* Query = nullptr;
    QTextEdit* Editor = nullptr;
    QLabel* Counter = nullptr;
    std::array<QString, kSlots> Stack;
};
