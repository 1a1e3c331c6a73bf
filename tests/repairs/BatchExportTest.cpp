// The developer panel's two image exports: every model of the explorer's project as PNG files
// named by model id, and the open model in every image type. Each file is read back by an
// independent reader (ImageMagick's identify, pdfinfo, LibreOffice for the EMF).

#include "ToolsWorld.h"

#include "export/kClassModelExpoAgent.h"
#include "support/ObjControlSupport.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "util/kfgFolders.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QToolButton>

using toolstest::Backend;
using toolstest::ToolsWorld;
using toolstest::Writer;

namespace {

// Six models of D1 in two groups with sub-levels, each with its own number of tasks (so each
// picture has its own width); D2 has no model. M22's name has two characters.
void exportProject(Writer& w)
{
    w.group("G2", "D1", "Segundo");
    const struct { const char* id; const char* group; const char* parent; const char* name; int level; } models[] = {
        {"M1", "G1", nullptr, "Uno", 1},  {"M11", "G1", "M1", "Uno uno", 2}, {"M111", "G1", "M11", "Uno uno uno", 3},
        {"M2", "G2", nullptr, "Dos", 1},  {"M21", "G2", "M2", "Dos uno", 2}, {"M22", "G2", "M2", "DD", 2},
    };
    int n = 0;
    for (const auto& m : models) {
        w.model(m.id, m.group, m.parent, m.name, 150, m.level);
        ++n;
        for (int i = 0; i < n; ++i) {
            const QByteArray object = QByteArray("O") + m.id + '_' + QByteArray::number(i);
            const QByteArray occ = QByteArray("S") + m.id + '_' + QByteArray::number(i);
            w.object(object.constData(), "GR", 190, QStringLiteral("Tarea %1").arg(i));
            w.occurrence(occ.constData(), object.constData(), m.id, 190, 100 + 220 * i, 100 + 40 * i);
        }
    }
    w.project("D2", "Vacío");
    w.group("H1", "D2", "Vacío");
}

const QStringList kSixModels{"M1", "M11", "M111", "M2", "M21", "M22"};

// identify's format and size of a picture, "PNG 300x200"; the reason when it cannot read it.
QString identify(const QString& pFile)
{
    const officetest::ToolResult result =
        officetest::run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %wx%h"), pFile});
    return result.exitCode == 0 ? result.output.trimmed() : QStringLiteral("unreadable: ") + result.errors;
}

// The size the agent gives one model at the zoom, read by identify from a file of its own.
QString sizeAt(ToolsWorld& pWorld, const QString& pModel, int pZoom)
{
    kClassModelExpoAgent agent;
    const QString folder = vimotest::newTempDir();
    TfrmMDI& mdi = pWorld.mdi();
    if (!agent.cPrepareClass(&mdi.Services.qryMain, &mdi.Services.Methodology, &mdi.imgObjectIcon, &mdi.imgObjectStatus)
        || !agent.cPrepareDirectory(folder, false) || !agent.cExportModelToFile(pModel, pModel + QStringLiteral(".png"), pZoom))
        return agent.ResultText;
    return identify(folder + u'/' + pModel + QStringLiteral(".png")).section(u' ', 1);
}

// The panel shown for the test, on the support tab opened by a click on its header; then a click
// on the button.
void clickPanelButton(TfrmMDI& pMdi, QToolButton* pButton)
{
    pMdi.pnlDevelop->setVisible(true);
    for (QPushButton* header : pMdi.MenuTitlePanels) {
        if (pButton->isVisible())
            break;
        if (header) {
            QTest::mouseClick(header, Qt::LeftButton);
            QApplication::processEvents();
        }
    }
    ASSERT_TRUE(pButton->isVisible());
    QCursor::setPos(pButton->mapToGlobal(pButton->rect().center()));
    QTest::mouseClick(pButton, Qt::LeftButton);
    QApplication::processEvents();
}

void touch(const QString& pFile)
{
    QFile file(pFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
}

}  // namespace

TEST(BatchExport, EveryModelOfTheNodesProjectAsAPngNamedByItsIdIntoTheClearedFolder)
{
    ToolsWorld world(Backend::SQLite, exportProject);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    TfrmMDI& mdi = world.mdi();
    const QString folder = kfgProgramFolder() + QStringLiteral("@ExportModel/Project/PNG");
    EXPECT_EQ(TfrmMDI::FExportModelFolder() + QStringLiteral("Project/PNG"), folder);
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    touch(folder + QStringLiteral("/old.png"));
    touch(folder + QStringLiteral("/sub/kept.png"));

    // No node: the message, the folder as it was.
    mdi.ExplorerServices.ProcessExplorer.cNodeSelect(nullptr);
    clickPanelButton(mdi, mdi.btnExportModel_List);
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Erro ao tentar ler dados do projeto.")});
    EXPECT_EQ(officetest::filesIn(folder), QStringList{"old.png"});

    QStringList expected;
    for (const QString& id : kSixModels)
        expected << id + QStringLiteral(".png");
    expected.sort();
    // A group node and a sub-level model node both export the whole project.
    for (const char* node : {"G2", "M111"}) {
        SCOPED_TRACE(node);
        world.boxes().clear();
        if (QLatin1String(node) == QLatin1String("G2")) {
            ASSERT_TRUE(world.client().click(QStringLiteral("D1")));
            ASSERT_TRUE(world.client().click(QStringLiteral("G2")));
        } else {
            ASSERT_TRUE(world.open(node));
        }
        clickPanelButton(mdi, mdi.btnExportModel_List);
        EXPECT_TRUE(world.boxes().texts().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
        EXPECT_EQ(officetest::filesIn(folder), expected);
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/sub/kept.png")));
    }
    // Each file is that model's picture at 75 %: each model has one task more than the one
    // before, 220 points further right, so each picture is 165 pixels wider.
    int width = 0;
    for (const QString& id : kSixModels) {
        const QString size = sizeAt(world, id, 75);
        EXPECT_EQ(identify(folder + u'/' + id + QStringLiteral(".png")), QStringLiteral("PNG ") + size) << id.toStdString();
        const int next = size.section(u'x', 0, 0).toInt();
        if (width > 0) {
            EXPECT_NEAR(next - width, 165, 2) << id.toStdString();
        }
        width = next;
    }

    // For a look: the widest model's picture.
    const QString look = objtest::pictureDir() + QStringLiteral("/batch_export_M22.png");
    QFile::remove(look);
    EXPECT_TRUE(QFile::copy(folder + QStringLiteral("/M22.png"), look));

    // A project without models: the folder emptied, nothing written, nothing shown.
    world.boxes().clear();
    ASSERT_TRUE(world.client().click(QStringLiteral("D2")));
    clickPanelButton(mdi, mdi.btnExportModel_List);
    EXPECT_TRUE(world.boxes().texts().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
    EXPECT_TRUE(officetest::filesIn(folder).isEmpty()) << officetest::filesIn(folder).join(u',').toStdString();
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/sub/kept.png")));
}

TEST(BatchExport, WhatTheWorkerSaysForABadExtensionABlockedFolderAndAModelIdNoFileMayCarry)
{
    ToolsWorld world(Backend::SQLite, [](Writer& w) {
        exportProject(w);
        w.model("M|3", "G1", nullptr, "Barra", 150, 1);
    });
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    TfrmMDI& mdi = world.mdi();
    AdoQuery* q = &mdi.Services.qryMain;
    ASSERT_TRUE(world.client().click(QStringLiteral("D1")));
    const QString scratch = vimotest::newTempDir();
    const QString folder = scratch + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(folder));
    touch(folder + QStringLiteral("/old.png"));

    // An extension outside the seven, in any case; upper-case ones pass.
    EXPECT_FALSE(mdi.FExportModelList(q, 1, QString(), QStringLiteral(".gif"), folder, 75));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Extension not support by the class.")});
    EXPECT_EQ(officetest::filesIn(folder), QStringList{"old.png"});

    // A file where the folder should be: the agent's message, nothing written.
    world.boxes().clear();
    touch(scratch + QStringLiteral("/blocked"));
    EXPECT_FALSE(mdi.FExportModelList(q, 1, QString(), QStringLiteral(".PNG"), scratch + QStringLiteral("/blocked"), 75));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Ya existe un archivo con el nombre de directorio especificado: ")
                                                  + scratch + QStringLiteral("/blocked")});
    EXPECT_EQ(officetest::filesIn(scratch), QStringList{"blocked"});
    EXPECT_EQ(officetest::filesIn(folder), QStringList{"old.png"});

