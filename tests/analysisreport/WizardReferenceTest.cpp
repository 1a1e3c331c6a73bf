// The report wizard's lists and relationship hints hold, for every scope and model-type choice,
// exactly what the code before their statements were rewritten for speed loaded: each list's codes
// and texts in order, and each hint's object types at either end (in no order: the hints name
// them in the order the database returns them), compared with what that code loaded, recorded once
// and kept beside this test (wizard-reference/). VIMO_WIZARD_REFERENCE_RECORD=<folder> writes them
// there instead, from whatever code is built. The hints are those a person sees: the tooltip of
// each row hovered, in a fresh showing for every step, at once after the step or once the window
// has been left alone for a while, in turn; each also names what the statements of one type at a
// time find.
#include "analysisreport/FormWizardProcess.h"
#include "analysisreport/WizardWorld.h"

#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "support/TestEnv.h"
#include "util/kfgFields.h"
#include "util/kfgText.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using vimotest::DbBackend;
using wizardtest::WizardWorld;

namespace {

// The wizard's world and, outside Ventas, relationships the hints name from the whole
// repository: a document and a system at Ejecuta's and Soporta's start, a second system, an
// object of a type the methodology does not know, and a relationship whose end is no object.
struct WizardReferenceWorld : WizardWorld
{
    explicit WizardReferenceWorld(DbBackend pBackend) : WizardWorld(pBackend)
    {
        if (!problem().isEmpty())
            return;
        bulk([&] {
            const QString ajeno = ids.value(QStringLiteral("Ajeno"));
            const QString foraneo = ids.value(QStringLiteral("Foráneo"));
            const QString group = repository(otherProject);
            relate(addObject(QStringLiteral("Manual"), 52, group), foraneo, Ejecuta, ajeno);
            relate(addObject(QStringLiteral("ERP"), 30, group), foraneo, Soporta, ajeno);
            relate(addObject(QStringLiteral("CRM"), 30, group), addObject(QStringLiteral("Oficina"), 41, group), Soporta, ajeno);
            relate(addObject(QStringLiteral("Sin tipo"), 9876, group), foraneo, Ejecuta, ajeno);
            const QString loose = connector(group, foraneo, foraneo);
            exec(QStringLiteral("UPDATE dbConnector SET ConnectorType = ?, ObjectIDDestiny = ? WHERE ConnectorID = ?"),
                 {Soporta, QStringLiteral("O-no-such-object"), loose});
        });
    }
};

QString referenceList(const char* pName, const QList<int>& pCodes, const QListWidget* pList)
{
    QStringList lines{QString::fromLatin1(pName) + QLatin1Char(':')};
    for (int row = 0; row < pList->count(); ++row)
        lines << QStringLiteral("  %1 %2").arg(row < pCodes.size() ? pCodes.at(row) : -1).arg(pList->item(row)->text());
    return lines.join(u'\n');
}

// A hint's two headed parts, the lines of each sorted.
QString referenceHint(int pCode, const QString& pHint)
{
    QStringList parts = pHint.split(QStringLiteral("\r\n\r\n"));
    QStringList lines{QStringLiteral("hint %1: %2 parts").arg(pCode).arg(parts.size())};
    for (const QString& part : std::as_const(parts)) {
        QStringList partLines = part.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        if (partLines.isEmpty())
            continue;
        const QString head = partLines.takeFirst();
        partLines.sort();
        lines << QStringLiteral("  ") + head.trimmed();
        for (const QString& line : std::as_const(partLines))
            lines << QStringLiteral("    ") + line;
    }
    return lines.join(u'\n');
}

// The descriptions at one end of the relationship type, as the statements that ask one type at a
// time for them find them, sorted.
QStringList oneTypeAtATime(TfrmWizardProcess& pWizard, int pCode, bool pOrigin)
{
    AdoQuery* query = pWizard.pQueryLists;
    QStringList lines;
    query->SetSQL(pWizard.FCxnTypeHintSQL(pOrigin));
    query->ParamByName(QStringLiteral("ConnectorType"))->SetValue(pCode);
    query->Open();
    for (query->First(); !query->Eof(); query->Next())
        lines << QStringLiteral("   - ") + kfgNormalizeText(kfgVariantToString(query->Fields(0)->Value())) + QStringLiteral("   ");
    query->Close();
    lines.sort();
    return lines;
}

QString referenceState(const char* pStep, TfrmWizardProcess& pWizard)
{
    QStringList parts{QStringLiteral("## ") + QLatin1String(pStep)};
    parts << referenceList("model types", pWizard.ModTypeCode, pWizard.clbModType)
          << referenceList("object types", pWizard.ObjTypeCode, pWizard.clbObjType)
          << referenceList("relationship types", pWizard.CxnTypeCode, pWizard.clbCxnType);
    for (int row = 0; row < pWizard.CxnTypeCode.size(); ++row) {
        const int code = pWizard.CxnTypeCode.at(row);
        const QString shown = wizardtest::hoverHint(pWizard.clbCxnType, row);
        parts << referenceHint(code, shown.isEmpty() ? QStringLiteral("<none>") : shown);
        const QStringList halves = shown.split(QStringLiteral("\r\n\r\n"));
        EXPECT_EQ(halves.size(), 2) << pStep << " " << code;
        for (int end = 0; end < 2 && end < halves.size(); ++end) {
            QStringList lines = halves.at(end).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            if (!lines.isEmpty())
                lines.removeFirst();
            lines.sort();
            EXPECT_EQ(lines, oneTypeAtATime(pWizard, code, end == 0)) << pStep << " " << code << " end " << end;
        }
    }
    return parts.join(u'\n');
}

class WizardReference : public ::testing::TestWithParam<DbBackend>
{
};

}  // namespace

