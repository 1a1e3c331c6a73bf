// The Ezzar edition: its normaliser, the readers of the model hierarchy, document control,
// origin objects and lists on SQLite and MariaDB, the dialog driven offscreen, and the manual
// read back by python-docx.
#include "EzzarWorld.h"
#include "MorvaineWorld.h"

#include "manuals/FormExportManualEzzar.h"
#include "support/ModalSupport.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "support/TestText.h"
#include "util/kfgConvert.h"
#include "util/kfgDialogs.h"
#include "util/kfgSettings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using ezzartest::EzzarWorld;
using morvainetest::MorvaineWorld;
using morvainetest::show;
using vimotest::DbBackend;
using vimotest::S;

// Runs the manual export against small repositories built per test, from single reader calls up to
// a finished Word file. A database-parameterised fixture calls the dialog's readers directly on a
// hidden dialog and compares the member lists and texts they leave behind. A second fixture, on
// SQLite alone, shows the dialog, drives it with keys and clicks and then inspects folder,
// messages and document. In both, cSetSource has to succeed before anything else is asked of the
// dialog. Several readers take no argument and work on what an earlier call or a public member
// such as ModelID left in the dialog.
TEST(EzzarText, NormaliseCases)
{
    // The end mark is a full stop, added when the text ends in neither a full stop nor a question
    // mark: "Steps:" becomes "Steps:." because a colon does not count. Text that is blank after
    // cleaning stays empty and gets no stop. With LineBreaks off, tab, CR and LF survive while a
    // vertical tab still turns into a blank; a form feed is kept even with LineBreaks on.
    const struct
    {
        const char16_t* Text;
        bool LineBreaks;
        bool EndMark;
        const char16_t* Expected;
    } cases[] = {
        {u"  Line one\r\n\r\nline two  ", true, true, u"Line one line two."},
        {u"Done", true, true, u"Done."},
        {u"Steps:", true, true, u"Steps:."},
        {u"Why?", true, true, u"Why?"},
        {u" \t\x01 ", true, true, u""},
        {u"a\tb\rc\nd\ve", false, false, u"a\tb\rc\nd e"},
        {u"a\n\rb", true, false, u"a b"},
        {u"form\ffeed", true, false, u"form\ffeed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmExportManualEzzar::FTextNormalize(S(c.Text), c.LineBreaks, c.EndMark).toStdString(),
                  QString::fromUtf16(c.Expected).toStdString())
            << QString::fromUtf16(c.Text).toStdString();
    EXPECT_EQ(TfrmExportManualEzzar::FTextNormalize(u'a' + QString(100, u' ') + u'b', true, false), QStringLiteral("a b"));
    // The squeezing of blanks is bounded, and this pair of checks pins the exact border: 102238
    // blanks still shrink to one, 102239 leave two. A loop that runs until no double blank is left
    // would pass here and fail the next check.
    EXPECT_EQ(TfrmExportManualEzzar::FTextNormalize(u'a' + QString(102238, u' ') + u'b', true, false),
              QStringLiteral("a b"));
    EXPECT_EQ(TfrmExportManualEzzar::FTextNormalize(u'a' + QString(102239, u' ') + u'b', true, false),
              QStringLiteral("a  b"));
}

namespace {

// Gives each test its own repository and dialog on the database named by the parameter. The dialog
// is built on the address of the world's Services, so world is declared first: members are
// destroyed in reverse order, and the dialog goes before what it points to.
class EzzarReaders : public ::testing::TestWithParam<DbBackend>
{
protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests can use world and
    // dialog without checking the pointers.
    void SetUp() override
    {
        world = std::make_unique<EzzarWorld>(GetParam());
        ASSERT_TRUE(world->problem().isEmpty()) << world->problem().toStdString();
        dialog = std::make_unique<TfrmExportManualEzzar>(&world->Services);
        ASSERT_TRUE(dialog->cSetSource(world->projectId, world->groupId, id("P4"), 3));
    }
    // Looks a definition up by its short test name. An unknown name gives an empty string rather
    // than a failure, so a typing error here shows up only as a reader finding nothing.
    QString id(const char* pName) const { return world->ids.value(QString::fromUtf8(pName)); }
    std::unique_ptr<EzzarWorld> world;
    std::unique_ptr<TfrmExportManualEzzar> dialog;
};

}  // namespace

TEST_P(EzzarReaders, ModelsAndTheirObjects)
{
    // The parent starts with a value so that the emptiness check further down proves that the call
    // cleared it, not that it was never touched.
    QString name, description, parent = QStringLiteral("x");
    int level = 0;
    ASSERT_TRUE(dialog->FRead_Model(id("L1"), name, description, level, parent));
    EXPECT_EQ(name, QStringLiteral("Level one"));
    EXPECT_EQ(description, QStringLiteral("Pays invoices."));
    EXPECT_EQ(level, 1);
    EXPECT_TRUE(parent.isEmpty()) << "a level-1 model has no parent, whatever it holds";
    // Level 2 without an object that details it.
    ASSERT_TRUE(dialog->FRead_Model(id("L2"), name, description, level, parent));
    // The missing name and description are replaced by fixed Spanish texts, yet the call returns
    // true, since the model itself exists. Level and parent are still the real ones.
    EXPECT_EQ(name, QStringLiteral("Nombre no encontrado"));
    EXPECT_EQ(description, S(u"Descripción no encontrada"));
    EXPECT_EQ(level, 2);
    EXPECT_EQ(parent, id("L1"));
    ASSERT_TRUE(dialog->FRead_Model(id("L3"), name, description, level, parent));
    EXPECT_EQ(name, QStringLiteral("Sales macro"));
    EXPECT_EQ(description, QStringLiteral("Selling things."));
    // Blanks alone: the empty-description text.
    ASSERT_TRUE(dialog->FRead_Model(id("P4"), name, description, level, parent));
    EXPECT_EQ(name, QStringLiteral("Order handling"));
    EXPECT_EQ(description, S(u"Descripción vacía"));
    // An unknown model returns false but still writes its outputs: level -1 and the fallback name
    // replace what the P4 call left in the same variables.
    EXPECT_FALSE(dialog->FRead_Model(QStringLiteral("M{missing}"), name, description, level, parent));
    EXPECT_EQ(level, -1);
    EXPECT_EQ(name, QStringLiteral("Nombre no encontrado"));
}

TEST_P(EzzarReaders, Level3AncestorsAndAssignmentModels)
{
    QString ancestor;
    // The search starts at the model itself, so a level-3 model is its own ancestor, and L5 climbs
    // its parent links to L3. For an unknown id the result is false and the output repeats the id
    // that was asked for.
    const struct
    {
        QString From;
        QString Expected;
        bool Result;
    } cases[] = {
        {id("L3"), id("L3"), true},
        {id("L5"), id("L3"), true},
        {QStringLiteral("M{missing}"), QStringLiteral("M{missing}"), false},
        // Level 2 over level 1, whose parent link names no model: that id, and true.
        {id("L2"), QStringLiteral("M{whatever}"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dialog->FRead_Level3Ancestor(c.From, ancestor), c.Result) << c.From.toStdString();
        EXPECT_EQ(ancestor, c.Expected) << c.From.toStdString();
    }
    // A parent-link loop ends.
    world->setColumn(QStringLiteral("dbModel"), id("L1"), QStringLiteral("ModelIDParent"), id("L2"));
    // L1 now names L2 as its parent and L2 already names L1, so the climb goes L2, L1, L2 without
    // meeting level 3. It has to notice the repeat, stop, and report the id it came back to.
    EXPECT_TRUE(dialog->FRead_Level3Ancestor(id("L2"), ancestor));
    EXPECT_EQ(ancestor, id("L2"));

    QString alloc;
    EXPECT_TRUE(dialog->FRead_AllocModelID(id("P4"), alloc));
    EXPECT_EQ(alloc, id("A"));
    // A second object detailing P4 makes the assignment model ambiguous. The reader then returns
    // false and empties the id found before, instead of choosing one of the two.
    world->setObject(world->addObject(QStringLiteral("Second"), 10), QStringLiteral("ModelIDChild"), id("P4"));
    EXPECT_FALSE(dialog->FRead_AllocModelID(id("P4"), alloc));
    EXPECT_TRUE(alloc.isEmpty());
}

TEST_P(EzzarReaders, DocumentControlWithItsFallbacks)
{
    // FRead_DocumentControl takes no argument; the model it reads is the one in FProcessModelID,
    // so this member must be set before each call.
    dialog->FProcessModelID = id("P4");
    ASSERT_TRUE(dialog->FRead_DocumentControl());
    EXPECT_EQ(dialog->FNumber, QStringLiteral("N-17"));
    EXPECT_EQ(dialog->FVersion, QStringLiteral("2.1"));
    // A missing date becomes a blank to be filled in by hand, and the call still succeeds. The
    // cover date follows the end of validity, not its start.
    EXPECT_EQ(dialog->FValidFrom, QStringLiteral("__/__/____"));
    EXPECT_EQ(dialog->FValidTo, QStringLiteral("31/12/2030"));
    EXPECT_EQ(dialog->FCoverDate, dialog->FValidTo);
    EXPECT_EQ(dialog->FResponsibleDept, QStringLiteral("Finance"));
    // The same dialog is reused on purpose: a model without control data must overwrite the values
    // of P4 with placeholders, or the manual would carry another process's number and version.
    dialog->FProcessModelID = id("L5");
    ASSERT_TRUE(dialog->FRead_DocumentControl());
    EXPECT_EQ(show({dialog->FNumber, dialog->FVersion, dialog->FValidFrom, dialog->FValidTo, dialog->FResponsibleDept,
                    dialog->FCoverDate}),
              show({QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("__/__/____"),
                    QStringLiteral("__/__/____"), QStringLiteral("---"), QStringLiteral("__/__/____")}));
}

TEST_P(EzzarReaders, OriginPositionsAndSystems)
{
    // The result begins with a blank and brackets so that it can be put straight behind a step's
    // name. Names are not merged: two origins called Clerk give two entries.
    EXPECT_EQ(dialog->FRead_OriginPositions(id("P4"), id("Check")).toStdString(), " (Clerk / Clerk / Manager)");
    EXPECT_EQ(dialog->FRead_OriginSystems(id("P4"), id("Check")).toStdString(), " [Billing / ERP]");
    // The origin is looked up within one model, so the same object asked for under L5 gives an
    // empty string, without even the brackets.
    EXPECT_EQ(dialog->FRead_OriginPositions(id("L5"), id("Check")), QString()) << "another model counts nothing";
    // A name joined across a TAB.
    EXPECT_EQ(dialog->FRead_OriginPositions(id("P4"), id("Tabbed")).toStdString(), " (HeadClerk)");
}

TEST_P(EzzarReaders, ListsOfTheProcess)
{
    // FRead_ParentModel and FRead_Macroprocess take no argument and build on the process read
    // here, so this call has to come first.
    ASSERT_TRUE(dialog->FRead_Process(id("P4")));
    EXPECT_EQ(dialog->FProcessName, QStringLiteral("Order handling"));
    EXPECT_TRUE(dialog->FRead_ParentModel());
    EXPECT_EQ(dialog->FParentName, QStringLiteral("Sales macro"));
    EXPECT_TRUE(dialog->FRead_Macroprocess());
    EXPECT_EQ(dialog->FMacroprocessName, QStringLiteral("Sales macro"));
    ASSERT_TRUE(dialog->FList_Departments(id("P4")));
    EXPECT_EQ(show(dialog->FDepartmentName), show({QStringLiteral("Accounts"), QStringLiteral("Billing unit")}));
    ASSERT_TRUE(dialog->FList_Systems(id("P4")));
    // Systems are gathered from the process model and its assignment model together. Entries with
    // the same name but another description are both kept, which is why ERP appears twice.
    EXPECT_EQ(show(dialog->FSystemName), show({QStringLiteral("Billing"), QStringLiteral("ERP"), QStringLiteral("ERP")}));
    // The two ERP entries differ by description; names tie, so either may come first.
    EXPECT_TRUE(dialog->FSystemDescription.mid(1, 2).contains(QStringLiteral("Main system.")))
        << show(dialog->FSystemDescription);
    ASSERT_TRUE(dialog->FList_References(id("P4")));
    EXPECT_EQ(show(dialog->FDocumentName), show({QStringLiteral("Policy")}));
    // 301 units give 300 lines.
    world->bulk([&] {
        // The numbers are padded to three digits, Unit 000 to Unit 300, so the 301 names are all
        // different and the limit alone explains the shorter list.
        for (int i = 0; i < 301; ++i)
            world->place(world->addObject(QStringLiteral("Unit %1").arg(i, 3, 10, QChar(u'0')), 20), id("A"));
    });
    ASSERT_TRUE(dialog->FList_Departments(id("P4")));
    EXPECT_EQ(dialog->FDepartmentName.size(), 300);
    // No assignment model: no departments, systems from the process model alone.
    world->setObject(id("oP"), QStringLiteral("ModelIDAlloc"), QVariant());
    ASSERT_TRUE(dialog->FList_Departments(id("P4")));
    // The list held 300 names after the previous call. It must be emptied even when there is no
    // assignment model to read, and having none counts as success, not as an error.
    EXPECT_TRUE(dialog->FDepartmentName.isEmpty());
    ASSERT_TRUE(dialog->FList_Systems(id("P4")));
    // One of the two ERP entries came from the assignment model and disappears with it; the other
    // belongs to the process model itself.
    EXPECT_EQ(show(dialog->FSystemName), show({QStringLiteral("Billing"), QStringLiteral("ERP")}));
}

// GoogleTest applies this to the whole suite, including the TEST_P cases further down in the file,
// so those run on both databases too. The generator's names become part of the test names and must
// therefore be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Databases, EzzarReaders, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });

// ---- the dialog and its manual --------------------------------------------------------------

namespace {

// Sets up a visible dialog over an SQLite repository, with an empty temporary folder as its
// target, so that the tests can count exactly which files a run leaves there.
struct EzzarWindow : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        // The slash and the colon cannot stand in a file name on every platform, so this project
        // name forces the cleaning that base() expects. The rename comes before cSetSource so that
        // the dialog is given its source with the new name.
        world.exec(QStringLiteral("UPDATE dbDatabase SET Name = ? WHERE DatabaseID = ?"),
                   {QStringLiteral("Bank / Ezzar: Ops"), world.projectId});
        dialog = std::make_unique<TfrmExportManualEzzar>(&world.Services);
        ASSERT_TRUE(dialog->cSetSource(world.projectId, world.groupId, world.ids.value(QStringLiteral("P4")), 3));
        // The closing slash marks the path as a folder to propose names in; the tests also rely on
        // it when they put a file name directly behind it.
        folder = vimotest::newTempDir() + u'/';
        dialog->SaveFileName = folder;
        dialog->show();
        ASSERT_TRUE(vimotest::activate(dialog.get()));
    }
    // The file dialog runner is set through a free function and would outlive the test that
    // installed it. TearDown also runs after a failed assertion, so the reset is not skipped.
    void TearDown() override { kfgSetFileDialogRunner({}); }
    // The name expected from the dialog, without suffix: slash and colon have each become a
    // hyphen, the blanks around them stay. The time stamp is taken anew at each call.
    QString base() const { return kfgTimeStampPrefix() + QStringLiteral("Bank - Ezzar- Ops"); }
    // Delivers the activation directly, without a window manager. sendEvent returns after the
    // dialog has handled the event, so the newly proposed name can be checked on the next line.
    void activateAgain()
    {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(dialog.get(), &activate);
    }

    // Declared before the dialog, and so destroyed after it, because the dialog is built on the
    // address of this world's Services.
    EzzarWorld world{DbBackend::SQLite};
    std::unique_ptr<TfrmExportManualEzzar> dialog;
    QString folder;
};

}  // namespace

