#pragma once

// What the project-workbook tests share: a main window on a real repository (SQLite, or the
// MariaDB test server) with project "D1" current in the explorer, users logged in with the two
// rights of the command, workbooks written by openpyxl (not by us), the file dialog answered in
// place of a person, and a recorder of the boxes that also notes the dialog's status line at the
// moment each box shows.

#include "aimodel/FormVimoImporterExcel.h"
#include "app/ConvertWorld.h"
#include "core/kClassMainServices.h"
#include "platform/AdoConnection.h"
#include "security/kSecurityNames.h"
#include "support/ModalSupport.h"
#include "support/OfficeTools.h"
#include "support/QtPrintTo.h"
#include "util/kfgDialogs.h"
#include "util/kfgSettings.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace wbtest {

// One worksheet: its name and its rows from row 2 (the titles) on, each from column B.
struct Sheet
{
    QString name;
    QList<QStringList> rows;
};

inline QStringList projectTitles()
{
    return {QStringLiteral("NOMBRE DEL PROYECTO"), QStringLiteral("NOMBRE DEL GRUPO"),
            QStringLiteral("NOMBRE DEL MODELO (NIVEL 1)"), QStringLiteral("TIPO DE MODELO")};
}

inline QStringList modelsTitles()
{
    return {QStringLiteral("NOMBRE DEL MODELO (NIVEL 1)"), QStringLiteral("NOMBRE Y NIVEL DEL OBJETO"), QString(), QString(),
            QString(), QString(), QStringLiteral("TIPO DE OBJETO"), QStringLiteral("DESCRIPCIÓN"),
            QStringLiteral("IDENTIFICADOR"), QStringLiteral("SUBNIVEL DEL OBJETO")};
}

// An object row of the Models sheet: the name in the column of its level (1 to 5), then type,
// description, identifier and sub-level model type.
inline QStringList objectRow(int pLevel, const QString& pName, const QString& pType = QString(),
                             const QString& pIdentifier = QString(), const QString& pSublevel = QString())
{
    QStringList row(10);
    row[pLevel] = pName;
    row[6] = pType;
    row[7] = QStringLiteral("Descripción de ") + pName;
    row[8] = pIdentifier;
    row[9] = pSublevel;
    return row;
}

// A sound workbook: project "Ventas Πωλήσεις", groups "Comercial" (two models) and "销售 Logística"
// (one model), four objects over two levels, one of them with an identifier.
inline QList<Sheet> soundWorkbook()
{
    Sheet project{QStringLiteral("Proyecto"),
                  {projectTitles(),
                   {QStringLiteral("Ventas Πωλήσεις"), QStringLiteral("Comercial")},
                   {QString(), QString(), QStringLiteral("ALTA DE PEDIDO"), QStringLiteral("150 Proceso BPMN")},
                   {QString(), QString(), QStringLiteral("Cobro"), QStringLiteral("150")},
                   {QString(), QStringLiteral("销售 Logística")},
                   {QString(), QString(), QStringLiteral("Envío"), QStringLiteral("150")}}};
    Sheet models{QStringLiteral("Modelos"),
                 {modelsTitles(),
                  {QStringLiteral("ALTA DE PEDIDO")},
                  objectRow(1, QStringLiteral("recibir el pedido"), QString(), QStringLiteral("1.1")),
                  objectRow(1, QStringLiteral("Aprobar pedido")),
                  {QStringLiteral("Envío")},
                  objectRow(1, QStringLiteral("Preparar envío")),
                  objectRow(1, QStringLiteral("Despachar"))}};
    return {project, models};
}

