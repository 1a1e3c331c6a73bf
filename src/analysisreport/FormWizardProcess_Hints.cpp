// The relationship types' hints: the object types found at either end of each relationship type
// in the whole repository, read by one pass over the relationships a slice at a time while the
// window waits for the user, and kept for the rest of the showing.

#include "analysisreport/FormWizardProcess.h"

#include "core/kfgDeferWork.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "util/kfgText.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QHideEvent>
#include <QListWidget>
#include <QTimer>

#include <algorithm>

namespace {

// A slice of the pass takes about this long, so that a click waits for no more than one; a
// server's slice a little longer, since each costs two round trips besides its reading.
constexpr qint64 kHintSliceMs = 20;
constexpr qint64 kHintServerSliceMs = 35;
constexpr int kHintSliceRowsMin = 500;
constexpr int kHintSliceRowsMax = 50000;

AdoDriver hintDriver(const AdoQuery* pQuery)
{
    return pQuery && pQuery->Connection() ? pQuery->Connection()->Driver() : AdoDriver::None;
}

// The engines the pass is written for; the others read each type's hint with the statements of
// FCxnTypeHintSQL.
bool hintPassServes(AdoDriver pDriver)
{
    return pDriver == AdoDriver::SQLite || pDriver == AdoDriver::MariaDB;
}

QString hintDescription(const AdoQuery* pQuery)
{
    return kfgNormalizeText(kfgVariantToString(pQuery->Fields(0)->Value()));
}

}  // namespace

// Each relationship joined to the definitions at its two ends by their ids, from a range of the
// relationships' own order, so that each engine reads the range and looks each end up by its id
// whatever its statistics say. A definition of an id that several rows share counts with each of
// their types, and an end that names no definition counts with none, as the hints always read
// them.
QString TfrmWizardProcess::FCxnHintSliceSQL(AdoDriver pDriver, bool pFirst, bool pWithoutId)
{
    QString range;
    if (pDriver == AdoDriver::SQLite)
        range = QStringLiteral("CXN.rowid > :After AND CXN.rowid <= :Until");
    else if (pWithoutId)
        range = QStringLiteral("CXN.ConnectorID IS NULL");
    else if (pFirst)
        range = QStringLiteral("CXN.ConnectorID <= :Until");
    else
        range = QStringLiteral("CXN.ConnectorID > :After AND CXN.ConnectorID <= :Until");
    return QStringLiteral("SELECT DISTINCT CXN.ConnectorType, ORIGIN.ObjectType, DESTINY.ObjectType")
           + QStringLiteral(" FROM dbConnector CXN")
           + QStringLiteral(" LEFT JOIN dbObject ORIGIN ON ORIGIN.ObjectID = CXN.ObjectIDOrigin")
           + QStringLiteral(" LEFT JOIN dbObject DESTINY ON DESTINY.ObjectID = CXN.ObjectIDDestiny")
           + QStringLiteral(" WHERE ") + range;
}

// SQLite's ranges are of row ids, up to the last one there is when the pass starts; a server's
// end where the next pRows ids in their order end, read from the index of the ids alone.
QString TfrmWizardProcess::FCxnHintBoundSQL(AdoDriver pDriver, bool pFirst, int pRows)
{
    if (pDriver == AdoDriver::SQLite)
        return QStringLiteral("SELECT MAX(CXN.rowid) FROM dbConnector CXN");
    return QStringLiteral("SELECT MAX(IDS.ConnectorID) FROM (SELECT CXN.ConnectorID FROM dbConnector CXN WHERE ")
           + (pFirst ? QStringLiteral("CXN.ConnectorID IS NOT NULL") : QStringLiteral("CXN.ConnectorID > :After"))
           + QStringLiteral(" ORDER BY CXN.ConnectorID LIMIT ") + QString::number(pRows) + QStringLiteral(") IDS");
}

QString TfrmWizardProcess::FCxnHintTypesSQL(const QList<int>& pCodes)
{
    QStringList codes;
    for (int code : pCodes)
        codes << QString::number(code);
    return QStringLiteral("SELECT DISTINCT OBJ_TYPE.Description FROM dbObjectType OBJ_TYPE WHERE OBJ_TYPE.ObjectType IN (")
           + codes.join(u',') + u')';
}

