/*
 * Checks how links, folders and documents get opened, with every desktop effect caught by a
 * recorder instead of taking place. A ShellRecorder installs itself as message window, plain
 * message handler and shell hooks. The tests then call the shell or document functions and read
 * what reached its lists. The Shell tests cover which targets are accepted and how a refusal is
 * worded, while the Documents tests cover page and zoom texts, file checks and the viewer's
 * command line. The installed handlers are global, so one recorder must be gone before the next is
 * created.
 */
#include "util/kMessageWindows.h"
#include "util/kfgDocuments.h"
#include "util/kfgShell.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Stands in for the message window and keeps what it is told. Both setters append one text and one
// kind per call, so the two lists stay the same length and equal indexes belong to the same
// message. The title is dropped.
class ShellMessageWindow : public kMessageWindow
{
public:
    void FSetMessage(const QString& pText, int pKind) override
    {
        texts.append(pText);
        kinds.append(pKind);
    }
    void FSetTitledMessage(const QString&, const QString& pText, bool, int pKind) override
    {
        texts.append(pText);
        kinds.append(pKind);
    }
    // Returns at once, so a test that provokes a message runs on without anybody closing a box.
    void cShowModal() override {}
    QStringList texts;
    QList<int> kinds;
};

// Records what would reach the desktop; nothing is launched.
struct ShellRecorder
{
    ShellMessageWindow window;
    QList<QUrl> opened;
    QList<QStringList> started;  // program, then arguments
    QStringList plain;
    // What the open hook answers. The URL is recorded before the answer is given, so a failed
    // attempt still counts in opened.
    bool openResult = true;
    bool startResult = true;
    // Handed out as the program associated with PDF files; clearing it makes the lookup hook
    // report that there is none.
    QString viewerPath = QStringLiteral("/usr/bin/okular");

    ShellRecorder()
    {
        kfgRegisterSystemWindows(&window, nullptr);
        kfgSetPlainMessageHandler([this](const QString& text) { plain.append(text); });
        kfgSetShellHooks(kShellHooks{
            [this](const QUrl& url) { opened.append(url); return openResult; },
            [this](const QString& program, const QStringList& arguments) {
                // The program goes in front of its arguments, so one list comparison checks the
                // whole command line and its order.
                started.append(QStringList{program} + arguments);
                return startResult;
            },
            [this](QString& path, QString& name) {
                if (viewerPath.isEmpty())
                    return false;
                path = viewerPath;
                // Only the last part of the path becomes the name: "/usr/bin/okular" gives
                // "okular".
                name = QFileInfo(viewerPath).fileName();
                return true;
            }});
    }
    ~ShellRecorder()
    {
        // Everything installed in the constructor is taken out here, while the members still
        // exist. Otherwise the global hooks would keep pointing at a destroyed recorder and the
        // next message or open call would use it.
        kfgResetShellHooks();
        kfgSetPlainMessageHandler(nullptr);
        kfgRegisterSystemWindows(nullptr, nullptr);
    }
};