TEST_F(EzzarWindow, SourceScopeCases)
{
    const QString model = world.ids.value(QStringLiteral("P4"));
    // The last argument limits how much of the source counts: with -2 both group and model are
    // ignored although their ids are given, with -1 the group is used and the model is still
    // ignored.
    ASSERT_TRUE(dialog->cSetSource(world.projectId, world.groupId, model, -2));
    EXPECT_EQ(dialog->GroupName, QStringLiteral("NOT DEFINED"));
    EXPECT_EQ(dialog->ModelName, QStringLiteral("NOT DEFINED"));
    ASSERT_TRUE(dialog->cSetSource(world.projectId, world.groupId, model, -1));
    EXPECT_EQ(dialog->GroupName, QStringLiteral("Comercial"));
    EXPECT_EQ(dialog->ModelName, QStringLiteral("NOT DEFINED"));
    ASSERT_TRUE(dialog->cSetSource(world.projectId, world.groupId, QString(), 2));
    EXPECT_EQ(dialog->ModelName, QStringLiteral("NOT DEFINED"));
    // An id that names no model is accepted and kept with an empty name. That differs from no id
    // at all, which gives NOT DEFINED.
    ASSERT_TRUE(dialog->cSetSource(world.projectId, world.groupId, QStringLiteral("M{gone}"), 2));
    EXPECT_EQ(dialog->ModelID, QStringLiteral("M{gone}"));
    EXPECT_EQ(dialog->ModelName, QString());
    world.messages.texts.clear();
    // Without a project the call fails with one message. It resets the database name but leaves
    // ModelID as the previous call set it, so after false the members do not all describe one
    // source.
    EXPECT_FALSE(dialog->cSetSource(QString(), world.groupId, model, 2));
    EXPECT_EQ(dialog->DatabaseName, QStringLiteral("NOT DEFINED"));
    EXPECT_EQ(dialog->ModelID, QStringLiteral("M{gone}"));
    ASSERT_EQ(world.messages.texts.size(), 1);
    EXPECT_TRUE(world.messages.texts[0].contains(QStringLiteral("exportar sin una fuente")));
}

