// The main window's print, clipboard and image-file commands on a real SQLite repository: the
// files are read back with Qt's image readers, the clipboard picture is looked at, and the print
// preview is driven through its save and close commands.

#include "ExplorerWorld.h"

#include "editor/FormPrintPreview.h"
#include "export/kClassModelExpoAgent.h"
#include "export/kClassModelExport.h"
#include "support/ObjControlSupport.h"
#include "util/kfgConvert.h"
#include "util/kfgFolders.h"
#include "util/kMessageWindows.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

// A BPMN model with a start event, two tasks and an end event, open in the main window.
struct ExportWorld
{
    // The rows go in from the outside in: project, group, model, then each object with its
    // occurrence in the model. ASSERT macros return from the function and can't be used in a
    // constructor, so a refused insert throws, and the test fails before it works on half a model.
    ExportWorld()
    {
        world.addProject(QStringLiteral("D1"), QStringLiteral("Proyecto"));
        AdoQuery* q = &world.window.Services.qryMain;
        if (!kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Grupo"), QStringLiteral("D1"), QString(),
                            QStringLiteral("ana"), QStringLiteral("pc"))
            || !kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QStringLiteral("0"),
                               QStringLiteral("Compras / Pagos"), 150, 1, QString(), QStringLiteral("ana"),
                               QStringLiteral("pc")))
            throw std::runtime_error("model");
        // All four share the middle line y = 104 (80 + 48 / 2 for the events, 64 + 80 / 2 for the
        // tasks). They reach from x = 40 to 580 + 48 = 628, so the drawing is 588 units wide,
        // which the pixel checks below rely on.
        const struct { const char* id; int type; const char* name; int x, y, w, h; } objects[] = {
            {"OSTART", 160, "Pedido", 40, 80, 48, 48},
            {"OTASK1", 190, "Aprobar", 140, 64, 160, 80},
            {"OTASK2", 190, "Pagar", 360, 64, 160, 80},
            {"OEND", 180, "Pagado", 580, 80, 48, 48},
        };
        for (const auto& o : objects) {
            // The occurrence gets the object's id with an S in front: object OTASK1 appears in M1
            // as SOTASK1.
            const QString id = QString::fromUtf8(o.id);
            if (!kfgInsertObject(q, id, QStringLiteral("G1"), QString::fromUtf8(o.name), o.type, QString(), QString(),
                                 QStringLiteral("ana"), QStringLiteral("pc"), 2)
                || !kfgInsertObjOcc(q, QStringLiteral("S") + id, o.type, id, QStringLiteral("M1"), o.x, o.y, o.w, o.h,
                                    0, -1, -1, -1, QStringLiteral("ana"), QStringLiteral("pc"), 2, 0))
                throw std::runtime_error("object");
        }
        // Installed after the inserts that can throw: the destructor does not run for a half-built
        // world, so an earlier handler would stay behind with a dangling this.
        kfgSetPlainMessageHandler([this](const QString& pText) { messages << pText; });
        dir = vimotest::newTempDir();
    }
    // The handler is global and captures this, so it has to go before the members it writes to.
    ~ExportWorld() { kfgSetPlainMessageHandler({}); }

    // Sets the window's name to the one in the stored row; the image test expects it, cleaned for
    // a file name, in the name the dialog proposes.
    TfrmModel* open()
    {
        TfrmModel* model = world.openModel(150, QStringLiteral("M1"));
        model->ModelName = QStringLiteral("Compras / Pagos");
        return model;
    }

    // Answers the save-picture dialog with the file and the filter (1-based).
    void answerPicture(const QString& pFile, int pFilter)
    {
        // The lambda runs later, from the export command, so the file and filter are captured by
        // value. The proposed name must be read first, because selectFile replaces the selection.
        // Returning true stands for a dialog the user accepted.
        world.window.OnRunPictureDialog = [this, pFile, pFilter](QFileDialog* pDialog) {
            proposed = pDialog->selectedFiles().value(0);
            pDialog->selectNameFilter(pDialog->nameFilters().value(pFilter - 1));
            pDialog->selectFile(pFile);
            return true;
        };
    }

    // Declared first and so destroyed last. By then the destructor body has cleared the handler,
    // so a message raised while the window goes down does not reach the destroyed list.
    explorertest::World world;
    // Every text shown through the plain message handler, in order of arrival; tests that check
    // several calls clear it between them.
    QStringList messages;
    QString dir;
    // What the picture dialog had selected when it came up; null until an answered dialog has run.
    QString proposed;
};