// Creates a one-byte file in an existing folder and returns its full path. The executable flag
// matters to the shell tests, which expect a file to be refused for that permission alone.
QString FMakeFile(const QString& pFolder, const QString& pName, bool pExecutable = false)
{
    const QString path = pFolder + QLatin1Char('/') + pName;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    file.close();
    // The owner's execute bit is added to the permissions already there, so the file stays
    // readable and writable.
    if (pExecutable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

// Fixed start of each shell error box. The target follows it directly, then two line breaks and
// the reason in parentheses, so the spaces and CR LF pairs here are part of the compared text.
const QString kHeading = QStringLiteral(" GERENCIAMENTO DEL OBJETO \r\n \r\n Sistema no puede abrir el link \r\n \r\n ");

}  // namespace

TEST(Shell, ReasonTexts)
{
    // The blanks around the reasons belong to the result, because the error box puts its
    // parentheses directly against them. The text for 31 has no blank at the end, unlike the
    // others. Codes without a text of their own, such as 26 or 42, must give an empty string.
    const struct { int code; const char16_t* reason; } cases[] = {
        {0, u" El sistema operativo está fuera de memoria/recursos  "},
        {2, u" El archivo especificado no fue encontrado "},
        {3, u" El camino especificado no fue encontrado "},
        {5, u" El sistema operativo negó el acceso al archivo "},
        {8, u" No había bastante memoria para completar el operación "},
        {31, u" Hay ninguna aplicación asociada con la extensión del archivo"},
        {26, u""}, {28, u""}, {30, u""}, {33, u""}, {42, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgShellReason(c.code), QString::fromUtf16(c.reason)) << c.code;
}

TEST(Shell, OpensOnlyLinksFoldersAndDocuments)
{
    const QString folder = vimotest::newTempDir();
    const QString document = FMakeFile(folder, QStringLiteral("notes.txt"));
    // This name has no extension, so only the execute permission can get it refused. The next two
    // files are the opposite case: they lack that permission and must be refused for their
    // extension, in upper case too.
    const QString program = FMakeFile(folder, QStringLiteral("tool"), true);
    const QString launcher = FMakeFile(folder, QStringLiteral("start.desktop"));
    const QString jar = FMakeFile(folder, QStringLiteral("app.JAR"));
    const struct { QString target; int code; QString opened; } cases[] = {
        {QStringLiteral("https://example.org/page"), eShellDone, QStringLiteral("https://example.org/page")},
        {QStringLiteral("http://example.org"), eShellDone, QStringLiteral("http://example.org")},
        {QStringLiteral("www.example.org"), eShellDone, QStringLiteral("http://www.example.org")},
        {QStringLiteral("mailto:someone@example.org"), eShellDone, QStringLiteral("mailto:someone@example.org")},
        {document, eShellDone, QUrl::fromLocalFile(document).toString()},
        {QUrl::fromLocalFile(document).toString(), eShellDone, QUrl::fromLocalFile(document).toString()},
        {folder, eShellDone, QUrl::fromLocalFile(folder).toString()},
        {program, eShellAccessDenied, QString()},
        {launcher, eShellAccessDenied, QString()},
        {jar, eShellAccessDenied, QString()},
        {QStringLiteral("/bin/sh"), eShellAccessDenied, QString()},
        {QStringLiteral("javascript:alert(1)"), eShellAccessDenied, QString()},
        {QStringLiteral("smb://server/share"), eShellAccessDenied, QString()},
        {QStringLiteral("ftp://example.org/file"), eShellAccessDenied, QString()},
        {folder + QStringLiteral("/missing.txt"), eShellFileNotFound, QString()},
        {folder + QStringLiteral("/no/such/folder/file.txt"), eShellPathNotFound, QString()},
        {QString(), eShellFileNotFound, QString()},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each row starts the lists at zero, so the size check below counts
        // the calls of this row alone.
        ShellRecorder recorder;
        EXPECT_EQ(kfgShellExecute(c.target), c.code) << c.target.toStdString();
        // For a refused target the code is not enough: the open hook must not have been reached at
        // all.
        if (c.opened.isEmpty())
            EXPECT_TRUE(recorder.opened.isEmpty()) << c.target.toStdString();
        else if (recorder.opened.size() == 1)
            EXPECT_EQ(recorder.opened.first().toString(), c.opened) << c.target.toStdString();
        else
            ADD_FAILURE() << "opened " << recorder.opened.size() << " times: " << c.target.toStdString();
        // Accepted or not, a target never leads to a program start; opening goes through the URL
        // hook only.
        EXPECT_TRUE(recorder.started.isEmpty());
    }
}

TEST(Shell, FailureShowsOneErrorBoxWithTheReason)
{
    const QString folder = vimotest::newTempDir();
    {
        // Each case has its own block, so its recorder is destroyed, and the hooks reset, before
        // the next one registers. With two alive at once, the end of the inner one would also
        // disconnect the outer.
        ShellRecorder recorder;
        const QString missing = folder + QStringLiteral("/x.txt");
        EXPECT_FALSE(kfgShellOpen(missing, QStringLiteral("0")));
        // ASSERT leaves the test when the count is wrong, so first() is never called on an empty
        // list.
        ASSERT_EQ(recorder.window.texts.size(), 1);
        EXPECT_EQ(recorder.window.kinds.first(), 2);
        EXPECT_EQ(recorder.window.texts.first(),
                  kHeading + missing + QStringLiteral("\r\n\r\n ( El archivo especificado no fue encontrado )"));
    }
    {
        ShellRecorder recorder;
        recorder.openResult = false;  // no program for this kind of file
        const QString document = FMakeFile(folder, QStringLiteral("data.xyz"));
        // The file exists and passes the checks, so the failure comes from the open hook alone. It
        // must be reported with the reason text for code 31, which is why no blank stands before
        // the closing parenthesis.
        EXPECT_FALSE(kfgShellOpen(document, QString()));
        ASSERT_EQ(recorder.window.texts.size(), 1);
        EXPECT_TRUE(recorder.window.texts.first().endsWith(
            QStringLiteral("( Hay ninguna aplicación asociada con la extensión del archivo)")));
    }
    {
        ShellRecorder recorder;
        EXPECT_TRUE(kfgShellOpen(QStringLiteral("https://example.org"), QStringLiteral("--evil")));
        EXPECT_TRUE(recorder.window.texts.isEmpty());
        EXPECT_TRUE(recorder.started.isEmpty()) << "parameters start nothing";
    }
}

TEST(Shell, LongTargetsAreShortenedInTheMessage)
{
    // The limit is 60 characters: this one has a slash and 59 letters and stays whole. The next
    // has one more, so it is cut at the front to "..." plus 57 characters. The final "b" shows
    // that the end of the path, where the file name is, survives.
    const QString sixty = QStringLiteral("/") + QString(59, QLatin1Char('a'));
    const QString sixtyOne = QStringLiteral("/") + QString(59, QLatin1Char('a')) + QStringLiteral("b");
    EXPECT_EQ(kfgShellShownTarget(sixty), sixty);
    const QString shown = kfgShellShownTarget(sixtyOne);
    EXPECT_EQ(shown.size(), 60);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("...")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("ab")));
    ShellRecorder recorder;
    // The path does not exist, so the call fails and produces the box whose text is examined
    // below.
    kfgShellOpen(sixtyOne, QString());
    ASSERT_EQ(recorder.window.texts.size(), 1);
    EXPECT_TRUE(recorder.window.texts.first().startsWith(kHeading + shown + QStringLiteral("\r\n\r\n (")));
}