    // The model whose id is no file name gets its line; the others are written. The group scope
    // and an extra condition from code.
    world.boxes().clear();
    EXPECT_FALSE(mdi.FExportModelList(q, 1, QString(), QStringLiteral(".JPG"), folder, 75));
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("1 modelo(s) no se pudieron exportar. Los modelos restantes "
                                                                "fueron procesados.\r\n\r\nModelo M|3: ModelID cannot be "
                                                                "used as a file name: M|3")});
    QStringList jpgs;
    for (const QString& id : kSixModels)
        jpgs << id + QStringLiteral(".jpg");
    jpgs.sort();
    EXPECT_EQ(officetest::filesIn(folder), jpgs);
    EXPECT_EQ(identify(folder + QStringLiteral("/M2.jpg")).section(u' ', 0, 0), QStringLiteral("JPEG"));

    world.boxes().clear();
    ASSERT_TRUE(world.client().click(QStringLiteral("G2")));
    EXPECT_TRUE(mdi.FExportModelList(q, 2, QStringLiteral("ModelID <> 'M21'"), QStringLiteral(".bmp"), folder, 75));
    EXPECT_TRUE(world.boxes().texts().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(officetest::filesIn(folder), (QStringList{"M2.bmp", "M22.bmp"}));
    // The model scope: the node's model and its sub-levels.
    ASSERT_TRUE(world.open("M11"));
    EXPECT_TRUE(mdi.FExportModelList(q, 3, QString(), QStringLiteral(".webp"), folder, 75));
    EXPECT_EQ(officetest::filesIn(folder), (QStringList{"M11.webp", "M111.webp"}));
    EXPECT_EQ(identify(folder + QStringLiteral("/M111.webp")).section(u' ', 0, 0), QStringLiteral("WEBP"));
    // Without the node of its scope each step names what it misses.
    world.boxes().clear();
    ASSERT_TRUE(world.client().click(QStringLiteral("D1")));
    EXPECT_FALSE(mdi.FExportModelList(q, 2, QString(), QStringLiteral(".png"), folder, 75));
    EXPECT_FALSE(mdi.FExportModelList(q, 3, QString(), QStringLiteral(".png"), folder, 75));
    EXPECT_EQ(world.boxes().texts(), (QStringList{QStringLiteral("Erro ao tentar ler dados do grupo."),
                                                  QStringLiteral("Erro ao tentar ler dados do modelo.")}));
    EXPECT_EQ(officetest::filesIn(folder), (QStringList{"M11.webp", "M111.webp"}));
}

