/*
 * Lets a second user write to the repository in the middle of another command, and reduces files
 * to lines that can be compared. Each write passes through FRun, which gives it one transaction
 * and one verdict; commit counts the verdict and queues what did not commit, and commitPending
 * runs that queue again. documentParts stands apart from this and takes its lines from a Python
 * script.
 */
#include "support/LateWriter.h"

#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "support/OfficeTools.h"

#include <QJsonArray>

#include <sqlite3.h>

namespace vimotest {

LateWriter::LateWriter(AdoConnection& pLike)
{
    mConnection.cCopySettings(pLike);
    if (!mConnection.cOpen(&mProblem))
        return;
    // His commit waits a moment for this user's read to end, not the program's five seconds.
    if (mConnection.SqliteHandle())
        sqlite3_busy_timeout(mConnection.SqliteHandle(), 100);
    // The query exists only on an open connection, so FRun reads a null mQuery as "never opened"
    // and answers with mProblem.
    mQuery = std::make_unique<AdoQuery>(&mConnection);
}

LateWriter::~LateWriter()
{
    // The query was made on this connection, so it goes before the connection closes.
    mQuery.reset();
    mConnection.cClose();
}

bool LateWriter::FRun(const std::function<bool(AdoQuery*)>& pWrite, QString* pProblem)
{
    if (!mQuery) {
        *pProblem = mProblem;
        return false;
    }
    try {
        mConnection.BeginTrans();
        if (!pWrite(mQuery.get())) {
            mConnection.RollbackTrans();
            *pProblem = QStringLiteral("the write said no");
            return false;
        }
        mConnection.CommitTrans();
        return true;
    } catch (const AdoError& error) {
        *pProblem = error.message();
    } catch (const std::exception& error) {
        *pProblem = QString::fromUtf8(error.what());
    }
    // A refused commit can leave the transaction open, while a failed BeginTrans leaves none. An
    // open one is ended here so that the next FRun can begin its own; if the rollback fails too,
    // pProblem keeps the first reason.
    if (mConnection.InTransaction()) {
        try {
            mConnection.RollbackTrans();
        } catch (const AdoError&) {
        }
    }
    return false;
}

bool LateWriter::commit(const std::function<bool(AdoQuery*)>& pWrite)
{
    QString problem;
    if (FRun(pWrite, &problem)) {
        ++Committed;
        return true;
    }
    ++Refused;
    // The function is kept as a copy, so whatever it captured by reference must live until
    // commitPending.
    mPending << pWrite;
    return false;
}

QString LateWriter::commitPending()
{
    QStringList problems;
    // The queue is emptied before the run: a write that fails again is reported but not queued a
    // second time.
    const QList<std::function<bool(AdoQuery*)>> pending = std::exchange(mPending, {});
    for (const auto& write : pending) {
        QString problem;
        if (!FRun(write, &problem))
            problems << problem;
    }
    return problems.join(QStringLiteral("; "));
}

QStringList documentParts(const QString& pFile, QString* pProblem)
{
    // In the script the full ISO pattern goes first. Were only the date replaced in
    // 2024-05-06T07:08:09Z, the hour would follow the T with no word boundary, and the last
    // pattern would leave it in the digest.
    const QJsonDocument parts = officetest::python(QStringLiteral(R"(
import hashlib, json, re, sys, zipfile
# What tells only when a file was written: dates, times and the package's own properties.
moments = [
    re.compile(r'\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?(Z|[+-]\d\d:\d\d)?'),
    re.compile(r'\d{4}[-.]\d\d[-.]\d\d( \d\d:\d\d(:\d\d)?)?'),
    re.compile(r'\d\d?/\d\d?/\d{2,4}( \d\d?:\d\d(:\d\d)?)?'),
    re.compile(r'\b\d\d?:\d\d(:\d\d)?\b'),
]
def digest(data):
    try:
        text = data.decode('utf-8')
    except UnicodeDecodeError:
        return hashlib.sha1(data).hexdigest()
    for moment in moments:
        text = moment.sub('<moment>', text)
    return hashlib.sha1(text.encode('utf-8')).hexdigest()
out = []
path = sys.argv[1]
if zipfile.is_zipfile(path):
    z = zipfile.ZipFile(path)
    for name in sorted(z.namelist()):
        if name.startswith('docProps/'):
            continue
        out.append('%s %s' % (name, digest(z.read(name))))
else:
    with open(path, 'rb') as f:
        out.append('file %s' % digest(f.read()))
print(json.dumps(out))
)"),
                                                   {pFile}, pProblem);
    QStringList lines;
    for (const QJsonValue line : parts.array())
        lines << line.toString();
    if (lines.isEmpty() && pProblem && pProblem->isEmpty())
        *pProblem = QStringLiteral("nothing read from ") + pFile;
    return lines;
}

}  // namespace vimotest