TEST_F(EzzarWindow, ProposalsFromTheCleanedProjectName)
{
    activateAgain();
    EXPECT_EQ(dialog->lblFile->text().toStdString(), (base() + QStringLiteral(".docx")).toStdString());
    // The plain name, (1) and (2) are taken one after the other, so the next activation has to
    // offer (3), the first number that is still free.
    for (const QString& taken : {QStringLiteral(".docx"), QStringLiteral(" (1).docx"), QStringLiteral(" (2).docx")})
        ASSERT_TRUE(officetest::writeFile(folder + base() + taken, "x"));
    activateAgain();
    EXPECT_EQ(dialog->lblFile->text().toStdString(), (base() + QStringLiteral(" (3).docx")).toStdString());
}

TEST_F(EzzarWindow, ARunWritesTheManual)
{
    activateAgain();
    // The target is read before the run because a later activation moves the proposal on to the
    // next free name.
    const QString file = folder + dialog->TargetFile;
    QStringList statuses;
    // The status text is collected during the run, since it is cleared at the end: the last entry
    // holds the success text, while afterwards only two blanks are left.
    dialog->OnShowProgress = [&](const QString& pText, int) { statuses << dialog->cStatusText(); };
    // F2 starts the run, and it is over when keyClick returns, so the file and the messages can be
    // checked at once.
    QTest::keyClick(dialog.get(), Qt::Key_F2);
    ASSERT_TRUE(QFileInfo(file).isFile()) << show(world.messages.texts);
    EXPECT_EQ(statuses.last().toStdString(), "  Manual de procedimentos criado");
    EXPECT_EQ(show(world.messages.texts), show({QStringLiteral("Manual de procedimentos criado")}));
    EXPECT_EQ(dialog->DocumentFile, file);
    EXPECT_TRUE(dialog->actView->isEnabled());
    EXPECT_EQ(dialog->cStatusText(), QStringLiteral("  "));
    // The next activation proposes the next free name.
    activateAgain();
    EXPECT_TRUE(dialog->lblFile->text().endsWith(QStringLiteral(" (1).docx")));
    // The folder of the run is remembered in the settings. Both sides go through cleanPath because
    // a closing slash would otherwise make equal folders differ.
    EXPECT_EQ(QDir::cleanPath(kfgGetLastPath(QStringLiteral("Export.Ezzar"), QStringLiteral("MS Word/"))).toStdString(),
              QDir::cleanPath(folder).toStdString());
    ASSERT_TRUE(dialog->grab().save(QDir::current().filePath(QStringLiteral("ezzar-dialog-done.png"))));

    QString problem;
    const QList<QJsonObject> read = morvainetest::readDocuments({file}, &problem);
    ASSERT_EQ(read.size(), 1) << problem.toStdString();
    QStringList h1, h2, styled;
    for (const QJsonValue value : read[0].value(QStringLiteral("body")).toArray()) {
        const QJsonObject block = value.toObject();
        const QString style = block.value(QStringLiteral("style")).toString();
        const QString text = block.value(QStringLiteral("text")).toString();
        // Empty paragraphs serve spacing only; skipping them keeps the comparison to the blocks
        // that carry text.
        if (text.isEmpty())
            continue;
        if (style == QLatin1String("Heading 1"))
            h1 << text;
        else if (style == QLatin1String("Heading 2"))
            h2 << text;
        else
            styled << style + u':' + text;
    }
    // python-docx returns the text of a paragraph without automatic numbering, so the numbers seen
    // here are literally part of the headings.
    EXPECT_EQ(show(h1), show({QStringLiteral("1. OBJECTIVE"), QStringLiteral("2. MACROPROCESS Sales macro"),
                              QStringLiteral("3. PROCESS Order handling"), QStringLiteral("4. GLOSSARY"),
                              QStringLiteral("5. REFERENCE DOCUMENTS"), QStringLiteral("6. COMPLIANCE ATTESTATION"),
                              QStringLiteral("7. CONTROL INFORMATION"), QStringLiteral("8. APPENDIX")}));
    EXPECT_EQ(show(h2), show({QStringLiteral("3.1. Objetive"), QStringLiteral("3.2. Departaments"),
                              QStringLiteral("3.3. Sistems"), QStringLiteral("3.4. Process description")}));
    // The "toc 2" line shows that the entries of the contents are already stored in the file and
    // do not wait for a word processor to update the field.
    for (const char* line : {"Title:MANUAL OF PROCEDURES", "Subtitle:Order handling", "Date:31/12/2030",
                             "index 1:SUMMARY", "toc 2:3.4. Process description", "Normal:Validity: From __/__/____ to 31/12/2030.",
                             "Normal:Departament responsible for the document: Finance."})
        EXPECT_TRUE(styled.contains(QString::fromUtf8(line))) << line << "\n" << show(styled);
    // The footer is searched as one JSON string, so the checks hold wherever in the footer the
    // text stands.
    const QString footer = QJsonDocument(read[0].value(QStringLiteral("footer")).toObject()).toJson();
    EXPECT_TRUE(footer.contains(QStringLiteral("Version 2.1"))) << footer.toStdString();
    EXPECT_TRUE(footer.contains(S(u"Nº N-17")));
    EXPECT_EQ(officetest::xmllintParts(file), QString());
    QStringList links;
    for (const QJsonValue value : read[0].value(QStringLiteral("body")).toArray())
        if (value.toObject().value(QStringLiteral("text")).toString().startsWith(QLatin1String("Accounts")))
            links << value.toObject().value(QStringLiteral("style")).toString();
    // Exactly one block may begin with this name, so a department is neither lost nor written
    // twice.
    EXPECT_EQ(links.size(), 1);

    // LibreOffice lays it out: no footer on the cover, the contents on page 2, one number per
    // list line.
    ASSERT_EQ(officetest::soffice(QStringLiteral("pdf"), {file}, folder), QString());
    const QString pdf = folder + QFileInfo(file).completeBaseName() + QStringLiteral(".pdf");
    // Extracts the text of a single page: first and last page are the same number, and the closing
    // hyphen sends the result to standard output, from where it is returned.
    const auto page = [&](int pPage) {
        return officetest::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                                             QString::number(pPage), QStringLiteral("-l"),
                                                             QString::number(pPage), pdf, QStringLiteral("-")})
            .output;
    };
    EXPECT_FALSE(page(1).contains(QStringLiteral("Version"))) << page(1).toStdString();
    EXPECT_TRUE(page(1).contains(QStringLiteral("MANUAL OF PROCEDURES")));
    EXPECT_TRUE(page(2).contains(QStringLiteral("SUMMARY"))) << page(2).toStdString();
    EXPECT_TRUE(page(2).contains(QStringLiteral("Version 2.1")));
    const QString body = page(3);
    EXPECT_TRUE(body.contains(QRegularExpression(QStringLiteral("1\\.\\s+Accounts\\."))));
    // A number typed into the text besides the one that the list style draws would appear in the
    // layout as "1. 1.". Only a laid-out page can show this, since the stored text lacks the drawn
    // number.
    EXPECT_FALSE(body.contains(QRegularExpression(QStringLiteral("1\\.\\s+1\\."))));
    // Writes the first three pages as small pictures to the working directory, for a look by eye.
    // The test itself checks only that the conversion succeeds.
    ASSERT_EQ(officetest::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                                           QStringLiteral("-l"), QStringLiteral("3"), pdf,
                                                           QDir::current().filePath(QStringLiteral("ezzar-page"))})
                  .exitCode,
              0);
}