bool TfrmWizardProcess::FReadCxnHintSlice()
{
    AdoQuery* query = pQueryLists;
    const AdoDriver driver = hintDriver(query);
    if (CxnHintState != kCxnHintPass::Running) {
        CxnHintOrigins.clear();
        CxnHintDestinies.clear();
        CxnHintTexts.clear();
        CxnHintAfterRow = CxnHintLastRow = 0;
        CxnHintAfterId.clear();
        CxnHintFirstSlice = true;
        CxnHintWithoutIdRead = false;
        CxnHintState = kCxnHintPass::Running;
        if (driver == AdoDriver::SQLite) {
            query->SetSQL(FCxnHintBoundSQL(driver, true, 0));
            query->Open();
            CxnHintLastRow = query->Fields(0)->IsNull() ? 0 : query->Fields(0)->Value().toLongLong();
            query->Close();
        }
    }
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    if (driver == AdoDriver::SQLite) {
        if (CxnHintAfterRow >= CxnHintLastRow) {
            done = true;
        } else {
            const qint64 until = std::min(CxnHintLastRow, CxnHintAfterRow + CxnHintSliceRows);
            query->SetSQL(FCxnHintSliceSQL(driver, false));
            query->ParamByName(QStringLiteral("After"))->SetValue(QVariant(qlonglong(CxnHintAfterRow)));
            query->ParamByName(QStringLiteral("Until"))->SetValue(QVariant(qlonglong(until)));
            query->Open();
            CxnHintAfterRow = until;
        }
    } else if (CxnHintWithoutIdRead) {
        done = true;
    } else {
        query->SetSQL(FCxnHintBoundSQL(driver, CxnHintFirstSlice, CxnHintSliceRows));
        if (!CxnHintFirstSlice)
            query->ParamByName(QStringLiteral("After"))->SetValue(CxnHintAfterId);
        query->Open();
        const bool more = !query->Fields(0)->IsNull();
        const QString until = more ? query->Fields(0)->AsString() : QString();
        query->Close();
        if (more) {
            query->SetSQL(FCxnHintSliceSQL(driver, CxnHintFirstSlice));
            if (!CxnHintFirstSlice)
                query->ParamByName(QStringLiteral("After"))->SetValue(CxnHintAfterId);
            query->ParamByName(QStringLiteral("Until"))->SetValue(until);
            CxnHintAfterId = until;
            CxnHintFirstSlice = false;
        } else {
            // The ids are all read; the relationships without one come last.
            query->SetSQL(FCxnHintSliceSQL(driver, false, true));
            CxnHintWithoutIdRead = true;
        }
        query->Open();
    }
    if (query->Active()) {
        for (query->First(); !query->Eof(); query->Next()) {
            if (query->Fields(0)->IsNull())
                continue;
            const int type = query->Fields(0)->AsInteger();
            if (!query->Fields(1)->IsNull())
                CxnHintOrigins[type].insert(query->Fields(1)->AsInteger());
            if (!query->Fields(2)->IsNull())
                CxnHintDestinies[type].insert(query->Fields(2)->AsInteger());
        }
        query->Close();
    }
    // At most twice the rows of the slice before: the first slices read pages not yet cached.
    const qint64 took = std::max<qint64>(1, clock.elapsed());
    const qint64 aim = driver == AdoDriver::SQLite ? kHintSliceMs : kHintServerSliceMs;
    const qint64 rows = std::min<qint64>(qint64(CxnHintSliceRows) * 2, qint64(CxnHintSliceRows) * aim / took);
    CxnHintSliceRows = int(std::clamp<qint64>(rows, kHintSliceRowsMin, kHintSliceRowsMax));
    if (done)
        CxnHintState = kCxnHintPass::Done;
    return done;
}

QString TfrmWizardProcess::FCxnHintText(int pConnectorType)
{
    const auto found = CxnHintTexts.constFind(pConnectorType);
    if (found != CxnHintTexts.cend())
        return found.value();
    QString hint = QStringLiteral("  ") + ReportTitleText[10] + QStringLiteral(":\r\n");
    const auto addTypes = [&](const QSet<int>& pCodes) {
        if (pCodes.isEmpty())
            return;
        QList<int> codes(pCodes.cbegin(), pCodes.cend());
        std::sort(codes.begin(), codes.end());
        pQueryLists->SetSQL(FCxnHintTypesSQL(codes));
        pQueryLists->Open();
        for (pQueryLists->First(); !pQueryLists->Eof(); pQueryLists->Next())
            hint += QStringLiteral("   - ") + hintDescription(pQueryLists) + QStringLiteral("   \r\n");
        pQueryLists->Close();
    };
    addTypes(CxnHintOrigins.value(pConnectorType));
    hint += QStringLiteral("\r\n") + QStringLiteral("  ") + ReportTitleText[11] + QStringLiteral(":\r\n");
    addTypes(CxnHintDestinies.value(pConnectorType));
    CxnHintTexts.insert(pConnectorType, hint);
    return hint;
}

