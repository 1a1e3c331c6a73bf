#pragma once

// What the maintenance tests share: recorders of the message boxes, the plain message box and
// the diagnostic hooks; scratch folders (one that cannot be written); a reader of backup files
// that is not ours (python3); and a helper that acts on a modal dialog once it is shown.

#include "support/QtPrintTo.h"
#include "support/ModalSupport.h"
#include "support/ProjectWorld.h"
#include "support/RecordedMessages.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <ostream>


namespace mainttest {

// Every box the user would have seen: "info: text" or "error: text".
struct RecordedBoxes : kMessageWindow
{
    QStringList shown;
    QString pending;
    void FSetMessage(const QString& pText, int pKind) override
    {
        pending = (pKind == 2 ? QStringLiteral("error: ") : QStringLiteral("info: ")) + pText;
    }
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int pKind) override
    {
        FSetMessage(pTitle + QStringLiteral("\n") + pText, pKind);
    }
    void cShowModal() override { shown << pending; }
};

// Answers No; no maintenance command asks.
using NoConfirmation = vimotest::AnsweredNo;

// Installs the recorders for its lifetime.
struct Recorders
{
    Recorders()
    {
        kfgRegisterSystemWindows(&boxes, &confirmation);
        kfgSetPlainMessageHandler([this](const QString& pText) { plain << pText; });
        kfgSetLogSink([this](eLogHook pHook, const QString& pText) {
            if (pHook == eLogHook::Warning)
                warnings << pText;
            else if (pHook == eLogHook::Trace)
                traces << pText;
            if (OnLog)
                OnLog(pHook, pText);
        });
    }
    ~Recorders()
    {
        kfgSetLogSink({});
        kfgSetPlainMessageHandler({});
        kfgRegisterSystemWindows(nullptr, nullptr);
    }
    RecordedBoxes boxes;
    NoConfirmation confirmation;
    QStringList plain;
    QStringList warnings;
    QStringList traces;
    // Called for every hook text, under the hooks' lock: it must not write to a hook itself.
    std::function<void(eLogHook, const QString&)> OnLog;
};

// A new empty folder, its path ending with "/".
inline QString scratchFolder()
{
    return vimotest::newTempDir() + QStringLiteral("/");
}

// A folder in which no file can be created, also for root (who ignores permissions): a
// read-only folder where that holds, else /sys, where nobody creates files and which holds only
// folders (a save dialog looking there reads no file that could block, as some of /proc's do).
inline QString unwritableFolder()
{
    const QString folder = scratchFolder() + QStringLiteral("locked/");
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(folder + QStringLiteral("probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return folder;
    probe.close();
    probe.remove();
    return QStringLiteral("/sys/");
}

// What python3 reads in a backup file, or why it refuses it.
struct BackupFileSeen
{
    QString problem;  // empty for a sound file
    QString databaseId;
    QString name;
    int objectOccurrences = -1;
};

// Reads every ".vbk" file of the folder with python3: the byte-order mark, the version line,
// the eight blocks in their order and the end marker, and the project's id and name from its
// block. Keyed by file name.
inline std::map<QString, BackupFileSeen> readBackupFolder(const QString& pFolder)
{
    static const char* const script = R"PY(
import os, sys
folder = sys.argv[1]
order = ['<<HEADER_DATABASE>>', '<<HEADER_GROUP>>', '<<HEADER_MODEL>>', '<<HEADER_OBJECT>>',
         '<<HEADER_OBJECTOCC>>', '<<HEADER_CONNECTOR>>', '<<HEADER_CONNECTOROCC>>', '<<HEADER_PROJECT>>']
out = []
for name in sorted(os.listdir(folder)):
    if not name.endswith('.vbk'):
        continue
    data = open(os.path.join(folder, name), 'rb').read()
    problem, ident, title, occ = '', '', '', -1
    try:
        if not data.startswith(b'\xef\xbb\xbf'):
            raise ValueError('no byte-order mark')
        lines = data[3:].decode('utf-8').split('\r\n')
        if lines[0] != '<<BACKUP FILE FOR VIMO VERSION 4.98>>':
            raise ValueError('version line ' + lines[0])
        at = [lines.index(h) for h in order]
        if at != sorted(at):
            raise ValueError('blocks out of order')
        if '<<END_OF_FILE>>' not in lines[-2]:
            raise ValueError('no end marker')
        fields = lines[at[0] + 1].split('\u00a4')
        values = lines[at[0] + 2].split('\u00a4')
        ident = values[fields.index('DatabaseID')].strip("'")
        title = values[fields.index('Name')][1:-1].replace('<<SP>>', ' ')
        occ = len([l for l in lines[at[4] + 2:at[5]] if len(l) > 5])
    except Exception as error:
        problem = str(error) or type(error).__name__
    out.append('\t'.join([name, problem, ident, title, str(occ)]))
sys.stdout.buffer.write('\n'.join(out).encode('utf-8'))
)PY";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), pFolder});
    std::map<QString, BackupFileSeen> files;
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        files[QStringLiteral("<python>")].problem = QString::fromUtf8(python.readAllStandardError());
        return files;
    }
    for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        BackupFileSeen& seen = files[cells.value(0)];
        seen.problem = cells.value(1);
        seen.databaseId = cells.value(2);
        seen.name = cells.value(3);
        seen.objectOccurrences = cells.value(4).toInt();
    }
    return files;
}

using vimotest::activate;

// Runs the steps on the first visible modal dialog of the class, once, from the event loop,
// with the dialog active.
template <typename Dialog>
void onModal(QObject* pOwner, std::function<void(Dialog*)> pSteps)
{
    vimotest::onModal<Dialog>(pOwner, [pSteps](Dialog* pDialog) {
        EXPECT_TRUE(activate(pDialog));
        pSteps(pDialog);
    });
}

}  // namespace mainttest