TEST_F(EzzarWindow, ClosingTheRunsBoxProposesTheNextFreeName)
{
    // Closing a real message box gives the activation back to the dialog below it.
    world.messages.OnClosed = [this] { activateAgain(); };
    const QString first = folder + base() + QStringLiteral(".docx");
    const QString second = folder + base() + QStringLiteral(" (1).docx");
    EXPECT_EQ(dialog->lblFile->text(), QFileInfo(first).fileName());
    QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
    ASSERT_EQ(show(world.messages.texts), show({QStringLiteral("Manual de procedimentos criado")}));
    ASSERT_TRUE(QFileInfo(first).isFile());
    // The file of the run now exists, so the activation that follows the closed box moves the
    // label from the plain name to (1) without any action by the user.
    EXPECT_EQ(dialog->lblFile->text(), QFileInfo(second).fileName());
    // The bytes are kept so that the comparison after the second run detects a rewrite of the
    // first file, not merely its disappearance.
    const QByteArray written = officetest::readFile(first);

    // The second "Crear manual" writes the next file and leaves the first as it was.
    QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
    EXPECT_EQ(world.messages.texts.size(), 2) << show(world.messages.texts);
    EXPECT_TRUE(QFileInfo(second).isFile());
    EXPECT_EQ(dialog->DocumentFile, second);
    EXPECT_EQ(officetest::readFile(first), written);
    EXPECT_TRUE(dialog->lblFile->text().endsWith(QStringLiteral(" (2).docx"))) << dialog->lblFile->text().toStdString();

    // An aborted run writes nothing; the box after it proposes the same free name again.
    dialog->OnShowProgress = [&](const QString& pText, int) {
        if (pText.contains(QStringLiteral("Topic 2")))
            QTest::mouseClick(dialog->btnAbort, Qt::LeftButton);
    };
    // The click on Abort comes from inside the progress callback, at the text "Topic 2", because
    // the run occupies the thread and this is where the test gets a turn.
    QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
    // value(2) reads the third message and gives an empty string if there is none, so a missing
    // box is reported as a failed comparison instead of an invalid access.
    EXPECT_EQ(world.messages.texts.value(2), S(u" Criación de documentación Word abortada "));
    EXPECT_EQ(officetest::filesIn(folder).size(), 2) << show(officetest::filesIn(folder));
    EXPECT_TRUE(dialog->lblFile->text().endsWith(QStringLiteral(" (2).docx"))) << dialog->lblFile->text().toStdString();
    world.messages.OnClosed = {};
}

