/*
 * Keeps a short list of SQL statements with one of them current, shows and runs that one, and
 * exchanges the list with a text file. Entries fill slots 0 to Count - 1 and the slots behind them
 * stay blank; Current is an index into the entries, or 0 when there are none. Methods that change
 * the list or the position call cShow, which refreshes whichever controls are set. LastSQL is the
 * text shown while the list is empty.
 */
#include "analysisreport/kClassBIStack.h"

#include "files/kClassFile.h"
#include "platform/AdoQuery.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QLabel>
#include <QTextEdit>

namespace {

const QString kStackMissingControl = QStringLiteral(" EXCEPCIÓN DEL REPORTE \r\n \r\n Objeto interno %1 \r\n \r\n no especificado ");
const QString kStackFileError = QStringLiteral(" EXCEPCIÓN DEL REPORTE \r\n \r\n Error al abrir el archivo \r\n \r\n ");

// Comparison form of a statement: surrounding blanks and letter case do not count, inner spacing
// does.
QString stackKeyOf(const QString& pText)
{
    return kfgUpperCaseChars(kfgTrimBlanks(pText));
}

QString stackLineWithoutEnd(QString pLine)
{
    while (pLine.endsWith(u'\n') || pLine.endsWith(u'\r'))
        pLine.chop(1);
    return pLine;
}

}  // namespace

kClassBIStack::kClassBIStack() : LastSQL(QStringLiteral("SELECT COUNT(*) AS QuantModel FROM dbModel")) {}

bool kClassBIStack::cSetControls(AdoQuery* pQuery, QTextEdit* pEditor, QLabel* pCounter)
{
    // Nothing is stored unless all three are present, so controls set earlier stay in use after a
    // refusal.
    if (!pQuery || !pEditor || !pCounter) {
        kfgMessageError(kStackMissingControl.arg(!pQuery ? QStringLiteral("TADOQuery")
                                            : !pEditor ? QStringLiteral("TEdit")
                                                       : QStringLiteral("TPanel")));
        return false;
    }
    Query = pQuery;
    Editor = pEditor;
    Counter = pCounter;
    return true;
}

void kClassBIStack::cShow()
{
    // Current is zero-based and the counter one-based: Current 2 with Count 5 reads "3 / 5".
    const QString text = Count < 1 ? LastSQL : Stack[size_t(Current)];
    const QString counter = Count < 1 ? QStringLiteral("0 / 0") : QStringLiteral("%1 / %2").arg(Current + 1).arg(Count);
    if (Editor)
        Editor->setPlainText(text);
    if (Counter)
        Counter->setText(counter);
}

bool kClassBIStack::FFind(const QString& pText, int& pIndex) const
{
    const QString key = stackKeyOf(pText);
    for (int i = 0; i < Count; ++i)
        if (stackKeyOf(Stack[size_t(i)]) == key) {
            pIndex = i;
            return true;
        }
    return false;
}

void kClassBIStack::cPush(const QString& pText)
{
    int found = 0;
    if (FFind(pText, found)) {
        // The held entry keeps its place and its wording; only the position moves.
        Current = found;
    } else if (Count <= 18) {
        // Pushing fills the list up to 19 entries: with Count 18 the text goes into slot 18 and
        // Count becomes 19.
        Stack[size_t(Count)] = pText;
        ++Count;
        Current = Count - 1;
    } else {
        // Every entry moves down one slot, which overwrites slot 0, and the new text takes the
        // last used slot; Count stays, also at the 20 an import can bring.
        for (int i = 0; i + 1 < Count; ++i)
            Stack[size_t(i)] = Stack[size_t(i) + 1];
        Stack[size_t(Count) - 1] = pText;
        Current = Count - 1;
    }
    cShow();
}

void kClassBIStack::cDelete()
{
    if (Count < 1)
        return;
    // Closing the gap leaves the last entry in two slots, so the second is blanked. Current then
    // points at the entry that followed, or at the new last one: deleting index 2 of 3 leaves
    // Count 2 and Current 1.
    for (int i = Current; i + 1 < Count; ++i)
        Stack[size_t(i)] = Stack[size_t(i) + 1];
    Stack[size_t(Count) - 1].clear();
    --Count;
    if (Count == 0)
        Current = 0;
    else if (Current >= Count)
        Current = Count - 1;
    cShow();
}

void kClassBIStack::cPrior()
{
    if (Count < 1)
        return;
    // Wraps from the first entry to the last; cNext wraps the other way.
    Current = Current == 0 ? Count - 1 : Current - 1;
    cShow();
}

void kClassBIStack::cNext()
{
    if (Count < 1)
        return;
    Current = Current >= Count - 1 ? 0 : Current + 1;
    cShow();
}

void kClassBIStack::cExecute(bool pShowInEditor)
{
    const QString statement = Stack[size_t(Current)];
    if (Query) {
        Query->Close();
        Query->SetSQL(statement);
        Query->Open();
        LastSQL = statement;
    }
    if (Editor && Editor->isVisible()) {
        if (pShowInEditor)
            Editor->setPlainText(statement);
        Editor->setFocus();
    }
}

void kClassBIStack::cClear()
{
    for (QString& slot : Stack)
        slot.clear();
    Count = 0;
    Current = 0;
    cShow();
}

bool kClassBIStack::cImport(const QString& pFileName)
{
    const QString name = pFileName.trimmed();
    if (name.isEmpty()) {
        kfgMessageError(QStringLiteral(" EXCEPCIÓN DEL SQL MINER \r\n \r\n Sistema no puede \r\n \r\n encontrar archivo para importar SQL "));
        return false;
    }
    kClassFile file;
    if (!file.cOpenRead(name)) {
        kfgMessageError(kStackFileError + name);
        return false;
    }
    file.cConfirmUtf8();
    // Cleared only once the file is open, and before reading, so a shorter file leaves no old
    // entries behind its own.
    cClear();
    int read = 0;
    QString line;
    // Stopping at 20 keeps slot 20 blank, which cExport needs for its closing empty line.
    while (read < kFileMax && file.cReadLine(line)) {
        line = stackLineWithoutEnd(line);
        // The end mark has to fill the line exactly, since blanks are not trimmed before this
        // comparison.
        if (line == QStringLiteral("<<END_OF_FILE>>"))
            break;
        if (kfgTrimBlanks(line).isEmpty())
            continue;
        Stack[size_t(read++)] = line;
    }
    Count = read;
    Current = 0;
    cShow();
    file.cClose();
    return true;
}

bool kClassBIStack::cExport(const QString& pFileName)
{
    if (Count < 1) {
        kfgMessageInfo(QStringLiteral(" EXCEPCIÓN DEL SQL MINER \r\n \r\n No hay datos SQL para exportar "));
        return false;
    }
    const QString name = pFileName.trimmed();
    if (name.isEmpty()) {
        kfgMessageError(QStringLiteral(" EXCEPCIÓN DEL SQL MINER \r\n \r\n Sistema no puede \r\n \r\n encontrar archivo para exportar SQL "));
        return false;
    }
    kClassFile file;
    if (!file.cOpenWrite(name, 1)) {
        kfgMessageError(kStackFileError + name);
        return false;
    }
    bool ok = true;
    // Runs one past the last entry to write the blank slot behind it: Count 2 writes slots 0, 1
    // and 2.
    for (int i = 0; i <= Count && i < kSlots; ++i)
        ok = file.cWriteLine(Stack[size_t(i)]) && ok;
    file.cClose();
    return ok;
}