TEST(Documents, ReadsPageAndZoom)
{
    // Keys match in any case, with blanks allowed around the equals sign, and also inside a longer
    // word, as "homepage=4" shows. A value that is missing, not a number, below 1 or too large for
    // an int leaves the default, page 1 or zoom 100. The result is true as soon as one of the two
    // was read: "ZOOM = 80" gives page 1, zoom 80 and true.
    const struct { const char* text; int page; int zoom; bool read; } cases[] = {
        {"Page=3, Zoom=150", 3, 150, true},
        {"ZOOM = 80", 1, 80, true},
        {"page=0", 1, 100, false},
        {"page=x", 1, 100, false},
        {"p=3", 1, 100, false},
        {"", 1, 100, false},
        {"page=3;zoom=150,x", 1, 150, true},  // the page value ends at the comma: "3;zoom=150"
        {"homepage=4", 4, 100, true},
        {"Page = 2 ; Zoom = 75", 2, 75, true},
        {"page=-2&zoom=99999999999", 1, 100, false},
    };
    for (const auto& c : cases) {
        // No row expects -7, so a result that was never assigned would show. The parser has to
        // fill in both defaults even when it returns false.
        int page = -7;
        int zoom = -7;
        EXPECT_EQ(kfgPdfParsePageZoom(QString::fromUtf8(c.text), page, zoom), c.read) << c.text;
        EXPECT_EQ(page, c.page) << c.text;
        EXPECT_EQ(zoom, c.zoom) << c.text;
    }
    // The single-value reader works the other way round: on failure it keeps its hands off the
    // variable, so a caller can put the default there beforehand. A blank parameter name is a
    // failure as well.
    int value = 9;
    EXPECT_FALSE(kfgPdfReadParam(QStringLiteral("page=abc"), QStringLiteral("page="), value));
    EXPECT_EQ(value, 9) << "left untouched";
    EXPECT_FALSE(kfgPdfReadParam(QStringLiteral("page=3"), QStringLiteral("   "), value));
}