// Counts the pixels far from white, every fourth row and column.
int exportCommandsInk(const QImage& pImage)
{
    int ink = 0;
    // One pixel in sixteen is looked at, so a count of 40 stands for roughly 640 dark or coloured
    // pixels. A null image has no rows and gives 0.
    for (int y = 0; y < pImage.height(); y += 4)
        for (int x = 0; x < pImage.width(); x += 4) {
            const QRgb p = pImage.pixel(x, y);
            // White sums to 765. A pale tint such as (200, 220, 240) sums to 660 and is not
            // counted, while (180, 200, 215) sums to 595 and is.
            ink += (qRed(p) + qGreen(p) + qBlue(p)) < 600 ? 1 : 0;
        }
    return ink;
}

}  // namespace

TEST(ExportCommands, ChosenImageFileIsSplitAndTheFilterSuppliesAMissingImageType)
{
    // A known image extension in the path wins over the filter and is put in lower case:
    // diagram.JPEG with filter 1 stays a JPEG. Any other extension is replaced by the filter's,
    // and a filter number outside the list (9) gives .png. Only the last dot splits, so a.b.PNG
    // keeps the name a.b. A path with no extension at all is refused.
    const struct { const char* path; int filter; bool ok; const char* folder; const char* name; const char* ext; } cases[] = {
        {"/d/diagram.pdf", 2, true, "/d", "diagram", ".jpg"},
        {"/d/diagram.JPEG", 1, true, "/d", "diagram", ".jpeg"},
        {"/d/diagram.txt", 3, true, "/d", "diagram", ".webp"},
        {"/d/diagram.txt", 4, true, "/d", "diagram", ".emf"},
        {"/d/diagram.txt", 5, true, "/d", "diagram", ".bmp"},
        {"/d/diagram.txt", 9, true, "/d", "diagram", ".png"},
        {"/d/a.b.PNG", 2, true, "/d", "a.b", ".png"},
        {"/d/noext", 1, false, "", "", ""},
        {"", 1, false, "", "", ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that the refused rows prove the three results are emptied, not
        // merely left untouched.
        QString folder = QStringLiteral("x"), name = QStringLiteral("x"), ext = QStringLiteral("x");
        EXPECT_EQ(TfrmMDI::FImageFileChoice(QString::fromUtf8(c.path), c.filter, folder, name, ext), c.ok) << c.path;
        EXPECT_EQ(folder, QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(ext, QString::fromUtf8(c.ext)) << c.path;
    }
    // The proposed name of a model named "Compras / Pagos" on 3 March 2025.
    EXPECT_EQ(kfgTimeStampPrefix(QDate(2025, 3, 3)) + kfgCleanFileName(QStringLiteral("Compras / Pagos")),
              QStringLiteral("2025-0303-Compras - Pagos"));
}

TEST(ExportCommands, ImageCommandWritesTheChosenTypeAndThePictureShowsTheModel)
{
    ExportWorld w;
    w.open();
    // A PDF name with the JPG filter is written as JPG.
    w.answerPicture(w.dir + QStringLiteral("/diagram.pdf"), 2);
    w.world.window.actExportImageExecute(nullptr);
    EXPECT_TRUE(QFileInfo(w.proposed).fileName().startsWith(kfgTimeStampPrefix() + QStringLiteral("Compras - Pagos")))
        << w.proposed.toStdString();
    EXPECT_FALSE(QFile::exists(w.dir + QStringLiteral("/diagram.pdf")));
    QImageReader jpg(w.dir + QStringLiteral("/diagram.jpg"));
    // The reader reports jpeg for the .jpg suffix too; a PNG written under that name would not
    // pass.
    EXPECT_EQ(jpg.format(), QByteArray("jpeg"));
    const QImage jpgImage = jpg.read();
    ASSERT_FALSE(jpgImage.isNull()) << jpg.errorString().toStdString();
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join(u'|').toStdString();
    // A PNG at zoom 75: four objects spread over about 450 pixels, each with its outline.
    w.answerPicture(w.dir + QStringLiteral("/diagram.png"), 1);
    w.world.window.actExportImageExecute(nullptr);
    QImageReader png(w.dir + QStringLiteral("/diagram.png"));
    EXPECT_EQ(png.format(), QByteArray("png"));
    const QImage image = png.read();
    ASSERT_FALSE(image.isNull());
    // Kept for looking at by eye; no check depends on this copy.
    image.save(objtest::pictureDir() + QStringLiteral("/export_command_image.png"));
    // 588 units at zoom 75 are 441 pixels plus any margin. The upper limit rules out a picture
    // drawn at twice the size, 882 pixels.
    EXPECT_GT(image.width(), 400);
    EXPECT_LT(image.width(), 800);
    EXPECT_GT(exportCommandsInk(image), 40);
    // The blue task bodies, the green start event and the red end event are all there; the
    // corner is blank.
    int blue = 0, green = 0, red = 0;
    // Each pixel is tested here, not a sample. The tests compare channels with each other, so
    // white, black and grey count for none of them. The counters are not exclusive: (100, 200,
    // 150) adds to both blue and green.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            blue += qBlue(p) > qRed(p) + 25 ? 1 : 0;
            green += qGreen(p) > qRed(p) + 15 && qGreen(p) > qBlue(p) ? 1 : 0;
            red += qRed(p) > qGreen(p) + 40 && qRed(p) > qBlue(p) + 40 ? 1 : 0;
        }
    // At zoom 75 a task covers 120 x 60 = 7200 pixels and an event at most 36 x 36 = 1296, so
    // these limits leave ample room for outlines, text and smoothing.
    EXPECT_GT(blue, 2000);
    EXPECT_GT(green, 100);
    EXPECT_GT(red, 100);
    // The OR forces the alpha to opaque, as qRgb has it, so only the colour of the bottom left
    // pixel is compared.
    EXPECT_EQ(image.pixel(0, image.height() - 1) | 0xFF000000, qRgb(255, 255, 255));
    // Upper-case extensions are written in lower case.
    w.answerPicture(w.dir + QStringLiteral("/upper.JPEG"), 1);
    w.world.window.actExportImageExecute(nullptr);
    EXPECT_TRUE(QFile::exists(w.dir + QStringLiteral("/upper.jpeg")));
}

TEST(ExportCommands, ImageCommandWithoutAnOpenModelSaysSo)
{
    // M1 is stored but open() is not called, so the window has no model to export.
    ExportWorld w;
    bool asked = false;
    // Would record the call and accept the dialog; the command must stop before it gets here.
    w.world.window.OnRunPictureDialog = [&](QFileDialog*) { return asked = true; };
    w.world.window.actExportImageExecute(nullptr);
    EXPECT_FALSE(asked);
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_TRUE(w.messages.first().contains(QStringLiteral("Abra antes o modelo para exportar sua imagem")));
}

TEST(ExportCommands, ModelImageExportRefusesBadIdsNamesTypesAndMissingFolders)
{
    ExportWorld w;
    const QString missing = w.dir + QStringLiteral("/none");
    // Each row breaks one thing and leaves the rest valid, so the message shows which check
    // refused it.
    const struct { const char* id; const char* name; const char* ext; bool missingFolder; const char* message; } cases[] = {
        {"", "a", ".png", false, "Invalid model guid to export"},
        {"M", "a", ".png", false, "Invalid model guid to export"},
        {"M1", "abc.", ".png", false, "Invalid File Name to export"},
        {"M1", ".", ".png", false, "Invalid File Name to export"},
        {"M1", "..", ".png", false, "Invalid File Name to export"},
        {"M1", "a|b", ".png", false, "Invalid File Name to export"},
        {"M1", "a\tb", ".png", false, "Invalid File Name to export"},
        {"M1", "../up", ".png", false, "Invalid File Name to export"},
        {"M1", "a", ".gif", false, "Invalid File Type to export"},
        {"M1", "a", ".png", true, "El directorio no existe o no se puede acceder"},
    };
    for (const auto& c : cases) {
        w.messages.clear();
        EXPECT_FALSE(w.world.window.FExportModelImage(&w.world.window.Services.qryMain, QString::fromUtf8(c.id),
                                                      c.missingFolder ? missing : w.dir, QString::fromUtf8(c.name),
                                                      QString::fromUtf8(c.ext), 75))
            << c.name;
        ASSERT_EQ(w.messages.size(), 1) << c.name;
        EXPECT_TRUE(w.messages.first().contains(QString::fromUtf8(c.message))) << w.messages.first().toStdString();
    }
    // The export refuses a missing folder and does not create it.
    EXPECT_FALSE(QFileInfo::exists(missing));
    // Has to come before the successful export below, which puts a file into this folder.
    EXPECT_TRUE(QDir(w.dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // The parent folder is looked at as well, where "../up" would have landed had it been joined
    // to the path.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(w.dir).absolutePath() + QStringLiteral("/up.png")));
    // The same route renders a stored model that is not open.
    w.messages.clear();
    EXPECT_TRUE(w.world.window.FExportModelImage(&w.world.window.Services.qryMain, QStringLiteral("M1"), w.dir,
                                                 QStringLiteral("stored"), QStringLiteral(".bmp"), 100));
    EXPECT_TRUE(w.messages.isEmpty());
    const QImage bmp = QImageReader(w.dir + QStringLiteral("/stored.bmp")).read();
    ASSERT_FALSE(bmp.isNull());
    EXPECT_GT(exportCommandsInk(bmp), 40);
}

// The picture the exports ask of the main window is drawn beside the window, which takes its posted
// work meanwhile; the file is the one the exporter writes on the window's own thread.
TEST(ExportCommands, TheModelPictureIsDrawnWhileTheWindowTakesItsPostedWork)
{
    ExportWorld w;
    TfrmMDI& window = w.world.window;
    bool returned = false, ranDuring = false;
    // Queued before the export starts. If the export lets events through, the lambda runs while
    // returned is still false and sets ranDuring to true.
    QMetaObject::invokeMethod(&window, [&] { ranDuring = !returned; }, Qt::QueuedConnection);
    EXPECT_TRUE(window.FExportModelImage(&window.Services.qryMain, QStringLiteral("M1"), w.dir, QStringLiteral("beside"),
                                         QStringLiteral(".emf"), 75));
    returned = true;
    // Delivers the call if the export did not, so the lambda has run by the check; returned is
    // then true and ranDuring stays false.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(ranDuring) << "the window stood still while the picture was drawn";
    EXPECT_TRUE(w.messages.isEmpty());

    // The same export made directly, without the window: the agent is given its repository and
    // icons, then its folder, and only then the model to write.
    kClassModelExpoAgent agent;
    const QString here = vimotest::newTempDir();
    ASSERT_TRUE(agent.cPrepareClass(&window.Services.qryMain, &window.Services.Methodology, &window.imgObjectIcon,
                                    &window.imgObjectStatus));
    ASSERT_TRUE(agent.FCheckDirectory(here) && agent.cPrepareDirectory(here, false));
    ASSERT_TRUE(agent.cExportModelToFile(QStringLiteral("M1"), QStringLiteral("here.emf"), 75)) << agent.ResultText.toStdString();
    QFile beside(w.dir + QStringLiteral("/beside.emf")), same(here + QStringLiteral("/here.emf"));
    ASSERT_TRUE(beside.open(QIODevice::ReadOnly) && same.open(QIODevice::ReadOnly));
    const QByteArray bytes = beside.readAll();
    // Keeps two empty or header-only files from passing as equal.
    EXPECT_GT(bytes.size(), 1000);
    EXPECT_EQ(bytes, same.readAll());
}

TEST(ExportCommands, ClipboardCommandPutsTheModelPictureOnTheClipboard)
{
    ExportWorld w;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is shared by the whole process, so a picture left by an earlier test could
    // otherwise satisfy the checks.
    clipboard->clear();
    // No model: nothing copied, nothing said.
    w.world.window.actExportClipboardExecute(nullptr);
    EXPECT_TRUE(clipboard->image().isNull());
    EXPECT_TRUE(w.messages.isEmpty());
    w.open();
    w.world.window.actExportClipboardExecute(nullptr);
    const QImage image = clipboard->image();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 400);
    EXPECT_GT(exportCommandsInk(image), 40);
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_EQ(w.messages.first(),
              QStringLiteral("Imagen del modelo copiada en la memoria.\r\n\r\nPara pegar esta imagen, abra su aplicación "
                             "Windows\r\n\r\ny utilice el acceso directo CONTROL+V.\r\n\r\n"));
    // A bad id is refused with its own text.
    w.messages.clear();
    // Called directly with the id, past the command, which takes the open model.
    EXPECT_FALSE(w.world.window.FCopyModelImageToClipboard(&w.world.window.Services.qryMain, QStringLiteral("M"), 75));
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_EQ(w.messages.first(), QStringLiteral("Error al exportar la imagen del modelo a la memoria\r\n\r\nInvalid "
                                                 "model guid to export to clipboard"));
}

TEST(ExportCommands, PrintCommandWithoutAModelOnlyShowsTheStatusText)
{
    ExportWorld w;
    w.world.window.actExportPrinterExecute(nullptr);
    EXPECT_EQ(w.world.window.staPanels[4]->text(), QStringLiteral("  Modelo a ser impreso no encontrado"));
    // The pointer is still null: the command gave up before a preview was made.
    EXPECT_EQ(w.world.window.frmPrintPreview, nullptr);
}

TEST(ExportCommands, PrintPreviewSavesItsSettingsIntoTheModelWindowOnlyWhenLeftWithSave)
{
    ExportWorld w;
    TfrmModel* model = w.open();
    // Known starting values, both different from what the preview is set to below, so that any
    // transfer shows.
    model->PrintScale = 50;
    model->PrintLandscape = false;
    // Fetched before the command runs so that the timers can act on it; the same preview serves
    // both openings.
    TfrmPrintPreview* preview = w.world.window.FPrintPreview();
    // Leaving with Esc changes nothing.
    QTimer::singleShot(0, preview, [preview] {
        EXPECT_TRUE(preview->isVisible());
        EXPECT_TRUE(preview->PreviewValid);
        EXPECT_EQ(preview->Scale, 50);
        EXPECT_TRUE(preview->rdbPortrait->isChecked());
        // Changes the preview only; after reject() the model window must still hold 50 and
        // portrait.
        preview->FSetScale(150, true, false);
        preview->reject();
    });
    w.world.window.actExportPrinterExecute(nullptr);
    EXPECT_EQ(model->PrintScale, 50);
    EXPECT_FALSE(model->PrintLandscape);
    EXPECT_FALSE(model->Changed);
    // The preview remembers its model after closing, which the second opening builds on.
    EXPECT_EQ(preview->ModelID, QStringLiteral("M1"));
    // Opened again for the same model: not a new model; saving stores scale and orientation.
    QTimer::singleShot(0, preview, [preview] {
        EXPECT_TRUE(preview->ModelLoaded);
        preview->FSetScale(150, true, false);
        preview->rdbLandscape->click();
        // No reject() follows: the save command closes the preview itself, otherwise the call
        // below would not return.
        preview->actSave->trigger();
    });
    w.world.window.actExportPrinterExecute(nullptr);
    EXPECT_TRUE(preview->ModelLoaded);
    EXPECT_EQ(model->PrintScale, 150);
    EXPECT_TRUE(model->PrintLandscape);
    EXPECT_TRUE(model->Changed);
}

TEST(ExportCommands, PrintPreviewOfTheOpenModelPrintsToAPdfPage)
{
    ExportWorld w;
    w.open();
    TfrmPrintPreview* preview = w.world.window.FPrintPreview();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(w.dir + QStringLiteral("/preview.pdf"));
    // The preview gets the address of a printer on this function's stack, so printing has to be
    // finished before the test ends, as it is once the command returns.
    preview->Printer = &printer;
    QTimer::singleShot(0, preview, [preview] {
        preview->actPrint->trigger();
        // Leaves the preview so that the command returns and the file can be read.
        preview->reject();
    });
    w.world.window.actExportPrinterExecute(nullptr);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {w.dir + QStringLiteral("/preview.pdf")});
    // Also false when the program cannot be started, so a machine without pdfinfo fails the test
    // and does not skip it.
    ASSERT_TRUE(info.waitForFinished(30000));
    // The newline after the 1 keeps counts such as 10 or 12 from matching.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    QProcess text;
    // The dash sends the text to standard output, not to a file.
    text.start(QStringLiteral("pdftotext"), {w.dir + QStringLiteral("/preview.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    // Found only if the page holds real text and not just a picture of it. The name keeps its
    // slash here, unlike in the proposed file name.
    EXPECT_TRUE(words.contains(QStringLiteral("Compras / Pagos"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Aprobar"))) << words.toStdString();
}
