// Hex text of byte data and the object picture in dbObject.BlobImage on a real repository.
#include "ExportFixture.h"

#include "export/kClassStream.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace {

// Checks the conversion between bytes and hex text, and the saving, loading and copying of object
// pictures in dbObject.BlobImage. The hex tests need no database; the repository tests start from
// three inserted objects and read the column directly through blob(), so that a save is not judged
// by the class's own loader alone. A StreamWarnings object collects the warnings logged during its
// lifetime. It is created just before the calls under test, so that the exact list of texts can be
// compared.
struct StreamWarnings
{
    StreamWarnings()
    {
        // The sink holds a pointer to this object, so it must not be called after the object is
        // gone.
        kfgSetLogSink([this](eLogHook pHook, const QString& pText) {
            if (pHook == eLogHook::Warning)
                texts << pText;
        });
    }
    // Sets an empty sink and does not bring back an earlier one, so the lifetimes of two such
    // objects should not overlap.
    ~StreamWarnings() { kfgSetLogSink({}); }
    QStringList texts;
};

QByteArray streamEncode(const QImage& pImage, const char* pFormat)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named explicitly because a memory buffer has no file suffix from which the
    // writer could choose one.
    QImageWriter writer(&buffer, pFormat);
    EXPECT_TRUE(writer.write(pImage)) << pFormat;
    return bytes;
}

// The left half, x from 0 to 19, is red (200, 0, 0) and the rest is white, so one pixel from each
// half shows whether the content survived.
QImage streamPicture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 30, QColor(200, 0, 0));
    return image;
}

}  // namespace

TEST(Stream, HexRoundTripOfEveryByteInBothCases)
{
    kClassStream stream;
    QByteArray all;
    // Each of the 256 byte values gives two digits, hence 512 characters. Values from 128 up are
    // negative where char is signed, and would show a conversion that extends the sign.
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString hex = stream.cBytesToHex(all);
    ASSERT_EQ(hex.size(), 512);
    EXPECT_EQ(hex, hex.toUpper());
    EXPECT_EQ(stream.cBytesToHex(QByteArray::fromHex("007FFF")), QStringLiteral("007FFF"));
    EXPECT_EQ(stream.cBytesToHex(QByteArray()), QString());
    bool ok = false;
    EXPECT_EQ(stream.cHexToBytes(hex, &ok), all);
    EXPECT_TRUE(ok);
    EXPECT_EQ(stream.cHexToBytes(hex.toLower(), &ok), all);
    EXPECT_TRUE(ok);
    EXPECT_EQ(stream.cHexToBytes(QStringLiteral("aB"), &ok), QByteArray(1, char(0xAB)));
    EXPECT_EQ(stream.cHexToBytes(QString(), &ok), QByteArray());
    EXPECT_TRUE(ok);
}

TEST(Stream, InvalidHexIsRefusedWhole)
{
    kClassStream stream;
    // The rows have a bad digit in either place of a pair, a space, a line break, an odd digit
    // count and prefixes. "41 42" must not yield its valid first byte: the result is empty as a
    // whole.
    const struct { const char* text; } cases[] = {{"G1"}, {"1G"}, {"41 42"}, {"4142\r\n"}, {"414"}, {"#0"}, {"0x41"}};
    for (const auto& c : cases) {
        StreamWarnings warnings;
        // Starts as true so that the refusal has to reset it.
        bool ok = true;
        EXPECT_TRUE(stream.cHexToBytes(QString::fromLatin1(c.text), &ok).isEmpty()) << c.text;
        EXPECT_FALSE(ok) << c.text;
        EXPECT_EQ(warnings.texts, QStringList{QStringLiteral("Invalid hex text")}) << c.text;
    }
}