// Workbook files written by openpyxl.
inline QString writeWorkbook(const QString& pPath, const QList<Sheet>& pSheets)
{
    QJsonArray sheets;
    for (const Sheet& sheet : pSheets) {
        QJsonArray rows;
        for (const QStringList& row : sheet.rows)
            rows.append(QJsonArray::fromStringList(row));
        sheets.append(QJsonObject{{QStringLiteral("name"), sheet.name}, {QStringLiteral("rows"), rows}});
    }
    const QString layoutFile = vimotest::newTempDir() + QStringLiteral("/layout.json");
    officetest::writeFile(layoutFile, QJsonDocument(QJsonObject{{QStringLiteral("path"), pPath},
                                                              {QStringLiteral("sheets"), sheets}})
                                        .toJson());
    QString problem;
    const QJsonDocument done = officetest::python(QStringLiteral(R"(
import json, sys, openpyxl
layout = json.loads(open(sys.argv[1], encoding='utf-8').read())
book = openpyxl.Workbook()
book.remove(book.active)
for sheet in layout['sheets']:
    ws = book.create_sheet(sheet['name'])
    for r, row in enumerate(sheet['rows']):
        for c, value in enumerate(row):
            if value != '':
                ws.cell(row=r + 2, column=c + 2, value=value)
book.save(layout['path'])
print(json.dumps({'ok': True}))
)"),
                                                  {layoutFile}, &problem);
    return done.isNull() ? problem : QString();
}

// Every box shown, "error: text" or "info: text", with the dialog's status line at that moment.
struct BoxRecorder : kMessageWindow
{
    BoxRecorder() { kfgRegisterSystemWindows(this, nullptr); }
    ~BoxRecorder() override { kfgRegisterSystemWindows(nullptr, nullptr); }
    void FSetMessage(const QString& pText, int pKind) override
    {
        pending = (pKind == 2 ? QStringLiteral("error: ") : QStringLiteral("info: ")) + pText;
    }
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int pKind) override
    {
        FSetMessage(pTitle + QStringLiteral("\n") + pText, pKind);
    }
    void cShowModal() override
    {
        shown << pending;
        statusAtBox << (dialog ? dialog->pnlMessage->text() : QString());
        // A box shown inside a transaction would hold its locks until the user answers.
        const kClassMainServices* services = kfgMainServices();
        transactionAtBox << (services && services->pConnection && services->pConnection->InTransaction());
    }
    QString pending;
    QStringList shown;
    QStringList statusAtBox;
    QList<bool> transactionAtBox;
    TfrmVimoImporterExcel* dialog = nullptr;
};

// What the file dialog proposed when it was run.
struct FileDialogSeen
{
    QString directory;
    QString selected;
    QStringList filters;
    QString suffix;
    QString title;
    bool actionsOff = false;
};

struct ImportWorld : converttest::ConvertWorld
{
    explicit ImportWorld(bool pMariaDb = false) : ConvertWorld(pMariaDb)
    {
        folder = vimotest::newTempDir() + QStringLiteral("/");
        kfgSetLastPath(QStringLiteral("Project.Excel.Import"), QString());
        mdi().LoadedProjects << QStringLiteral("D1");
        mdi().resize(1300, 860);
        mdi().show();
    }
    ~ImportWorld()
    {
        kfgSetFileDialogRunner({});
        kfgSetLastPath(QStringLiteral("Project.Excel.Import"), QString());
    }

