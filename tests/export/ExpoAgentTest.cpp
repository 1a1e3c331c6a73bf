// The model export agent: preparation, folders, and every kind of export with its Spanish text.
#include "ExportModel.h"

#include "export/kClassModelExpoAgent.h"
#include "export/kClassModelExport.h"
#include "support/TestEnv.h"
#include "util/kfgFolders.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

// Each test gets the showcase model M1 and an empty folder in Dir, but builds its own agent, so
// the test decides which preparation has been run before an export is tried.
class ExpoAgent : public ExportModelTest
{
protected:
    void SetUp() override
    {
        // The base opens the repository first, because buildShowcase inserts its rows through the
        // query made there.
        ExportModelTest::SetUp();
        buildShowcase();
        Dir = vimotest::newTempDir();
    }
    // The agent gets plain pointers and the fixture keeps ownership. An agent that lives in the
    // test body is gone before TearDown releases the query and the methodology.
    bool prepare(kClassModelExpoAgent& pAgent)
    {
        return pAgent.cPrepareClass(Query.get(), Methodology.get(), &IconList, &StatusList);
    }
    // A void function, as ASSERT_TRUE returns without a value. The byte reaches the disk when the
    // QFile goes out of scope and closes, so the file is complete for the next step.
    static void touch(const QString& pFile)
    {
        QFile file(pFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QString Dir;
};


TEST_F(ExpoAgent, PreparationReportsTheFirstMissingService)
{
    kClassModelExpoAgent agent;
    // Everything is null, yet the text names the query alone: the query is checked before the
    // rest, and the next call shows the methodology checked before the two picture lists.
    EXPECT_FALSE(agent.cPrepareClass(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(agent.ResultText, QStringLiteral("La consulta no fue asignada."));
    EXPECT_FALSE(agent.cPrepareClass(Query.get(), nullptr, nullptr, nullptr));
    EXPECT_EQ(agent.ResultText, QStringLiteral("La metodología no fue asignada."));
    // One list is given and the other left out, then the reverse, so each of the two texts is tied
    // to its own list.
    EXPECT_FALSE(agent.cPrepareClass(Query.get(), Methodology.get(), &IconList, nullptr));
    EXPECT_EQ(agent.ResultText, QStringLiteral("La lista de imágenes de estado de los objetos es obligatoria."));
    EXPECT_FALSE(agent.cPrepareClass(Query.get(), Methodology.get(), nullptr, &StatusList));
    EXPECT_EQ(agent.ResultText, QStringLiteral("La lista de imágenes de iconos de los objetos es obligatoria."));
    // Exports before preparation, even with a folder.
    ASSERT_TRUE(agent.cPrepareDirectory(Dir, false));
    // The folder is ready here, so the refusal can come from the services alone. The failed calls
    // above, three of them with a valid query, must not have left the agent half prepared.
    EXPECT_FALSE(agent.cExportModelToFile(QStringLiteral("M1"), QStringLiteral("a.png"), 100));
    EXPECT_EQ(agent.ResultText, QStringLiteral("El agente de exportación no fue preparado. Ejecute cPrepareClass primero."));
    EXPECT_FALSE(agent.cCopyModelToClipboard(QStringLiteral("M1"), 100));
    EXPECT_EQ(agent.ResultText, QStringLiteral("El agente de exportación no fue preparado. Ejecute cPrepareClass primero."));
    // The same agent succeeds now: earlier failures do not stick.
    ASSERT_TRUE(prepare(agent));
    EXPECT_EQ(agent.ResultText, QStringLiteral("Agente de exportación preparado correctamente."));
    // The opposite case, services without a folder: an export to files is refused, while the
    // clipboard copy works because it writes no file.
    kClassModelExpoAgent noFolder;
    ASSERT_TRUE(prepare(noFolder));
    EXPECT_FALSE(noFolder.cExportModelAllFormats(QStringLiteral("M1"), QStringLiteral("abc"), 100));
    EXPECT_EQ(noFolder.ResultText, QStringLiteral("El directorio de salida no fue preparado. Ejecute cPrepareDirectory primero."));
    EXPECT_TRUE(noFolder.cCopyModelToClipboard(QStringLiteral("M1"), 50));
    EXPECT_EQ(noFolder.ResultText, QStringLiteral("Modelo copiado correctamente al Portapapeles de Windows."));
}

TEST_F(ExpoAgent, FoldersAreCreatedCheckedAndCleared)
{
    kClassModelExpoAgent agent;
    // A name of blanks counts as empty.
    EXPECT_FALSE(agent.cPrepareDirectory(QStringLiteral("  "), false));
    EXPECT_EQ(agent.ResultText, QStringLiteral("El nombre del directorio está vacío."));
    // None of the three levels exists yet. The blank at the end is cut and a slash added, so
    // "/a/b/c " becomes "/a/b/c/" in both OutputDirectory and the text.
    ASSERT_TRUE(agent.cPrepareDirectory(Dir + QStringLiteral("/a/b/c "), false));
    EXPECT_EQ(agent.OutputDirectory, Dir + QStringLiteral("/a/b/c/"));
    EXPECT_EQ(agent.ResultText, QStringLiteral("Directorio preparado correctamente: ") + Dir + QStringLiteral("/a/b/c/"));
    touch(Dir + QStringLiteral("/plain"));
    EXPECT_FALSE(agent.cPrepareDirectory(Dir + QStringLiteral("/plain"), false));
    EXPECT_EQ(agent.ResultText,
              QStringLiteral("Ya existe un archivo con el nombre de directorio especificado: ") + Dir + QStringLiteral("/plain"));
    // The call before this one had succeeded on the same agent. A failed preparation must withdraw
    // that folder, or later exports would go on writing to the old one.
    EXPECT_FALSE(agent.FlagDirectoryReady);
    EXPECT_TRUE(agent.OutputDirectory.isEmpty());
    EXPECT_FALSE(agent.FCheckDirectory(Dir + QStringLiteral("/none")));
    // Compared up to the number and its colon; the wording after them is left open.
    EXPECT_TRUE(agent.ResultText.startsWith(QStringLiteral("El directorio no existe o no se puede acceder: ") + Dir
                                            + QStringLiteral("/none (2: ")));

    // Clearing: files go (read-only ones too), links go as links, sub-folders stay whole.
    const QString out = Dir + QStringLiteral("/out");
    // mkpath makes the parent folder "out" along with "sub".
    ASSERT_TRUE(QDir().mkpath(out + QStringLiteral("/sub")));
    touch(out + QStringLiteral("/one.png"));
    touch(out + QStringLiteral("/locked.png"));
    QFile::setPermissions(out + QStringLiteral("/locked.png"), QFileDevice::ReadOwner);
    touch(out + QStringLiteral("/sub/kept.png"));
    touch(Dir + QStringLiteral("/target.txt"));
    // The link's target lies outside the folder being cleared, so it would vanish if the clearing
    // followed the link instead of removing it.
    ASSERT_TRUE(QFile::link(Dir + QStringLiteral("/target.txt"), out + QStringLiteral("/link.txt")));
    ASSERT_TRUE(agent.cPrepareDirectory(out, true)) << agent.ResultText.toStdString();
    // System makes QDir list links whose target is gone, and Hidden lists dot files, so leftovers
    // of either kind would show up. The sub-folder does not appear because Dirs is not asked for.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList());
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/sub/kept.png")));
    EXPECT_TRUE(QFile::exists(Dir + QStringLiteral("/target.txt")));
    // Only the sub-folder is left in it now; having no file to delete must not count as a failure.
    ASSERT_TRUE(agent.cPrepareDirectory(out, true));  // an empty folder
}

TEST_F(ExpoAgent, ClearingIsRefusedInRootHomeProgramFoldersAndThroughLinks)
{
    kClassModelExpoAgent agent;
    // The root has a text of its own, unlike the folders in the loop below.
    EXPECT_FALSE(agent.cPrepareDirectory(QStringLiteral("/"), true));
    EXPECT_EQ(agent.ResultText, QStringLiteral("Los archivos del directorio raíz no se pueden eliminar: /"));
    const QString program = QDir::cleanPath(kfgProgramFolder());
    // A witness file: it would be lost if one of the refusals below came after the deleting had
    // begun.
    touch(program + QStringLiteral("/precious.txt"));
    const QString linked = Dir + QStringLiteral("/linked");
    // The link's own path lies in the temporary folder and looks harmless; it is refused because
    // of where it leads.
    ASSERT_TRUE(QFile::link(program, linked));
    // The folder above the program's is refused as well. For the link the text shows the link's
    // path, as absoluteFilePath does not resolve links.
    for (const QString& folder : {QDir::homePath(), program, QFileInfo(program).path(), linked}) {
        EXPECT_FALSE(agent.cPrepareDirectory(folder, true)) << folder.toStdString();
        EXPECT_EQ(agent.ResultText, QStringLiteral("Los archivos de este directorio no se pueden eliminar: ")
                                        + QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    }
    EXPECT_TRUE(QFile::exists(program + QStringLiteral("/precious.txt")));
    // The program's own export folders below it may be cleared.
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/Image")));
    touch(program + QStringLiteral("/Image/old.png"));
    // The ban covers the program folder and its parent, not what lies below: clearing Image
    // succeeds and its old picture goes.
    EXPECT_TRUE(agent.cPrepareDirectory(program + QStringLiteral("/Image"), true)) << agent.ResultText.toStdString();
    EXPECT_FALSE(QFile::exists(program + QStringLiteral("/Image/old.png")));
}

TEST_F(ExpoAgent, ExportToFileConfinedToTheFolder)
{
    kClassModelExpoAgent agent;
    ASSERT_TRUE(prepare(agent));
    ASSERT_TRUE(agent.cPrepareDirectory(Dir, false));
    // Names with a backslash, a parent step or a drive colon are refused, and so are empty and
    // blank ones. The text repeats the name untrimmed, so the last case ends in two blanks.
    for (const char* name : {"a\\b.png", "../up.png", "c:x.png", "", "  "}) {
        EXPECT_FALSE(agent.cExportModelToFile(QStringLiteral("M1"), QString::fromLatin1(name), 100));
        EXPECT_EQ(agent.ResultText, QStringLiteral("El nombre del archivo de salida debe contener solo el nombre y la "
                                                   "extensión, sin directorio: ")
                                        + QString::fromLatin1(name));
    }
    // Blanks around the name are cut, the one inside stays: the file is "page one.png".
    ASSERT_TRUE(agent.cExportModelToFile(QStringLiteral("M1"), QStringLiteral("  page one.png "), 100))
        << agent.ResultText.toStdString();
    EXPECT_EQ(agent.ResultText, QStringLiteral("Modelo exportado correctamente: \r\n\r\n") + Dir + QStringLiteral("/\r\npage one.png"));
    EXPECT_TRUE(QFile::exists(Dir + QStringLiteral("/page one.png")));
    // The picture's upper-left corner in model units: the pool's outline at its corner (32, 32),
    // the outer half of its border one unit further out, less the margin of 16.
    EXPECT_EQ(agent.DrawnLeft, 15);
    // The pool's top edge is at 32 too, so the same sum holds: 32 - 1 - 16 = 15.
    EXPECT_EQ(agent.DrawnTop, 15);
    // A well-formed name, refused for its extension.
    EXPECT_FALSE(agent.cExportModelToFile(QStringLiteral("M1"), QStringLiteral("x.gif"), 100));
    EXPECT_EQ(agent.ResultText, QStringLiteral("Filename extension must be BMP, JPG, JPEG, PNG, WEBP, EMF or PDF"));
}

TEST_F(ExpoAgent, ListExportCountsFailuresAndGoesOn)
{
    // M2 has no objects at all and must still give a picture.
    model(QStringLiteral("M2"), 150, QStringLiteral("Second"));
    kClassModelExpoAgent agent;
    ASSERT_TRUE(prepare(agent));
    ASSERT_TRUE(agent.cPrepareDirectory(Dir, true));
    // A null list is an error, while the empty one below is a success with a count of 0.
    EXPECT_FALSE(agent.cExportModelList(nullptr, QStringLiteral("png"), 50));
    EXPECT_EQ(agent.ResultText, QStringLiteral("La lista de IDs de los modelos es obligatoria."));
    const QStringList empty;
    ASSERT_TRUE(agent.cExportModelList(&empty, QStringLiteral("png"), 50));
    EXPECT_EQ(agent.ResultText, QStringLiteral("0 modelo(s) exportados correctamente: ") + Dir + u'/');
    // M9 has no row and stands between the two real models, so M2.png proves that the loop went on
    // after the failure.
    const QStringList ids{QStringLiteral("M1"), QStringLiteral("M9"), QStringLiteral("M2")};
    // The type is accepted with or without its dot. The files are named after the model ids, and
    // the call returns false as soon as one model failed, though two were written.
    EXPECT_FALSE(agent.cExportModelList(&ids, QStringLiteral(".png"), 50));
    EXPECT_EQ(agent.ResultText, QStringLiteral("1 modelo(s) no se pudieron exportar. Los modelos restantes fueron "
                                               "procesados.\r\n\r\nModelo M9: Model not found: M9"));
    EXPECT_TRUE(QFile::exists(Dir + QStringLiteral("/M1.png")));
    EXPECT_TRUE(QFile::exists(Dir + QStringLiteral("/M2.png")));
    // An unknown type is answered once for the whole call, not once for each of the three models.
    EXPECT_FALSE(agent.cExportModelList(&ids, QStringLiteral("gif"), 50));
    EXPECT_EQ(agent.ResultText, QStringLiteral("Mass export file type must be BMP, JPG, JPEG, PNG, WEBP, EMF or PDF"));
}

TEST_F(ExpoAgent, AllFormatsUnderACleanedBaseName)
{
    kClassModelExpoAgent agent;
    ASSERT_TRUE(prepare(agent));
    ASSERT_TRUE(agent.cPrepareDirectory(Dir, false));
    // The PDF step fails until the PDF writers are in; the five pictures before it stay.
    const bool all = agent.cExportModelAllFormats(QStringLiteral("M1"), QStringLiteral("ab"), 50);
    // The base name "ab" is too short and is replaced by "Model"; "abc", one character longer, is
    // kept further down.
    for (const char* extension : {"png", "jpg", "bmp", "emf", "webp"})
        EXPECT_TRUE(QFile::exists(Dir + QStringLiteral("/Model.") + QString::fromLatin1(extension))) << extension;
    // Both outcomes pass, but a failure must be that of the PDF step: a picture format that failed
    // would put its own name in front.
    if (all)
        EXPECT_EQ(agent.ResultText, QStringLiteral("Modelo exportado correctamente en todos los formatos compatibles: ") + Dir + u'/');
    else
        EXPECT_TRUE(agent.ResultText.startsWith(QStringLiteral("PDF: "))) << agent.ResultText.toStdString();
    // Slashes turn into dashes, so "../../escape" becomes "..-..-escape" and stays inside the
    // folder. The result is not checked, since the PDF step may fail.
    agent.cExportModelAllFormats(QStringLiteral("M1"), QStringLiteral("../../escape"), 50);
    EXPECT_TRUE(QFile::exists(Dir + QStringLiteral("/..-..-escape.png")));
    EXPECT_TRUE(agent.cExportModelAllFormats(QStringLiteral("M1"), QStringLiteral("abc"), 50)
                || agent.ResultText.startsWith(QStringLiteral("PDF: ")));
    EXPECT_TRUE(QFile::exists(Dir + QStringLiteral("/abc.webp")));
    EXPECT_FALSE(agent.cExportModelAllFormats(QStringLiteral("M9"), QStringLiteral("abc"), 50));
    // An unknown model already fails at PNG, and the text carries that format's name.
    EXPECT_EQ(agent.ResultText, QStringLiteral("PNG: Model not found: M9"));
}