void TfrmWizardProcess::FLoadCxnTypeHints()
{
    CxnTypeHint.clear();
    if (!pQueryLists)
        return;
    // A pass that failed is tried again with the lists read again.
    if (CxnHintState == kCxnHintPass::Failed)
        CxnHintState = kCxnHintPass::Idle;
    const int rows = int(std::min<qsizetype>(clbCxnType->count(), CxnTypeCode.size()));
    if (!hintPassServes(hintDriver(pQueryLists))) {
        // Not caught here: a failed hint statement reaches the handler that reloaded the lists.
        for (int row = 0; row < rows; ++row) {
            const int code = CxnTypeCode.at(row);
            QString hint = QStringLiteral("  ") + ReportTitleText[10] + QStringLiteral(":\r\n");
            const auto addTypes = [&](bool pOrigin) {
                pQueryLists->SetSQL(FCxnTypeHintSQL(pOrigin));
                pQueryLists->ParamByName(QStringLiteral("ConnectorType"))->SetValue(code);
                pQueryLists->Open();
                for (pQueryLists->First(); !pQueryLists->Eof(); pQueryLists->Next())
                    hint += QStringLiteral("   - ") + hintDescription(pQueryLists) + QStringLiteral("   \r\n");
            };
            addTypes(true);
            hint += QStringLiteral("\r\n") + QStringLiteral("  ") + ReportTitleText[11] + QStringLiteral(":\r\n");
            addTypes(false);
            CxnTypeHint.append(hint);
        }
        return;
    }
    if (CxnHintState == kCxnHintPass::Done) {
        for (int row = 0; row < rows; ++row)
            CxnTypeHint.append(FCxnHintText(CxnTypeCode.at(row)));
        return;
    }
    // The pass reads every relationship of the repository: the list is shown first, each row
    // with an empty hint until the pass has read them all.
    for (int row = 0; row < rows; ++row)
        CxnTypeHint.append(QString());
    if (rows > 0 && CxnHintState != kCxnHintPass::Failed && !tmrCxnHints->isActive())
        tmrCxnHints->start(0);
}

bool TfrmWizardProcess::FCxnHintsPending() const
{
    if (CxnHintState == kCxnHintPass::Failed)
        return false;
    for (const QString& hint : CxnTypeHint)
        if (hint.isEmpty())
            return true;
    return false;
}

void TfrmWizardProcess::FApplyCxnHints()
{
    const int rows = int(std::min<qsizetype>(clbCxnType->count(), CxnTypeCode.size()));
    CxnTypeHint.clear();
    for (int row = 0; row < rows; ++row)
        CxnTypeHint.append(FCxnHintText(CxnTypeCode.at(row)));
    // A mouse resting on a row gets that row's hint without moving again.
    QWidget* viewport = clbCxnType->viewport();
    const QPoint at = viewport->mapFromGlobal(QCursor::pos());
    if (viewport->isVisible() && viewport->rect().contains(at)) {
        const QListWidgetItem* item = clbCxnType->itemAt(at);
        const int row = item ? clbCxnType->row(item) : -1;
        clbCxnType->setToolTip(row >= 0 && row < CxnTypeHint.size() ? CxnTypeHint.at(row) : QString());
    }
}

void TfrmWizardProcess::tmrCxnHintsTimer()
{
    if (!pQueryLists || !isVisible() || !FCxnHintsPending())
        return;
    // Another command's wait or box takes the events: the pass goes on after it.
    if (kfgDeferWhileBusy(this, pQueryLists->Connection(), [this] { tmrCxnHintsTimer(); }))
        return;
    bool done = false;
    FRunHandler([&] {
        try {
            done = FReadCxnHintSlice();
            if (done)
                FApplyCxnHints();
        } catch (...) {
            // Shown once; the rows keep their empty hints until the lists are read again.
            CxnHintState = kCxnHintPass::Failed;
            throw;
        }
    });
    if (!done && CxnHintState == kCxnHintPass::Running)
        tmrCxnHints->start(0);
}

void TfrmWizardProcess::FFinishCxnHints()
{
    tmrCxnHints->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FRunHandler([&] {
        try {
            // The window waits for the rest anyway: the largest slices, fewest statements.
            do {
                CxnHintSliceRows = kHintSliceRowsMax;
            } while (!FReadCxnHintSlice());
            FApplyCxnHints();
        } catch (...) {
            CxnHintState = kCxnHintPass::Failed;
            throw;
        }
    });
    QApplication::restoreOverrideCursor();
}

void TfrmWizardProcess::FResetCxnHints()
{
    if (tmrCxnHints)
        tmrCxnHints->stop();
    CxnHintState = kCxnHintPass::Idle;
    CxnHintOrigins.clear();
    CxnHintDestinies.clear();
    CxnHintTexts.clear();
    CxnTypesKept.clear();
    if (tmrCxnTypesAhead)
        tmrCxnTypesAhead->stop();
    CxnAheadKey.clear();
}

void TfrmWizardProcess::hideEvent(QHideEvent* pEvent)
{
    QDialog::hideEvent(pEvent);
    // The hints and the relationship-type lists are the repository's while the window is open;
    // the next showing reads them again.
    if (!pEvent->spontaneous())
        FResetCxnHints();
}
