// One occurrence per BPMN gateway and event definition, and the check of the connector
// definitions at gateway occurrences.

#include "app/FormMDI.h"

#include "core/kfgModelWriteCheck.h"
#include "platform/AdoError.h"
#include "repairs/kClassGatewayCxnCheck.h"
#include "repairs/kClassOccSplit.h"
#include "util/kMessageWindows.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"

#include <QGuiApplication>

// Two repairs run on the main queries. The occurrence split scans first, tells what it found, and
// rewrites only when there are duplicates, their models could be read and the preparation agreed.
// The connector check counts problems at gateway occurrences, once for each end, and shows both
// counts.
void TfrmMDI::mnuHaldDatabaseEnsureOccGatewayClick()
{
    FEnsureOneOccurrence(false);
}

void TfrmMDI::mnuHaldDatabaseEnsureOccEventClick()
{
    FEnsureOneOccurrence(true);
}

void TfrmMDI::FEnsureOneOccurrence(bool pEvents)
{
    if (!Services.qryMain.Connection() || !Services.qryAux1.Connection())
        return;
    kClassOccSplit split(pEvents ? kClassOccSplit::eKind::Events : kClassOccSplit::eKind::Gateways, &Services.qryMain,
                         &Services.qryAux1);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool scanned = split.cScan();
    QGuiApplication::restoreOverrideCursor();
    if (!scanned) {
        kfgMessageError(split.cLastError());
        return;
    }
    if (split.cLimitReached())
        kfgShowPlainMessage(split.cLimitText());
    kfgShowPlainMessage(split.cCountText());
    if (split.cDuplicates().isEmpty())
        return;
    // Every model that shows a split object has its occurrences and relationships rewritten.
    QStringList models;
    // The models are collected before the split, because FRepairPrepare needs the list while
    // nothing has been rewritten yet.
    if (!kfgModelsOfObjects(&Services.qryExclusive, split.cDuplicates(), models)) {
        kfgMessageError(pEvents ? QStringLiteral("Could not read the event occurrences")
                                : QStringLiteral("Could not read the gateway occurrences"));
        return;
    }
    bool reload = false;
    // A false return ends the command here, with the split not started.
    if (!FRepairPrepare(models, false, reload))
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = split.cSplit();
    QGuiApplication::restoreOverrideCursor();
    // Called after a failed split too, but then with false, whatever the preparation asked for.
    FRepairReload(reload && done);
    if (!done) {
        kfgMessageError(split.cLastError());
        return;
    }
    for (const QString& text : split.cClosingTexts())
        kfgShowPlainMessage(text);
}

void TfrmMDI::mnuHaldDatabaseEnsureCxnGatewayClick()
{
    kClassGatewayCxnCheck check(&Services.qryMain);
    try {
        // The origin end is counted and told before the destiny end, so an exception in the first
        // pass leaves the second one out.
        for (const bool origin : {true, false}) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            int problems = 0;
            try {
                problems = check.cCountProblems(origin);
            } catch (...) {
                // Override cursors stack, so the wait cursor must come off before the exception
                // leaves; otherwise it would stay on during the message below and after it.
                QGuiApplication::restoreOverrideCursor();
                throw;
            }
            QGuiApplication::restoreOverrideCursor();
            kfgShowPlainMessage(origin ? kClassGatewayCxnCheck::cOriginText(problems)
                                       : kClassGatewayCxnCheck::cDestinyText(problems));
        }
    } catch (const std::exception& error) {
        kfgMessageError(kfgCommandStopBox(error));
    }
}