class StreamRepository : public ExportRepositoryTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the inserts below use its Query. OB3 never receives
        // a picture in these tests and serves as the row with NULL.
        ExportRepositoryTest::SetUp();
        for (const char* id : {"OB1", "OB2", "OB3"})
            ASSERT_TRUE(kfgInsertObject(Query.get(), QString::fromLatin1(id), QStringLiteral("G1"), QStringLiteral("N"), 10,
                                        QString(), QString(), QStringLiteral("ana"), QStringLiteral("pc"), 0));
    }
    // Returns the variant itself so that callers can tell NULL from stored bytes.
    QVariant blob(const char* pId)
    {
        return value(QStringLiteral("SELECT BlobImage FROM dbObject WHERE ObjectID='%1'").arg(QString::fromLatin1(pId)));
    }
};

TEST_F(StreamRepository, PictureSaveLoadClearAndCopy)
{
    kClassStream stream;
    const QImage picture = streamPicture();
    ASSERT_TRUE(stream.cSaveObjectImage(Query.get(), QStringLiteral("OB1"), picture));
    EXPECT_TRUE(blob("OB1").toByteArray().startsWith("\x89PNG"));

    QImage loaded;
    ASSERT_TRUE(stream.cLoadObjectImage(Query.get(), QStringLiteral("OB1"), loaded));
    ASSERT_EQ(loaded.size(), picture.size());
    // The mask removes the alpha byte. 0xC80000 is red 200, and it can be compared exactly because
    // PNG is lossless.
    EXPECT_EQ(loaded.pixel(5, 5) & 0xFFFFFF, 0xC80000u);
    EXPECT_EQ(loaded.pixel(35, 5) & 0xFFFFFF, 0xFFFFFFu);

    // Copy to another row keeps the bytes exactly; copying from a row without picture clears.
    ASSERT_TRUE(stream.cCopyObjectImage(Query.get(), QStringLiteral("OB1"), QStringLiteral("OB2")));
    EXPECT_EQ(blob("OB2").toByteArray(), blob("OB1").toByteArray());
    ASSERT_TRUE(stream.cCopyObjectImage(Query.get(), QStringLiteral("OB3"), QStringLiteral("OB2")));
    EXPECT_TRUE(blob("OB2").isNull());
    EXPECT_FALSE(stream.cCopyObjectImage(Query.get(), QStringLiteral("OB1"), QStringLiteral("none")));

    // An image without picture stores NULL; a NULL picture loads as no picture with success.
    ASSERT_TRUE(stream.cSaveObjectImage(Query.get(), QStringLiteral("OB1"), QImage()));
    EXPECT_TRUE(blob("OB1").isNull());
    // Filled beforehand so that the check below proves the load emptied the image and did not
    // merely leave it alone.
    loaded = picture;
    EXPECT_TRUE(stream.cLoadObjectImage(Query.get(), QStringLiteral("OB1"), loaded));
    EXPECT_TRUE(loaded.isNull());
}

TEST_F(StreamRepository, PicturesOfEveryStoredFormatLoadAndJunkDoesNot)
{
    kClassStream stream;
    const QImage picture = streamPicture();
    for (const char* format : {"png", "jpg", "bmp", "webp"}) {
        const QString hex = stream.cBytesToHex(streamEncode(picture, format));
        ASSERT_TRUE(stream.cSaveObjectImageHex(Query.get(), QStringLiteral("OB1"), hex)) << format;
        QImage loaded;
        ASSERT_TRUE(stream.cLoadObjectImage(Query.get(), QStringLiteral("OB1"), loaded)) << format;
        EXPECT_EQ(loaded.size(), picture.size()) << format;
        // The limits are wide because lossy formats do not return the red of 200 exactly.
        EXPECT_GT(qRed(loaded.pixel(5, 5)), 150) << format;
        EXPECT_LT(qGreen(loaded.pixel(5, 5)), 60) << format;
    }
    StreamWarnings warnings;
    // Saving checks the hex text and not what the bytes mean, so these four bytes are stored and
    // the failure first appears on loading.
    ASSERT_TRUE(stream.cSaveObjectImageHex(Query.get(), QStringLiteral("OB1"), QStringLiteral("00112233")));
    QImage loaded = picture;
    EXPECT_FALSE(stream.cLoadObjectImage(Query.get(), QStringLiteral("OB1"), loaded));
    EXPECT_TRUE(loaded.isNull());
    EXPECT_EQ(warnings.texts, QStringList{QStringLiteral("Error on try to load image")});
}