TEST(Documents, FragmentAndNormalisedText)
{
    // The text is passed by reference and rewritten in a fixed form with both values, so "Zoom=80"
    // gains the default page. When nothing can be read it stays as it was and the returned
    // fragment is empty, even though the second argument still holds something from before.
    QString text = QStringLiteral("Zoom=80");
    QString fragment = QStringLiteral("old");
    EXPECT_EQ(kfgPdfOpenFragment(text, fragment), QStringLiteral("#page=1&zoom=80"));
    EXPECT_EQ(text, QStringLiteral("page=1, zoom=80"));
    QString none = QStringLiteral("nothing here");
    EXPECT_EQ(kfgPdfOpenFragment(none, fragment), QString());
    EXPECT_EQ(none, QStringLiteral("nothing here"));
}

TEST(Documents, FileExtensionTest)
{
    // The extension may be given with or without its dot, and case and outer blanks do not matter.
    // Only the last extension of the last path part counts, so "archive.pdf.zip" and
    // "dir.pdf/file" fail, and so does a name that is just "pdf". An empty extension matches
    // nothing.
    const struct { const char* name; const char* extension; bool result; } cases[] = {
        {"report.PDF", "pdf", true}, {"report.pdf", ".PDF", true}, {"pdf", "pdf", false}, {" doc.pdf ", "pdf", true},
        {"doc.pdf", "", false}, {"", "pdf", false}, {"archive.pdf.zip", "pdf", false}, {"dir.pdf/file", "pdf", false},
        {"https://x.org/a.pdf", "pdf", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgHasFileExt(QString::fromUtf8(c.name), QString::fromUtf8(c.extension)), c.result)
            << c.name << " " << c.extension;
}

TEST(Documents, CheckFileTexts)
{
    const QString folder = vimotest::newTempDir();
    const QString pdf = FMakeFile(folder, QStringLiteral("doc.PDF"));
    // The last column is the name after the call: blanks are removed in the caller's variable on
    // success, while " ab " keeps them on failure although the message shows it trimmed. A web
    // address is accepted without being looked up on disk.
    const struct { QString name; bool ok; QString error; QString after; } cases[] = {
        {QStringLiteral(" ab "), false, QStringLiteral("Invalid Filename: ab"), QStringLiteral(" ab ")},
        {QStringLiteral("notes.txt"), false, QStringLiteral("Invalid .pdf Filename: notes.txt"), QStringLiteral("notes.txt")},
        {QStringLiteral("  ") + pdf, true, QStringLiteral("No error"), pdf},
        {QStringLiteral("https://x.org/a.pdf"), true, QStringLiteral("No error"), QStringLiteral("https://x.org/a.pdf")},
        {folder + QStringLiteral("/gone.pdf"), false, QStringLiteral(".pdf File does not exist: ") + folder + QStringLiteral("/gone.pdf"),
         folder + QStringLiteral("/gone.pdf")},
    };
    for (const auto& c : cases) {
        QString name = c.name;
        QString error;
        EXPECT_EQ(kfgPdfCheckFile(name, error), c.ok) << c.name.toStdString();
        EXPECT_EQ(error, c.error) << c.name.toStdString();
        EXPECT_EQ(name, c.after) << c.name.toStdString();
    }
}

TEST(Documents, WebPdfOpensWithTheFragment)
{
    ShellRecorder recorder;
    QString link = QStringLiteral(" https://example.org/manual.pdf ");
    // The document function takes the link by reference and trims it. Only a page is given, so the
    // zoom falls back to 100.
    EXPECT_TRUE(kfgOpenDocument(link, QStringLiteral("Page=2")));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first().toString(QUrl::FullyDecoded),
              QStringLiteral("https://example.org/manual.pdf#page=2&&zoom=100"));
    EXPECT_EQ(link, QStringLiteral("https://example.org/manual.pdf"));

    recorder.openResult = false;
    // Two messages are expected from one failure: the shell shows its box when the hook says no,
    // then the PDF function adds its own plain text. The earlier successful open added neither.
    EXPECT_FALSE(kfgPdfOpenWeb(QStringLiteral("https://example.org/a.pdf"), 1, 100));
    EXPECT_EQ(recorder.plain, QStringList{QStringLiteral("Failed to open the PDF using the web.")});
    EXPECT_EQ(recorder.window.texts.size(), 1) << "the shell's own box comes first";
}

