// Bad input to the Word class: characters a file cannot hold, markup in texts, missing and
// unreadable pictures, saves that fail, calls out of order. Each gives its result and loses
// nothing.
#include "support/WordTools.h"

#include "support/OfficeTools.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>

using wordtest::startedWord;

namespace {

const QString FHeading = QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n ");

}  // namespace

TEST(WordBadInput, TextsKeepMarkupAndLoseOnlyWhatXmlCannotHold)
{
    auto word = startedWord(0);
    ASSERT_TRUE(word);
    // Holds tags, an ampersand already written as an entity, both kinds of quotes and the sequence
    // that ends a CDATA section. It must come back character for character, so the entity returns
    // as its five characters and not as a bare ampersand.
    const QString markup = QStringLiteral("<w:p>&amp; \"quoted\" 'single' </w:body>]]>");
    word->cText_Body(markup);
    // XML 1.0 has no place for U+0001, U+FFFE or a surrogate without its partner. 0xD800 stands
    // right before d, and dropping it must not take the d along: the expected text is abcd.
    word->cText_Body(QStringLiteral("a") + QChar(1) + QStringLiteral("b") + QChar(0xFFFE) + QStringLiteral("c") + QChar(0xD800)
                     + QStringLiteral("d"));
    // Character 11 is outside XML 1.0 too, but here it means a line break, so it must become one
    // instead of being dropped like the others.
    word->cText_Body(QStringLiteral("line one") + QChar(11) + QStringLiteral("line two"));
    // Written without escaping, the value would refer to an undefined entity and its part would
    // not parse. The name loses character 2 and keeps its angle brackets.
    ASSERT_TRUE(word->cDocProperty_Custom(QStringLiteral("<name>") + QChar(2), QStringLiteral("&value;")));
    ASSERT_TRUE(word->cDocProperties_BuiltIn(markup, QString(), QString(), QString(), QString(), QString(), QString(), QString()));
    const QString file = QDir(vimotest::newTempDir()).filePath(QStringLiteral("bad.docx"));
    ASSERT_TRUE(word->cDocument_SaveAsClose(file));
    EXPECT_EQ(officetest::xmllintParts(file), QString());
    QString problem;
    const QJsonObject dump = wordtest::readDocx(file, &problem);
    ASSERT_FALSE(dump.isEmpty()) << problem.toStdString();
    QStringList texts;
    for (const QJsonValue& paragraph : dump[QStringLiteral("paragraphs")].toArray())
        texts << paragraph[QStringLiteral("text")].toString();
    EXPECT_TRUE(texts.contains(markup));
    EXPECT_TRUE(texts.contains(QStringLiteral("abcd")));
    EXPECT_TRUE(texts.contains(QStringLiteral("line one\nline two"))) << "character 11 breaks the line";
    EXPECT_EQ(dump[QStringLiteral("core")][QStringLiteral("title")].toString(), markup);
    EXPECT_EQ(dump[QStringLiteral("custom")].toArray().first()[QStringLiteral("name")].toString(), QStringLiteral("<name>"));
    EXPECT_EQ(dump[QStringLiteral("custom")].toArray().first()[QStringLiteral("value")].toString(), QStringLiteral("&value;"));
}

TEST(WordBadInput, UnreadablePictureTakesTheFailurePath)
{
    officetest::MessageRecorder messages;
    auto word = startedWord(0);
    ASSERT_TRUE(word);
    const QString folder = vimotest::newTempDir();
    const QString garbage = QDir(folder).filePath(QStringLiteral("garbage.jpg"));
    ASSERT_TRUE(officetest::writeFile(garbage, "not a picture at all"));
    // The first two cases below take no path and read picturePath, so the garbage has to lie
    // there. QFile::copy does not overwrite: this also fails if a file is already at that path.
    ASSERT_TRUE(QFile::copy(garbage, word->picturePath));
    const size_t before = word->cDocumentTree()->Body.size();
    // The lambdas run only in the loop, in this order and on one shared document. The last field
    // tells whether a failure shows a message: the two calls that read picturePath do, the two
    // that are given a path only return false.
    const struct { const char* name; std::function<bool()> call; bool message; } cases[] = {
        {"fitted", [&] { return word->cImage_InsertFitted(true, true, 0); }, true},
        {"inline", [&] { return word->cImage_InsertInline(); }, true},
        {"file", [&] { return word->cImage_InsertFile(garbage); }, false},
        {"range", [&] { return word->FRangeImageImport(word->oleRange, garbage); }, false},
    };
    for (const auto& c : cases) {
        messages.Texts.clear();
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(messages.Texts,
                  c.message ? QStringList{FHeading + QStringLiteral("Word no puede \r\n \r\n colar el Modelo \r\n \r\n Error al pegar ")}
                            : QStringList())
            << c.name;
        // A successful insert removes the file at picturePath. After a failure it must stay, and
        // the inline case needs what the fitted case left there.
        EXPECT_TRUE(QFile::exists(word->picturePath)) << c.name << ": a file that did not go in is not deleted";
    }
    // The paragraphs added before the failing step stay, as Word leaves them.
    EXPECT_GT(word->cDocumentTree()->Body.size(), before);
    EXPECT_TRUE(QFile::exists(garbage));
}