    // Logs the user in with rights 29 and 3; a plain user also gets a view on "D1", whose profile
    // he then gets on an imported project.
    void login(const QString& pUser, bool pRight29 = true, bool pRight03 = true)
    {
        kClassMainServices& s = services();
        s.CurrentUserID = pUser;
        s.CertifyUser.UserID = pUser;
        s.CertifyUser.IsLogged = true;
        s.CertifyUser.ProfileRights.cClearRights();
        s.CertifyUser.ProfileRights.Right29 = pRight29;
        s.CertifyUser.ProfileRights.Right03 = pRight03;
        if (pUser != kAdministratorID) {
            const QString day = QStringLiteral("yyyy-MM-dd hh:mm:ss");
            exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, UserProfile, DatabaseID, DateSince, "
                                "DateUntil) VALUES (77, '%1', 'Analista', 'D1', '%2', '%3')")
                     .arg(pUser, QDateTime::currentDateTime().addDays(-1).toString(day),
                          QDateTime::currentDateTime().addDays(9).toString(day)));
        }
        mdi().FUpdateActions();
    }

    // The ribbon button of the command, on its shown tab.
    QToolButton* ribbonButton()
    {
        auto* button = mdi().findChild<QToolButton*>(QStringLiteral("btnImportProjExcel"));
        for (int tab = 0; button && tab < 10 && !button->isVisible(); ++tab) {
            mdi().FSelectMenuTab(tab);
            QApplication::processEvents();
        }
        return button;
    }

    // The file dialog answers with the queued files in turn ("" cancels), noting what it proposed.
    void answerFiles(const QStringList& pFiles)
    {
        answers = pFiles;
        kfgSetFileDialogRunner([this](QFileDialog* pDialog) {
            FileDialogSeen s;
            s.directory = pDialog->directory().absolutePath();
            s.selected = pDialog->selectedFiles().value(0);
            s.filters = pDialog->nameFilters();
            s.suffix = pDialog->defaultSuffix();
            s.title = pDialog->windowTitle();
            if (recorder.dialog) {
                const TfrmVimoImporterExcel* d = recorder.dialog;
                s.actionsOff = !d->actReadFile->isEnabled() && !d->actImport->isEnabled() && !d->actClose->isEnabled()
                               && !d->actHelp->isEnabled() && !d->btnReadFile->isEnabled();
            }
            seen << s;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }

    // Clicks the ribbon button and runs the steps on the dialog once it shows; true when it did.
    bool withDialog(const std::function<void(TfrmVimoImporterExcel*)>& pSteps)
    {
        QToolButton* button = ribbonButton();
        if (!button || !button->isEnabled())
            return false;
        bool opened = false;
        vimotest::onModal<TfrmVimoImporterExcel>(&mdi(), [&](TfrmVimoImporterExcel* pDialog) {
            opened = true;
            recorder.dialog = pDialog;
            EXPECT_TRUE(vimotest::activate(pDialog));
            pSteps(pDialog);
            if (pDialog->isVisible())
                QTest::keyClick(pDialog, Qt::Key_Escape);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(10);
        return opened;
    }

    int count(const QString& pSql) { return rows(pSql).value(0).toInt(); }

    // Every row of the tables an import writes, to compare before and after.
    QStringList repositoryRows()
    {
        QStringList all;
        for (const char* table : {"dbDatabase", "dbGroup", "dbModel", "dbObject", "dbObjectOcc", "dbConnector",
                                  "dbConnectorOcc", "dbUserDatabase"})
            all << QLatin1String(table) << rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
        return all;
    }

    // Makes every INSERT into the table fail with a database error from now on.
    void refuseInserts(const QString& pTable)
    {
        if (DatabaseName.isEmpty())
            exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                     .arg(pTable));
        else
            exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
                                "MESSAGE_TEXT = 'refused'")
                     .arg(pTable));
    }

    BoxRecorder recorder;
    QString folder;
    QStringList answers;
    QList<FileDialogSeen> seen;
};

// Clicks a widget at its centre, as a person does.
inline void click(QWidget* pWidget)
{
    QTest::mouseClick(pWidget, Qt::LeftButton, Qt::NoModifier, pWidget->rect().center());
}

// The sheet verdicts and the three source counters, in their order.
inline QStringList sourceDisplay(const TfrmVimoImporterExcel* pDialog)
{
    return {pDialog->pnlWorksheet1_Result->text(), pDialog->txtQuantGroup->text(), pDialog->txtQuantModel->text(),
            pDialog->pnlWorksheet2_Result->text(), pDialog->txtQuantObj->text()};
}

// The project name and the five result counters, in their order.
inline QStringList importDisplay(const TfrmVimoImporterExcel* pDialog)
{
    return {pDialog->pnlProjectName->text(), pDialog->txtQuantOKGroup->text(), pDialog->txtQuantOKModel->text(),
            pDialog->txtQuantOKObj->text(), pDialog->txtQuantOKObjOcc->text(), pDialog->txtQuantOKCxn->text()};
}

}  // namespace wbtest
