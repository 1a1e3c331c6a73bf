/*
 * Checks that a file made while another user writes shows the repository either before or after
 * his writes, not a mixture. A test starts the writes itself or ties them to a statement, calls
 * finish() when the run is over, and compares three files by their parts.
 */
#include "support/OneStateCheck.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "support/OfficeTools.h"

namespace vimotest {

WriterAtMoment::WriterAtMoment(AdoConnection& pMain, QList<std::function<bool(AdoQuery*)>> pWrites)
    : mMain(pMain), mWriter(pMain), mWrites(std::move(pWrites))
{
}

WriterAtMoment::~WriterAtMoment()
{
    // The hook is shared by all connections and holds this object's address, so it must not
    // outlive it.
    if (mHooked)
        AdoConnection::cSetStatementHook({});
}

void WriterAtMoment::now()
{
    if (Written)
        return;
    // Set before the writes, so that a statement run during them cannot start them a second time
    // through the hook.
    Written = true;
    // On SQLite this stays false whatever the connection holds, since the rule is about servers.
    MainHeld = mMain.Driver() != AdoDriver::SQLite && mMain.InTransaction();
    for (const auto& write : mWrites)
        mWriter.commit(write);
}

void WriterAtMoment::atStatement(const QString& pText)
{
    mHooked = true;
    AdoConnection::cSetStatementHook([this, pText](const AdoQuery& pQuery) {
        if (!Written && pQuery.SQL().contains(pText))
            now();
    });
}

QString WriterAtMoment::finish()
{
    // The hook goes first, so that the writes made up below are not watched.
    if (mHooked) {
        AdoConnection::cSetStatementHook({});
        mHooked = false;
    }
    return mWriter.commitPending();
}

QStringList readParts(const QString& pFile)
{
    QString problem;
    const QStringList parts = documentParts(pFile, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    return parts;
}

namespace {

// What a failure shows of a file: the text of a plain one, the parts of a package.
std::string oneStateShown(const QString& pFile, const QStringList& pParts)
{
    // A single part starting with "file " marks a plain file, whose text tells more than that one
    // entry.
    if (pParts.size() == 1 && pParts.front().startsWith(QStringLiteral("file ")))
        return QString::fromUtf8(officetest::readFile(pFile)).toStdString();
    return pParts.join(QStringLiteral("\n")).toStdString();
}

}  // namespace

::testing::AssertionResult holdsOneState(const QString& pBefore, const QString& pDuring, const QString& pAfter)
{
    const QStringList before = readParts(pBefore), during = readParts(pDuring), after = readParts(pAfter);
    // Tested first: with equal ends, any match of the middle file would say nothing.
    if (before == after)
        return ::testing::AssertionFailure() << "the changes do not show in the file";
    if (during == before || during == after)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "during:\n"
                                         << oneStateShown(pDuring, during) << "\nbefore:\n"
                                         << oneStateShown(pBefore, before) << "\nafter:\n"
                                         << oneStateShown(pAfter, after);
}

}  // namespace vimotest