TEST(Documents, LocalPdfStartsTheViewerAtThePage)
{
    const QString folder = vimotest::newTempDir();
    const QString pdf = FMakeFile(folder, QStringLiteral("guide.pdf"));
    {
        ShellRecorder recorder;
        QString file = pdf;
        EXPECT_TRUE(kfgOpenDocument(file, QStringLiteral("page=5, zoom=120")));
        ASSERT_EQ(recorder.started.size(), 1);
        // This viewer gets the page only; the zoom of 120 does not appear on its command line. The
        // path is an argument of its own and needs no quoting.
        EXPECT_EQ(recorder.started.first(), (QStringList{QStringLiteral("/usr/bin/okular"), QStringLiteral("-p"),
                                                         QStringLiteral("5"), pdf}));
        EXPECT_TRUE(recorder.plain.isEmpty());
    }
    {
        ShellRecorder recorder;
        recorder.viewerPath.clear();
        QString file = pdf;
        EXPECT_FALSE(kfgPdfOpenAtPage(file, QStringLiteral("page=5")));
        EXPECT_EQ(recorder.plain,
                  QStringList{QStringLiteral("Could not determine the application associated with PDF files.")});
        EXPECT_TRUE(recorder.started.isEmpty());
    }
    {
        ShellRecorder recorder;
        recorder.startResult = false;
        QString file = pdf;
        // The viewer is found but does not start, which has a different message from the case
        // above where no viewer is known.
        EXPECT_FALSE(kfgPdfOpenAtPage(file, QString()));
        EXPECT_EQ(recorder.plain,
                  QStringList{QStringLiteral("Failed to open the PDF using the associated application.")});
    }
    {
        ShellRecorder recorder;
        QString file = folder + QStringLiteral("/missing.pdf");
        // The file check comes before any launch, so a missing PDF ends with a plain message and
        // neither hook is called.
        EXPECT_FALSE(kfgOpenDocument(file, QStringLiteral("page=2")));
        EXPECT_EQ(recorder.plain, QStringList{QStringLiteral("The file is not a valid PDF")});
        EXPECT_TRUE(recorder.started.isEmpty());
        EXPECT_TRUE(recorder.opened.isEmpty());
    }
    // Runs after all four cases, so a file left behind by any of them in the working directory
    // would be found.
    const QStringList before = QDir::current().entryList({QStringLiteral("tempPDF_*")});
    EXPECT_TRUE(before.isEmpty()) << "no probe files in the current folder";
}

TEST(Documents, ViewerArguments)
{
    // The blank in the name shows the two ways a path is passed: unchanged as a separate argument,
    // or percent-encoded when it becomes part of a file URL. The viewer is recognised by its
    // program name, with or without a folder in front. Some take only the page, others page and
    // zoom together, and an unknown program gives an empty list.
    const QString file = QStringLiteral("/home/u/a b.pdf");
    EXPECT_EQ(kfgPdfViewerArguments(QStringLiteral("evince"), file, 3, 150),
              (QStringList{QStringLiteral("--page-index=3"), file}));
    EXPECT_EQ(kfgPdfViewerArguments(QStringLiteral("/usr/bin/zathura"), file, 3, 150),
              (QStringList{QStringLiteral("-P"), QStringLiteral("3"), file}));
    EXPECT_EQ(kfgPdfViewerArguments(QStringLiteral("acroread"), file, 3, 150),
              (QStringList{QStringLiteral("/A"), QStringLiteral("page=3&zoom=150"), file}));
    EXPECT_EQ(kfgPdfViewerArguments(QStringLiteral("firefox"), file, 3, 150),
              QStringList{QStringLiteral("file:///home/u/a%20b.pdf#page=3&zoom=150")});
    EXPECT_TRUE(kfgPdfViewerArguments(QStringLiteral("someviewer"), file, 3, 150).isEmpty());
}

TEST(Documents, OtherLinksGoToTheShellAndCountAsOpened)
{
    ShellRecorder recorder;
    QString link = QStringLiteral("/no/such/file.docx");
    // Anything that is not a PDF is handed to the shell and reported as opened, whatever the shell
    // answers. The true result therefore does not prove success; here the error box is the only
    // sign of the refusal.
    EXPECT_TRUE(kfgOpenDocument(link, QStringLiteral("-x")));
    EXPECT_EQ(recorder.window.texts.size(), 1) << "the shell refused and said so";
    EXPECT_TRUE(recorder.opened.isEmpty());
}