TEST(BatchExport, TheOpenModelInEveryImageTypeEachReadByItsOwnReader)
{
    ToolsWorld world(Backend::SQLite, exportProject);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    TfrmMDI& mdi = world.mdi();
    const QString folder = kfgProgramFolder() + QStringLiteral("@ExportModel/Test_All_Types");

    clickPanelButton(mdi, mdi.btnExportMode_TestAllTypes);
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Abra antes o modelo para exportar sua imagem")});
    EXPECT_FALSE(QFileInfo::exists(folder));

    // A two-character name: the base name "Model".
    ASSERT_TRUE(world.open("M22"));
    world.boxes().clear();
    clickPanelButton(mdi, mdi.btnExportMode_TestAllTypes);
    EXPECT_EQ(world.boxes().texts(), QStringList{QStringLiteral("Modelo exportado correctamente en todos los formatos "
                                                                "compatibles: ")
                                                 + folder + u'/'});
    EXPECT_EQ(officetest::filesIn(folder),
              (QStringList{"Model.bmp", "Model.emf", "Model.jpg", "Model.pdf", "Model.png", "Model.webp"}));
    const QString size = sizeAt(world, QStringLiteral("M22"), 75);
    const struct { const char* file; const char* format; } rasters[] = {
        {"Model.png", "PNG"}, {"Model.jpg", "JPEG"}, {"Model.bmp", "BMP3"}, {"Model.webp", "WEBP"}};
    for (const auto& r : rasters)
        EXPECT_EQ(identify(folder + u'/' + QLatin1String(r.file)), QLatin1String(r.format) + u' ' + size) << r.file;
    EXPECT_EQ(officetest::pdfPages(folder + QStringLiteral("/Model.pdf")), 1);
    const QString converted = vimotest::newTempDir();
    ASSERT_EQ(officetest::soffice(QStringLiteral("png"), {folder + QStringLiteral("/Model.emf")}, converted), QString());
    EXPECT_TRUE(identify(converted + QStringLiteral("/Model.png")).startsWith(QStringLiteral("PNG ")))
        << identify(converted + QStringLiteral("/Model.png")).toStdString();

    // A longer name is the base name; the earlier run's files go.
    ASSERT_TRUE(world.open("M11"));
    world.boxes().clear();
    clickPanelButton(mdi, mdi.btnExportMode_TestAllTypes);
    EXPECT_EQ(officetest::filesIn(folder), (QStringList{"Uno uno.bmp", "Uno uno.emf", "Uno uno.jpg", "Uno uno.pdf",
                                                        "Uno uno.png", "Uno uno.webp"}));
}

TEST(BatchExport, AnErrorThatEscapesTheExportIsShownAndTakesTheHourglassAlong)
{
    ToolsWorld world(Backend::SQLite, exportProject);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    TfrmMDI& mdi = world.mdi();
    ASSERT_TRUE(world.client().click(QStringLiteral("D1")));
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const struct { const char* Case; std::function<void()> Raise; QString Shown; } cases[] = {
        {"with a message", [] { throw std::runtime_error("disco lleno"); },
         QStringLiteral("Erro inesperado durante a exportação.\r\n\r\ndisco lleno")},
        {"without a message", [] { throw std::runtime_error(""); }, QStringLiteral("Erro inesperado durante a exportação.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        world.boxes().clear();
        Qt::CursorShape during = Qt::ArrowCursor;
        mdi.OnBatchExportRun = [&] {
            if (const QCursor* cursor = QGuiApplication::overrideCursor())
                during = cursor->shape();
            c.Raise();
        };
        clickPanelButton(mdi, mdi.btnExportModel_List);
        EXPECT_EQ(during, Qt::WaitCursor);
        EXPECT_EQ(world.boxes().texts(), QStringList{c.Shown});
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass stays after the error";
    }
    // The next run goes through and leaves no hourglass either.
    world.boxes().clear();
    mdi.OnBatchExportRun = nullptr;
    clickPanelButton(mdi, mdi.btnExportModel_List);
    EXPECT_TRUE(world.boxes().texts().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(officetest::filesIn(kfgProgramFolder() + QStringLiteral("@ExportModel/Project/PNG")).size(), 6);
}