TEST_F(StreamRepository, HexSavesNullShortAndRefusesBrokenText)
{
    kClassStream stream;
    // An empty text and a single "0" store NULL, while "00" is a real byte of value zero. Refused
    // texts expect AB, the value set before each case, which shows that the row was not touched.
    const struct { const char* hex; bool result; const char* stored; } cases[] = {
        {"", true, nullptr}, {"0", true, nullptr}, {"00", true, "00"}, {"ff80", true, "FF80"}, {"0G", false, "AB"},
        {"ABC", false, "AB"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET BlobImage=X'AB' WHERE ObjectID='OB1'")));
        EXPECT_EQ(stream.cSaveObjectImageHex(Query.get(), QStringLiteral("OB1"), QString::fromLatin1(c.hex)), c.result) << c.hex;
        if (c.stored)
            EXPECT_EQ(blob("OB1").toByteArray(), QByteArray::fromHex(c.stored)) << c.hex;
        else
            EXPECT_TRUE(blob("OB1").isNull()) << c.hex;
    }
}

TEST_F(StreamRepository, ShortIdsRunNoStatementAndMissingRowsFail)
{
    kClassStream stream;
    QImage image = streamPicture();
    // This text is a marker: if one of the three calls had set its own statement, the comparison
    // below would fail. The id "OB" has two characters, while "OB1" with three is accepted
    // elsewhere.
    Query->SetSQL(QStringLiteral("SELECT 1"));
    EXPECT_FALSE(stream.cLoadObjectImage(Query.get(), QStringLiteral("OB"), image));
    EXPECT_FALSE(stream.cSaveObjectImage(Query.get(), QStringLiteral("OB"), image));
    EXPECT_FALSE(stream.cSaveObjectImageHex(Query.get(), QStringLiteral("OB"), QStringLiteral("00")));
    EXPECT_EQ(Query->SQL(), QStringLiteral("SELECT 1"));
    StreamWarnings warnings;
    EXPECT_FALSE(stream.cLoadObjectImage(Query.get(), QStringLiteral("OBX"), image));
    // A missing row leaves the caller's image as it was, unlike a found row with a NULL picture,
    // which empties it.
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(warnings.texts, QStringList{QStringLiteral("Object not found in the database")});
    EXPECT_FALSE(stream.cSaveObjectImage(Query.get(), QStringLiteral("OBX"), image));
}

TEST_F(StreamRepository, LoadImageFromTheCurrentRecord)
{
    kClassStream stream;
    ASSERT_TRUE(stream.cSaveObjectImage(Query.get(), QStringLiteral("OB1"), streamPicture()));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET BlobImage=X'' WHERE ObjectID='OB2'")));
    // The order fixes what each Next reaches: OB1 with a picture, OB2 with an empty blob that is
    // not NULL, and OB3 with NULL.
    Query->SetSQL(QStringLiteral("SELECT ObjectID, Name, BlobImage FROM dbObject ORDER BY ObjectID"));
    Query->Open();
    QImage image;
    EXPECT_TRUE(stream.cLoadImage(Query.get(), QStringLiteral("BlobImage"), image));
    EXPECT_EQ(image.size(), QSize(40, 30));
    Query->Next();
    EXPECT_TRUE(stream.cLoadImage(Query.get(), QStringLiteral("BlobImage"), image));
    EXPECT_TRUE(image.isNull());
    Query->Next();
    image = streamPicture();
    // NULL in the current record gives false and keeps the image, whereas cLoadObjectImage reports
    // success and empties it for the same value.
    EXPECT_FALSE(stream.cLoadImage(Query.get(), QStringLiteral("BlobImage"), image));
    EXPECT_FALSE(image.isNull());
    // A text column is no picture field.
    StreamWarnings warnings;
    EXPECT_FALSE(stream.cLoadImage(Query.get(), QStringLiteral("Name"), image));
    EXPECT_TRUE(image.isNull());
    EXPECT_EQ(warnings.texts, (QStringList{QStringLiteral("Field is not blob"), QStringLiteral("Error on try to load image")}));
}
