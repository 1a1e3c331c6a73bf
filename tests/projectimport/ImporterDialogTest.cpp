#include "ProjectImportWorld.h"

#include "util/kfgFolders.h"
#include "util/kfgShell.h"
#include "util/kfgSettings.h"

#include <QDir>
#include <QImage>
#include <QPointer>

using wbtest::ImportWorld;

// Opening from the ribbon: the texts, the folder proposed (the one stored after the last import,
// else the program's "MS Excel" folder, made when missing), no file, and only the import off.
TEST(ImporterDialog, OpeningShowsTheTextsTheFolderAndNoFile)
{
    struct Case
    {
        const char* name;
        bool storeFolder;
        bool storedFolderExists;
    };
    const Case cases[] = {{"folder of the last import", true, true},
                          {"no folder stored", false, false},
                          {"stored folder gone", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportWorld w;
        w.login(kAdministratorID);
        const QString stored = c.storedFolderExists ? w.folder : w.folder + QStringLiteral("gone/");
        if (c.storeFolder)
            kfgSetLastPath(QStringLiteral("Project.Excel.Import"), stored);
        const QString programFolder = kfgProgramFolder() + QStringLiteral("MS Excel/");
        QDir(programFolder).removeRecursively();
        const QString expected = c.storedFolderExists ? w.folder : programFolder;
        bool checked = false;
        ASSERT_TRUE(w.withDialog([&](TfrmVimoImporterExcel* d) {
            checked = true;
            EXPECT_EQ(d->lblFormTitle->text(),
                      QStringLiteral("   I M P O R T A R   P R O Y E C T O   C O M P L E T O"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("    I M P O R T A R   P R O Y E C T O   C O M P L E T O"));
            EXPECT_EQ(d->btnMenuReadFile->text(), QStringLiteral("Definir archivo MS-Excel"));
            EXPECT_EQ(d->btnReadFile->text(), QStringLiteral("Definir archivo MS-Excel"));
            EXPECT_EQ(d->btnImport->text(), QStringLiteral("    Iniciar importación del proyecto"));
            EXPECT_EQ(d->actImport->toolTip(), QStringLiteral("Iniciar importación del proyecto"));
            EXPECT_EQ(d->btnMenuHelp->text(), QStringLiteral("Ayuda"));
            EXPECT_EQ(d->btnMenuClose->text(), QStringLiteral("Volver"));
            EXPECT_EQ(d->pnlTitle_1->text(), QStringLiteral(" L E E R   A R C H I V O"));
            EXPECT_EQ(d->pnlTitle_2->text(), QStringLiteral(" I M P O R T A R   P R O Y E C T O"));
            EXPECT_EQ(d->txtPanel_12->text(), QStringLiteral("CONTENIDO DEL ARCHIVO MS-EXCEL"));
            EXPECT_EQ(d->pnlWorksheet1_Name->text(), QStringLiteral("  Estructura hoja Proyecto"));
            EXPECT_EQ(d->pnlWorksheet2_Name->text(), QStringLiteral("  Estructura hoja Modelos"));
            EXPECT_EQ(d->ckbNormalizeNames->text(), QStringLiteral("Normalizar nombres para todo contenido"));
            EXPECT_EQ(d->ckbAddIdentifier->text(), QStringLiteral("Agregar Identificador a los nombres"));
            EXPECT_EQ(d->txtTargetRelationships->text(), QStringLiteral("Cantidad de Conexiones"));
            EXPECT_EQ(d->lblFilename->text(), QStringLiteral("Archivo no definido"));
            EXPECT_EQ(d->lblDirectory->text(), expected);
            EXPECT_TRUE(QDir(expected).exists());
            EXPECT_EQ(d->pnlMessage->text(), QStringLiteral("   Por favor, defina el archivo MS-Excel para importar"));
            EXPECT_EQ(wbtest::sourceDisplay(d), QStringList(5));
            EXPECT_EQ(wbtest::importDisplay(d), (QStringList{QStringLiteral("  Nombre:"), {}, {}, {}, {}, {}}));
            EXPECT_TRUE(d->btnReadFile->isEnabled());
            EXPECT_TRUE(d->btnMenuReadFile->isEnabled());
            EXPECT_FALSE(d->btnImport->isEnabled());
            EXPECT_FALSE(d->btnMenuImport->isEnabled());
            EXPECT_TRUE(d->btnMenuHelp->isEnabled());
            EXPECT_TRUE(d->btnMenuClose->isEnabled());
            // A person closes it with its button.
            wbtest::click(d->btnMenuClose);
            EXPECT_FALSE(d->isVisible());
        }));
        EXPECT_TRUE(checked);
    }
}

// The file dialog starts in the folder shown with the no-file name; it offers the new workbook
// format first and the 97-2003 one second. Cancelling then leaves no file: the status line asks
// for one and the import stays off. While the file dialog is open every action is off.
TEST(ImporterDialog, FileDialogProposalAndCancelRightAfterOpening)
{
    ImportWorld w;
    w.login(kAdministratorID);
    kfgSetLastPath(QStringLiteral("Project.Excel.Import"), w.folder);
    w.answerFiles({QString()});
    ASSERT_TRUE(w.withDialog([&](TfrmVimoImporterExcel* d) {
        wbtest::click(d->btnReadFile);
        EXPECT_EQ(d->pnlMessage->text(), QStringLiteral("   Por favor, defina el archivo MS-Excel para importar"));
        EXPECT_FALSE(d->btnImport->isEnabled());
        EXPECT_TRUE(d->btnReadFile->isEnabled());
        EXPECT_TRUE(d->btnMenuClose->isEnabled());
        EXPECT_TRUE(d->btnMenuHelp->isEnabled());
        EXPECT_EQ(d->lblFilename->text(), QStringLiteral("Archivo no definido"));
    }));
    ASSERT_EQ(w.seen.size(), 1);
    const wbtest::FileDialogSeen& s = w.seen.front();
    EXPECT_EQ(s.directory + QLatin1Char('/'), w.folder);
    // The dialog reports its proposed name with the default extension.
    EXPECT_EQ(s.selected, w.folder + QStringLiteral("Archivo no definido.xlsx"));
    EXPECT_EQ(s.filters, (QStringList{QStringLiteral("Archivo MS-Excel (*.xlsx)"),
                                      QStringLiteral("Archivo MS-Excel 97-2003 (*.xls)")}));
    EXPECT_EQ(s.suffix, QStringLiteral("xlsx"));
    EXPECT_EQ(s.title, QStringLiteral("    D E F I N I R   A R C H I V O   M S - E X C E L"));
    EXPECT_TRUE(s.actionsOff);
    EXPECT_TRUE(w.recorder.shown.isEmpty());
}

// A 97-2003 workbook is not read, whatever it holds: the message of a workbook that cannot be
// opened, no verdicts, and no import. A name that names no file asks for a file without a box.
TEST(ImporterDialog, OldFormatAndMissingFilesAreRefused)
{
    ImportWorld w;
    w.login(kAdministratorID);
    const QString old = w.folder + QStringLiteral("Proyecto antiguo.xls");
    ASSERT_EQ(wbtest::writeWorkbook(old, wbtest::soundWorkbook()), QString());
    const QString missing = w.folder + QStringLiteral("no existe.xlsx");
    w.answerFiles({old, missing});
    const QStringList before = w.repositoryRows();
    ASSERT_TRUE(w.withDialog([&](TfrmVimoImporterExcel* d) {
        // The shown file name is clicked, as a person may do instead of the button.
        wbtest::click(d->lblFilename);
        EXPECT_EQ(d->lblFilename->text(), QStringLiteral("Proyecto antiguo.xls"));
        EXPECT_EQ(d->lblDirectory->text(), w.folder);
        EXPECT_EQ(wbtest::sourceDisplay(d), QStringList(5));
        EXPECT_EQ(d->pnlMessage->text(), QStringLiteral("   Importação não habilitada"));
        EXPECT_FALSE(d->btnImport->isEnabled());
        QTest::keyClick(d, Qt::Key_F2);
        wbtest::click(d->lblDirectory);
        EXPECT_EQ(d->pnlMessage->text(), QStringLiteral("   Por favor, defina el archivo MS-Excel para importar"));
        EXPECT_FALSE(d->btnImport->isEnabled());
    }));
    EXPECT_EQ(w.seen.size(), 2);
    EXPECT_EQ(w.recorder.shown,
              QStringList{QStringLiteral("error: ERROR AL INTENTAR ABRIR ARCHIVO MS-EXCEL\r\nError al intentar abrir "
                                         "archivo MS-Excel:\r\n")
                          + old});
    EXPECT_EQ(w.recorder.statusAtBox,
              QStringList{QStringLiteral("   Analizando contenido del archivo MS-Excel... Por favor espere")});
    EXPECT_EQ(w.repositoryRows(), before);
}

// Esc closes the dialog from a check box, F1 opens the help page, and the dialog's skin colours
// reach the picture: the file name panels keep their fixed near-white.
TEST(ImporterDialog, KeysColoursAndPicture)
{
    ImportWorld w;
    w.login(kAdministratorID);
    QList<QUrl> opened;
    kShellHooks hooks;
    hooks.openUrl = [&](const QUrl& pUrl) {
        opened << pUrl;
        return true;
    };
    kfgSetShellHooks(hooks);
    // The help site is the installation's setting.
    kfgIniWriteString(QStringLiteral("Help"), QStringLiteral("BaseAddress"), QStringLiteral("https://help.test/es/"));
    const kSkinColors skin = w.mdi().AppSkin.cDialogSkin();
    QImage picture;
    QRect filenamePanel, titlePanel, numberPanel;
    bool closedByEsc = false;
    ASSERT_TRUE(w.withDialog([&](TfrmVimoImporterExcel* d) {
        QTest::keyClick(d, Qt::Key_F1);
        picture = d->grab().toImage();
        picture.save(QCoreApplication::applicationDirPath() + QStringLiteral("/project-import-dialog.png"));
        const auto at = [d](QWidget* pWidget) {
            return QRect(pWidget->mapTo(d, QPoint(0, 0)), pWidget->size());
        };
        filenamePanel = at(d->pnlFilename);
        titlePanel = at(d->pnlTitle_1);
        numberPanel = at(d->pnlNumber_2);
        d->ckbAddIdentifier->setFocus();
        QTest::keyClick(d->ckbAddIdentifier, Qt::Key_Escape);
        closedByEsc = !d->isVisible();
    }));
    kfgResetShellHooks();
    EXPECT_TRUE(closedByEsc);
    EXPECT_EQ(opened.size(), 1);
    ASSERT_FALSE(picture.isNull());
    // A corner pixel of each panel, clear of its text.
    const auto corner = [&](const QRect& pRect) { return QColor(picture.pixel(pRect.left() + 2, pRect.bottom() - 2)); };
    EXPECT_EQ(corner(filenamePanel), QColor(251, 251, 251));
    EXPECT_EQ(corner(titlePanel), skin[6]);
    EXPECT_EQ(corner(numberPanel), skin[5]);
    EXPECT_GT(picture.width(), 600);
}

// The ribbon button is offered to a user who may import from Excel (right 29) and create
// projects (right 3), and only then does a click open the dialog.
TEST(ImporterDialog, RibbonButtonNeedsBothRights)
{
    struct Case
    {
        const char* name;
        bool right29;
        bool right03;
    };
    const Case cases[] = {{"both rights", true, true}, {"import only", true, false}, {"create only", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportWorld w;
        w.login(QStringLiteral("ana"), c.right29, c.right03);
        QToolButton* button = w.ribbonButton();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        EXPECT_EQ(button->isEnabled(), c.right29 && c.right03);
        bool opened = false;
        vimotest::onModal<TfrmVimoImporterExcel>(&w.mdi(), [&](TfrmVimoImporterExcel* pDialog) {
            opened = true;
            pDialog->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(30);
        EXPECT_EQ(opened, c.right29 && c.right03);
    }
}

// The command needs no open model; one that is open is saved before the dialog shows.
TEST(ImporterDialog, TheCommandSavesTheOpenModelFirst)
{
    ImportWorld w;
    w.login(kAdministratorID);
    w.model(w.group, "M1", "Alta", 150);
    w.object("O1", 194, "Tarea");
    w.occurrence("S1", "O1", "M1", 194);
    QPointer<TfrmModel> model = w.open("M1");
    ASSERT_TRUE(model);
    model->Changed = true;
    bool changedWhileShown = true;
    ASSERT_TRUE(w.withDialog([&](TfrmVimoImporterExcel*) { changedWhileShown = model && model->Changed; }));
    EXPECT_FALSE(changedWhileShown);
}