TEST(WordBadInput, FailedSaveLeavesNoFileAndKeepsTheDocument)
{
    const QString folder = vimotest::newTempDir();
    auto word = startedWord(0);
    ASSERT_TRUE(word);
    word->cText_Body(QStringLiteral("Nada se pierde."));
    const QString missingFolder = QDir(folder).filePath(QStringLiteral("missing/doc.docx"));
    // Two ways to fail: a parent folder that does not exist, then a target that is itself a
    // folder. Neither may close the document, because the third save uses the same object.
    EXPECT_FALSE(word->cDocument_SaveAsClose(missingFolder));
    EXPECT_FALSE(word->cDocument_SaveAsClose(folder)) << "a folder is no file";
    EXPECT_EQ(officetest::filesIn(folder), QStringList()) << "no partial file";
    // The document is still open and saves whole.
    const QString good = QDir(folder).filePath(QStringLiteral("doc.docx"));
    ASSERT_TRUE(word->cDocument_SaveAsClose(good));
    QString problem;
    const QJsonObject dump = wordtest::readDocx(good, &problem);
    ASSERT_FALSE(dump.isEmpty()) << problem.toStdString();
    // Index 1, because one paragraph stands before the first body text.
    EXPECT_EQ(dump[QStringLiteral("paragraphs")].toArray()[1][QStringLiteral("text")].toString(), QStringLiteral("Nada se pierde."));
    // Closed now: a second close says so.
    officetest::MessageRecorder messages;
    EXPECT_FALSE(word->cDocument_CloseNoSave());
    EXPECT_EQ(messages.Texts, QStringList{FHeading + QStringLiteral("Word no puede \r\n \r\n cerrar el documento \r\n \r\n ")});
}

TEST(WordBadInput, CallsOutOfOrder)
{
    officetest::MessageRecorder messages;
    kClassMSWord word;
    EXPECT_FALSE(word.cDocument_New());
    EXPECT_EQ(messages.Texts, QStringList{FHeading + QStringLiteral("Word no puede \r\n \r\n crear un nuevo documento ")});
    messages.Texts.clear();
    EXPECT_FALSE(word.cWord_QuitIfIdle());
    EXPECT_EQ(messages.Texts, QStringList{FHeading + QStringLiteral("Sistema no puede \r\n \r\n cerrar el aplicación Word ")});
    EXPECT_FALSE(word.cDocument_Zoom(100));
    EXPECT_FALSE(word.cBookmark_Add(QStringLiteral("TocBookmark")));
    // The calls above report a missing start or document by returning false; this one throws, so
    // whoever calls it directly has to catch.
    EXPECT_THROW(word.FText_Append(QStringLiteral("x")), std::exception) << "the text primitives raise to their caller";
    ASSERT_TRUE(word.cWord_Start(false));
    ASSERT_TRUE(word.cDocument_New());
    EXPECT_FALSE(word.cBookmark_Add(QStringLiteral("TocBookmark"))) << "no current paragraph yet";
    word.cText_Body(QStringLiteral("x"));
    // Bookmark names in Word start with a letter and hold no spaces; this one breaks both rules.
    // The next call shows that the earlier refusals did not use up the name TocBookmark.
    EXPECT_FALSE(word.cBookmark_Add(QStringLiteral("1 bad name")));
    EXPECT_TRUE(word.cBookmark_Add(QStringLiteral("TocBookmark")));
}

TEST(WordBadInput, ViewActionOpensOnlyFilesThatExist)
{
    officetest::MessageRecorder messages;
    officetest::OpenRecorder opened;
    kClassMSWord word;
    ASSERT_TRUE(word.cWord_Start(false));
    const QString folder = vimotest::newTempDir();
    EXPECT_FALSE(word.cDocument_Open(QDir(folder).filePath(QStringLiteral("none.docx"))));
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_TRUE(opened.Opened.isEmpty());
    const QString file = QDir(folder).filePath(QStringLiteral("doc.docx"));
    // One letter is no Word document, yet the open succeeds: the file's existence counts, not its
    // content.
    ASSERT_TRUE(officetest::writeFile(file, "x"));
    EXPECT_TRUE(word.cDocument_Open(file));
    ASSERT_EQ(opened.Opened.size(), 1);
    EXPECT_EQ(opened.Opened.first().toLocalFile(), file);
    EXPECT_TRUE(word.cWord_BringToFront());
    // The opened document keeps Word running.
    EXPECT_TRUE(word.cWord_QuitIfIdle());
    EXPECT_TRUE(word.cWord_BringToFront());
}