TEST_P(WizardReference, ListsAndHintsHoldWhatTheEarlierStatementsLoaded)
{
    WizardReferenceWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    ASSERT_TRUE(world.source(w, world.ids.value(QStringLiteral("Alta"))));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Under the relationship report, which shows the relationship lists, every step loads them.
    // Each step in a showing of its own, which reads the hints afresh; hovered at once or after
    // the window was left alone, in turn.
    int step = 0;
    const auto state = [&](const char* pStep) {
        if (step++ % 2 == 1) {
            EXPECT_TRUE(wizardtest::idleUntilHints(w)) << pStep;
        }
        return referenceState(pStep, w);
    };
    const auto reopen = [&] {
        w.hide();
        w.show();
        return QTest::qWaitForWindowExposed(&w);
    };
    wizardtest::clickRadio(w.rdbReportTypeCxn);
    QStringList states{state("single model")};
    const struct
    {
        const char* Step;
        QRadioButton* Scope;
    } scopes[] = {{"project", w.rdbDatabase}, {"group", w.rdbGroup}, {"model and below", w.rdbModelList}};
    for (const auto& s : scopes) {
        ASSERT_TRUE(reopen());
        wizardtest::clickRadio(s.Scope);
        ASSERT_TRUE(s.Scope->isChecked()) << s.Step;
        states << state(s.Step);
    }
    ASSERT_TRUE(reopen());
    wizardtest::clickRadio(w.rdbDatabase);
    const int fad = w.ModTypeCode.indexOf(21);
    ASSERT_GE(fad, 0);
    ASSERT_TRUE(reopen());
    wizardtest::clickCheck(w.clbModType, fad);
    states << state("project, process maps only");
    ASSERT_TRUE(reopen());
    QTest::mouseClick(w.btnSelectAllModel, Qt::LeftButton);
    states << state("project, every model type checked");
    w.hide();

    const QString text = states.join(u'\n') + u'\n';
    const vimotest::ReferenceText reference =
        vimotest::referenceText(__FILE__, QStringLiteral("wizard-reference"), "VIMO_WIZARD_REFERENCE_RECORD",
                                GetParam() == DbBackend::SQLite ? QStringLiteral("sqlite.txt") : QStringLiteral("mariadb.txt"), text);
    ASSERT_TRUE(reference.Problem.isEmpty()) << reference.Problem.toStdString();
    if (!reference.Recorded) {
        EXPECT_EQ(text, reference.Text);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, WizardReference, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