TEST_F(EzzarWindow, AnUnwritableTargetWarnsTwice)
{
    // An ordinary file stands where the target path needs a folder. Creating the manual therefore
    // fails for every user, whereas a write-protected folder would not stop an administrator.
    ASSERT_TRUE(officetest::writeFile(folder + QStringLiteral("blocker"), "x"));
    dialog->SaveFileName = folder + QStringLiteral("blocker/manual.docx");
    dialog->FSetTarget(false);
    // An empty path is what a cancelled file dialog returns, so the run gets no other place to
    // write to and no real dialog blocks the test.
    kfgSetFileDialogRunner([](QFileDialog*) { return QString(); });
    world.messages.texts.clear();
    QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
    ASSERT_EQ(world.messages.texts.size(), 2) << show(world.messages.texts);
    for (const QString& text : world.messages.texts)
        EXPECT_TRUE(text.endsWith(folder + QStringLiteral("blocker/manual.docx")));
    // The failed run leaves no partial or temporary file beside the blocker, and DocumentFile
    // stays empty because no manual came into being.
    EXPECT_EQ(officetest::filesIn(folder), QStringList{QStringLiteral("blocker")});
    EXPECT_TRUE(dialog->DocumentFile.isEmpty());
    // View is on after every run and warns without a result.
    EXPECT_TRUE(dialog->actView->isEnabled());
    world.messages.texts.clear();
    // Ctrl+V triggers the View action. With no document to open it has to answer with a single
    // warning.
    QTest::keyClick(dialog.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(world.messages.texts.size(), 1);
    EXPECT_TRUE(world.messages.texts[0].contains(QStringLiteral("abrir el documento")));
}

TEST_F(EzzarWindow, AbortClickedDuringARun)
{
    activateAgain();
    dialog->OnShowProgress = [&](const QString& pText, int) {
        if (pText.contains(QStringLiteral("Topic 2")))
            QTest::mouseClick(dialog->btnAbort, Qt::LeftButton);
    };
    world.messages.texts.clear();
    QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
    EXPECT_EQ(show(world.messages.texts), show({S(u" Criación de documentación Word abortada ")}));
    EXPECT_TRUE(officetest::filesIn(folder).isEmpty());
    // The target folder is remembered although the run was aborted and wrote nothing.
    EXPECT_EQ(QDir::cleanPath(kfgGetLastPath(QStringLiteral("Export.Ezzar"), QStringLiteral("MS Word/"))).toStdString(),
              QDir::cleanPath(folder).toStdString());
}

TEST_P(EzzarReaders, TheProcessDescriptionInFlowOrder)
{
    // The step lines begin with the description of the object type, so the types get known texts
    // first; otherwise the expected lines would depend on what the repository was filled with.
    world->exec(QStringLiteral("UPDATE dbObjectType SET Description = ? WHERE ObjectType = 10"), {QStringLiteral("Process")});
    world->exec(QStringLiteral("UPDATE dbObjectType SET Description = ? WHERE ObjectType = 150"),
                {QStringLiteral("XOR gateway")});
    const QString model = world->addModel(QStringLiteral("Flow"), 150, 4, id("L3"));
    // The model gets its name from the object that details it, so this object has to exist before
    // FRead_Process is called.
    world->setObject(world->addObject(QStringLiteral("Flow object"), 10), QStringLiteral("ModelIDChild"), model);
    QHash<QString, QString> occ;
    // Creates a definition, sets its identifier and places it once in the model. Both ids are
    // stored under the name, because link() needs the definition and the occurrence of either end.
    const auto put = [&](const char* pName, int pType, const QVariant& pIdentifier, const char* pDescription = "") {
        const QString object = world->addObject(QString::fromUtf8(pName), pType, QString::fromUtf8(pDescription));
        world->setObject(object, QStringLiteral("Identifier"), pIdentifier);
        occ[QString::fromUtf8(pName)] = world->place(object, model);
        world->ids[QString::fromUtf8(pName)] = object;
    };
    put("Order received", 160, QVariant());
    put("Order handling", 10, QVariant());
    put("Check request", 190, QStringLiteral("1.2"));
    put("Decide", 150, QVariant());
    put("Approved", 162, QVariant());
    put("Rejected", 162, QVariant(), "Order was rejected");
    put("Ten", 190, QStringLiteral("10"));
    put("Two", 11, QStringLiteral("2"));
    // An empty identifier and a missing one are different cases: the first gives "Actividad :
    // Blank" with the blank before the colon, the second "Actividad: None".
    put("Blank", 16, QStringLiteral(""));
    put("None", 17, QVariant());
    const auto link = [&](const char* pFrom, const char* pTo) {
        world->relate(world->ids.value(QString::fromUtf8(pFrom)), world->ids.value(QString::fromUtf8(pTo)), 1, model,
                      occ.value(QString::fromUtf8(pFrom)), occ.value(QString::fromUtf8(pTo)));
    };
    link("Order handling", "Check request");
    link("Two", "Order received");
    link("Order received", "Check request");
    link("Check request", "Decide");
    link("Decide", "Approved");
    link("Decide", "Rejected");
    link("Approved", "None");
    link("Rejected", "None");

    // FRows_ProcessDescription takes no model, so ModelID is pointed at the new one here in
    // addition to the process read below.
    dialog->ModelID = model;
    ASSERT_TRUE(dialog->FRead_Process(model));
    ASSERT_TRUE(dialog->FRows_ProcessDescription());
    // Activities are ordered by identifier as text: empty, 1.2, 10, 2, and missing ones last.
    // Events that lead into an activity stand before it, those it leads to come after it, so
    // "Order received" appears twice: before 1.2 and after 2. It has flow from "Two" and hence no
    // {INICIO}, unlike "Order handling". "Decide" splits into two events and becomes one line
    // listing both.
    EXPECT_EQ(show(dialog->FStepName),
              show({QStringLiteral("Actividad : Blank"), QStringLiteral("Process: Order handling {INICIO}"),
                    QStringLiteral("Evento: Order received"), QStringLiteral("Actividad 1.2: Check request"),
                    S(u"XOR gateway de División (Evento:Approved, Evento:Rejected:Order was rejected)"),
                    QStringLiteral("Actividad 10: Ten"), QStringLiteral("Actividad 2: Two"),
                    QStringLiteral("Evento: Order received"), QStringLiteral("Evento: Approved"),
                    QStringLiteral("Evento: Rejected"), QStringLiteral("Actividad: None")}));
    // Row 9 is the event "Rejected". In the gateway line its description stands as stored; in its
    // own row it is normalised and receives the closing full stop.
    EXPECT_EQ(dialog->FStepDescription.value(9), QStringLiteral("Order was rejected."));
    // An event with flow only away from it starts the flow, one with flow only into it ends it.
    QStringList lines, descriptions, ids;
    // With false the events after the gateway are returned; the result is their number, and the
    // three lists are filled alongside it.
    EXPECT_EQ(dialog->FRead_ConnectedEvents(occ.value(QStringLiteral("Decide")), false, lines, descriptions, ids), 2);
    EXPECT_EQ(show(lines), show({QStringLiteral("Approved"), QStringLiteral("Rejected")}));
    // Neither count can be -1, so these starting values reveal an output that was not written.
    int successors = -1, predecessors = -1;
    ASSERT_TRUE(dialog->FRead_FlowCounts(occ.value(QStringLiteral("Decide")), successors, predecessors));
    EXPECT_EQ(successors, 2);
    EXPECT_EQ(predecessors, 1);
}

// Relationships whose occurrences and definitions name the activity in lower case and with a
// trailing blank: a server finds them where each reader's own statement found them, SQLite does
// not; what the description reads is what those statements read.
TEST_P(EzzarReaders, RelationshipsNamingTheActivityInAnotherCase)
{
    const bool server = GetParam() == DbBackend::MariaDB;
    world->exec(QStringLiteral("UPDATE dbObjectType SET Description = ? WHERE ObjectType = 150"), {QStringLiteral("XOR gateway")});
    const QString model = world->addModel(QStringLiteral("Case flow"), 150, 4, id("L3"));
    // Turns an id into one that is equal under a comparison ignoring case and trailing blanks, but
    // different byte by byte.
    const auto other = [](const QString& pId) { return pId.toLower() + QLatin1Char(' '); };
    world->bulk([&] {
        world->setObject(world->addObject(QStringLiteral("Case flow object"), 10), QStringLiteral("ModelIDChild"), model);
        const QString activity = world->addObject(QStringLiteral("Revisar"), 190, QStringLiteral("Revisa el pedido"));
        const QString start = world->addObject(QStringLiteral("Llega"), 160);
        const QString position = world->addObject(QStringLiteral("Analista"), 21);
        const QString gateway = world->addObject(QStringLiteral("Conforme"), 150);
        const QString endA = world->addObject(QStringLiteral("Fin A"), 162);
        const QString endB = world->addObject(QStringLiteral("Fin B"), 162);
        const QString activityOcc = world->place(activity, model), startOcc = world->place(start, model),
                      positionOcc = world->place(position, model), gatewayOcc = world->place(gateway, model),
                      endAOcc = world->place(endA, model), endBOcc = world->place(endB, model);
        world->relate(start, other(activity), 1, model, startOcc, other(activityOcc));
        // Only the definition is altered here, while the occurrence is exact. SQLite still finds
        // no position for the activity, so this look-up depends on the definition's id.
        world->relate(position, other(activity), 1, model, positionOcc, activityOcc);
        world->relate(other(activity), gateway, 1, model, other(activityOcc), gatewayOcc);
        // The relationships leaving the gateway use exact ids. On SQLite the gateway is missing
        // from the result only because the step from the activity to it is not found.
        world->relate(gateway, endA, 1, model, gatewayOcc, endAOcc);
        world->relate(gateway, endB, 1, model, gatewayOcc, endBOcc);
    });
    dialog->ModelID = model;
    ASSERT_TRUE(dialog->FRead_Process(model));
    ASSERT_TRUE(dialog->FRows_ProcessDescription());
    // On the server the start event, the position and the gateway are all found, giving three
    // rows. On SQLite the activity stands alone in one row.
    const QStringList expected =
        server ? QStringList{QStringLiteral("Evento: Llega {INICIO}"), QStringLiteral("Actividad: Revisar (Analista)"),
                             QStringLiteral("XOR gateway de División (Evento:Fin A {FIN}, Evento:Fin B {FIN})")}
               : QStringList{QStringLiteral("Actividad: Revisar")};
    EXPECT_EQ(show(dialog->FStepName), show(expected));
}

// More activities than one batch of look-ups holds, each with a start event before it, a
// position feeding it and a splitting gateway after it that leads to the two shared end events;
// the names hold a quote and a backslash.
TEST_P(EzzarReaders, AProcessDescriptionLargerThanABatch)
{
    constexpr int kActivities = 520;
    world->exec(QStringLiteral("UPDATE dbObjectType SET Description = ? WHERE ObjectType = 150"),
                {QStringLiteral("XOR gateway")});
    const QString model = world->addModel(QStringLiteral("Big flow"), 150, 4, id("L3"));
    QStringList expected;
    world->bulk([&] {
        world->setObject(world->addObject(QStringLiteral("Big flow object"), 10), QStringLiteral("ModelIDChild"), model);
        const QString endA = world->addObject(QStringLiteral("End A"), 162);
        const QString endB = world->addObject(QStringLiteral("End B"), 162, QStringLiteral("It's \\ done"));
        const QString endAOcc = world->place(endA, model), endBOcc = world->place(endB, model);
        for (int i = 0; i < kActivities; ++i) {
            // None of the activities has an identifier, so their names decide the order. Padding
            // to three digits makes 010 follow 009 and keeps the text order equal to the order in
            // which expected is built.
            const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString activity = world->addObject(QStringLiteral("O'Brien \\ x ") + n, 190,
                                                      QStringLiteral("Say \"%1\" \\ O'Brien").arg(n));
            const QString start = world->addObject(QStringLiteral("S'\\ ") + n, 160);
            const QString position = world->addObject(QStringLiteral("P'\\ ") + n, 21);
            const QString gateway = world->addObject(QStringLiteral("G'\\ ") + n, 150);
            const QString activityOcc = world->place(activity, model), startOcc = world->place(start, model),
                          positionOcc = world->place(position, model), gatewayOcc = world->place(gateway, model);
            world->relate(start, activity, 1, model, startOcc, activityOcc);
            world->relate(position, activity, 1, model, positionOcc, activityOcc);
            world->relate(activity, gateway, 1, model, activityOcc, gatewayOcc);
            world->relate(gateway, endA, 1, model, gatewayOcc, endAOcc);
            world->relate(gateway, endB, 1, model, gatewayOcc, endBOcc);
            // Each pass adds three rows, so activity i has its start event at 3*i, itself at 3*i+1
            // and its gateway at 3*i+2. The later checks use this arithmetic.
            expected << QStringLiteral("Evento: S'\\ ") + n + QStringLiteral(" {INICIO}")
                     << QStringLiteral("Actividad: O'Brien \\ x ") + n + QStringLiteral(" (P'\\ ") + n + u')'
                     << S(u"XOR gateway de División (Evento:End A {FIN}, Evento:End B {FIN}:It's \\ done)");
        }
    });

    dialog->ModelID = model;
    ASSERT_TRUE(dialog->FRead_Process(model));
    // The second run must give the same 1560 rows; a list that is not emptied first would grow to
    // 3120.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(dialog->FRows_ProcessDescription());
        ASSERT_EQ(dialog->FStepName.size(), 3 * kActivities) << "run " << run;
        EXPECT_EQ(show(dialog->FStepName), show(expected)) << "run " << run;
        // Row 3*517+1 = 1552 is activity 517, near the end of the 520. Its quotes and backslash
        // must arrive unchanged, with only the full stop added; the gateway row after it has no
        // description.
        EXPECT_EQ(dialog->FStepDescription.value(3 * 517 + 1).toStdString(), "Say \"517\" \\ O'Brien.");
        EXPECT_EQ(dialog->FStepDescription.value(3 * 517 + 2), QString());
    }

    // What the description read is not kept: a reader after it sees the repository as it is.
    const QString gatewayOcc = world->text(QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc, dbObject WHERE"
                                                          " dbObjectOcc.ObjectID = dbObject.ObjectID AND Name = ?"),
                                           {QStringLiteral("G'\\ 510")});
    const QString extra = world->addObject(QStringLiteral("Extra"), 162);
    // A relationship needs the definition as well as the occurrence, so the gateway's definition
    // id is looked up from its occurrence. The new event is placed while the arguments are
    // evaluated, hence before relate() runs.
    world->relate(world->text(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID = ?"), {gatewayOcc}), extra,
                  1, model, gatewayOcc, world->place(extra, model));
    int successors = -1, predecessors = -1;
    ASSERT_TRUE(dialog->FRead_FlowCounts(gatewayOcc, successors, predecessors));
    // The two shared end events plus the new one make three. A count of 2 would mean that data
    // loaded for the description was still being used.
    EXPECT_EQ(successors, 3);
    EXPECT_EQ(predecessors, 1);
    ASSERT_TRUE(dialog->FRows_ProcessDescription());
    // Row 3*510+2 = 1532 is the changed gateway. A new description also reads the repository
    // afresh and lists the added event, marked {FIN} because no flow leaves it.
    EXPECT_EQ(dialog->FStepName.value(3 * 510 + 2).toStdString(),
              S(u"XOR gateway de División (Evento:End A {FIN}, Evento:End B {FIN}:It's \\ done, Evento:Extra {FIN})")
                  .toStdString());
}
