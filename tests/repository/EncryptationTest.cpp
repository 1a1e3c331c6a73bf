/*
 * Checks the three text ciphers of kClassEncryptation: texts must come back after a round trip,
 * results must match fixed samples, and odd input must be handled without loss. An enciphered text
 * is a body between a begin and an end marker; variant 2 also puts four filler letters on each
 * side of the body. The first tests work on whole texts, the later ones on single characters, on
 * the filler generator and on the table of one alphabet and three maps. The last two use the
 * static functions that check a table and read it from a settings file.
 */
#include "repository/kClassEncryptation.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QSettings>

namespace {

// Each marker has four characters, so enciphering adds at least eight. They are written out here,
// so a changed marker in the class makes the tests fail.
const QString kBegin = QStringLiteral("@313");
const QString kEnd = QStringLiteral("965@");

// Gives 5004 characters: the letters a to z over and over up to 5000, then a four character ending
// that shows whether the tail of a long text survives.
QString longText()
{
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QChar(u'a' + i % 26);
    return text + QStringLiteral(" fin");
}

}  // namespace

TEST(Encryptation, RoundTripGivesBackEveryTextWithEveryVariant)
{
    // The list mixes letters inside and outside the alphabet, surrogate pairs, control characters,
    // a leading NUL, and texts that contain the markers themselves. Those last ones must lose only
    // the outer markers when deciphered.
    const QString texts[] = {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("Contraseña Ação über"),
        QStringLiteral("t3gzb82v05nq4r"),
        QString::fromUtf16(u"emoji 😀 and 🧭 in between"),
        QString::fromUtf16(u"Кириллица ελληνικά 中文"),
        QStringLiteral("@313 markers inside 965@"),
        QStringLiteral("@313965@"),
        QStringLiteral("line\r\nbreak\ttab  two blanks "),
        QString(QChar(0)) + QStringLiteral("nul"),
        kClassEncryptation::cDefaultCipherAlphabet(),
        longText(),
    };
    const kClassEncryptation cipher;
    for (const QString& text : texts) {
        // Extra is the growth in UTF-16 units: 8 for the two markers, 16 for variant 2 because of
        // its eight fillers. An emoji counts as two units on both sides of the comparison, so the
        // sum holds for it too.
        const struct { int variant; QString enciphered; QString back; int extra; } cases[] = {
            {1, cipher.cEncrypt1(text), QString(), 8},
            {2, cipher.cEncrypt2(text), QString(), 16},
            {3, cipher.cEncrypt3(text), QString(), 8},
        };
        for (const auto& c : cases) {
            const QString back = c.variant == 1   ? cipher.cDecrypt1(c.enciphered)
                                 : c.variant == 2 ? cipher.cDecrypt2(c.enciphered)
                                                  : cipher.cDecrypt3(c.enciphered);
            EXPECT_EQ(back, text) << "variant " << c.variant << ": " << text.left(40).toStdString();
            EXPECT_EQ(c.enciphered.size(), text.size() + c.extra) << "variant " << c.variant;
            EXPECT_TRUE(cipher.cIsEncrypted(c.enciphered)) << "variant " << c.variant;
            // The entry points that take a variant number must agree with each other as the
            // numbered methods do.
            EXPECT_EQ(cipher.FDecrypt(cipher.FEncrypt(text, c.variant), c.variant), text);
        }
    }
}

TEST(Encryptation, EnciphersToTheFixedTable)
{
    // Stored settings depend on the table: these values must never change between builds.
    const kClassEncryptation cipher;
    EXPECT_EQ(cipher.cEncrypt1(QStringLiteral("VIMO")), QString::fromUtf16(u"@313(mVy965@"));
    EXPECT_EQ(cipher.cEncrypt3(QStringLiteral("VIMO")), QString::fromUtf16(u"@3139TH2965@"));
    // Variant 2 is checked by deciphering, since its fillers differ from call to call. The twelve
    // characters between the markers are four fillers, four of text and four fillers.
    EXPECT_EQ(cipher.cDecrypt2(QString::fromUtf16(u"@313kyaíFiÕj2úÚ.965@")), QStringLiteral("VIMO"));
    EXPECT_EQ(cipher.cEncrypt1(QString()), QStringLiteral("@313965@"));
    EXPECT_EQ(cipher.cEncrypt3(QString()), QStringLiteral("@313965@"));
}

TEST(Encryptation, SameTextGivesSameResultExceptFillerLetters)
{
    const kClassEncryptation cipher;
    const QString text = QStringLiteral("Servidor-01");
    EXPECT_EQ(cipher.cEncrypt1(text), cipher.cEncrypt1(text));
    EXPECT_EQ(cipher.cEncrypt3(text), cipher.cEncrypt3(text));
    const QString first = cipher.cEncrypt2(text);
    for (int i = 0; i < 20; ++i) {
        const QString again = cipher.cEncrypt2(text);
        // The text starts at 8, after four marker characters and four fillers. Only this middle
        // part can be compared between two calls.
        EXPECT_EQ(again.mid(8, text.size()), first.mid(8, text.size()));
        // The filler letters decipher to capitals.
        for (const qsizetype pos : {qsizetype(4), qsizetype(7), again.size() - 8, again.size() - 5}) {
            // These positions are the first and last filler of each group. With the 11 characters
            // of this text the result has 27, so they are 4, 7, 19 and 22, and the end marker
            // starts at 23.
            const QChar letter = cipher.FDecryptChar2(again.at(pos));
            EXPECT_TRUE(letter >= u'A' && letter <= u'Z') << again.toStdString();
        }
    }
}

TEST(Encryptation, EmptyVariantTwoIsMarkersAroundEightFillers)
{
    const kClassEncryptation cipher;
    const QString enciphered = cipher.cEncrypt2(QString());
    EXPECT_EQ(enciphered.size(), 16);
    EXPECT_TRUE(enciphered.startsWith(kBegin));
    EXPECT_TRUE(enciphered.endsWith(kEnd));
    EXPECT_EQ(cipher.cDecrypt2(enciphered), QString());
}

TEST(Encryptation, DecipheringLeavesUnmarkedTextsAlone)
{
    const kClassEncryptation cipher;
    // Both markers must be there, whole and in their places. One marker alone, an end marker cut
    // by one character, or the two in swapped order leave a text unmarked.
    const struct { QString text; bool marked; } cases[] = {
        {QStringLiteral("plain value"), false},
        {QString(), false},
        {QStringLiteral("@313abc"), false},
        {QStringLiteral("abc965@"), false},
        {QStringLiteral("@313965"), false},
        {QStringLiteral("965@@313"), false},
        {QStringLiteral("@313965@"), true},
        {QStringLiteral("@313x965@"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cipher.cIsEncrypted(c.text), c.marked) << c.text.toStdString();
        // Callers may pass a plain value to any of the three decipher methods and get it back
        // unchanged.
        if (!c.marked) {
            EXPECT_EQ(cipher.cDecrypt1(c.text), c.text) << c.text.toStdString();
            EXPECT_EQ(cipher.cDecrypt2(c.text), c.text) << c.text.toStdString();
            EXPECT_EQ(cipher.cDecrypt3(c.text), c.text) << c.text.toStdString();
        }
    }
    // The markers alone decipher to nothing with every variant.
    for (int variant : {1, 2, 3})
        EXPECT_EQ(cipher.FDecrypt(QStringLiteral("@313965@"), variant), QString());
}

// A variant 2 body needs more than its eight fillers to hold any text. Bodies of 1, 7 and 8
// characters give an empty result, and with 9 the one character left in the middle is the text.
TEST(Encryptation, ShortVariantTwoBodyDeciphersToNothing)
{
    const kClassEncryptation cipher;
    for (const QString& body : {QStringLiteral("A"), QStringLiteral("ABCDEFG"), QStringLiteral("ABCDEFGH")})
        EXPECT_EQ(cipher.cDecrypt2(kBegin + body + kEnd), QString()) << body.toStdString();
    EXPECT_EQ(cipher.cDecrypt2(kBegin + QStringLiteral("ABCDEFGHI") + kEnd).size(), 1);
}

TEST(Encryptation, CharactersOutsideTheAlphabetStayAsTheyAre)
{
    const kClassEncryptation cipher;
    const QString text = QString::fromUtf16(u"Ж😀 @#");
    for (int variant : {1, 2, 3}) {
        const QString enciphered = cipher.FEncrypt(text, variant);
        // The whole run must appear unbroken in the result, so the two halves of the emoji also
        // stay together and in order.
        EXPECT_TRUE(enciphered.contains(text)) << "variant " << variant;
    }
    // The counterpart: letters of the alphabet do change, so the check above cannot pass just
    // because nothing is enciphered.
    EXPECT_NE(cipher.cEncrypt1(QStringLiteral("abc")), kBegin + QStringLiteral("abc") + kEnd);
}

TEST(Encryptation, OtherVariantReadsDifferentlyWithoutError)
{
    const kClassEncryptation cipher;
    const QString text = QStringLiteral("Password123");
    // Variants 1 and 3 use the same markers and the same length, so nothing in the text tells
    // which one made it. The caller must remember the variant; a wrong one gives another text and
    // no error.
    EXPECT_NE(cipher.cDecrypt3(cipher.cEncrypt1(text)), text);
    EXPECT_NE(cipher.cDecrypt1(cipher.cEncrypt3(text)), text);
    // Any variant number but 2 and 3 is variant 1.
    for (int variant : {0, 4, -1, 99})
        EXPECT_EQ(cipher.FEncrypt(text, variant), cipher.cEncrypt1(text)) << variant;
}

TEST(Encryptation, MapsAreOneToOneOverTheAlphabetAndDiffer)
{
    const kClassEncryptation cipher;
    const QString alphabet = kClassEncryptation::cCipherAlphabet();
    ASSERT_EQ(alphabet.size(), 94);
    EXPECT_EQ(alphabet, kClassEncryptation::cDefaultCipherAlphabet());
    const QSet<QChar> letters(alphabet.begin(), alphabet.end());
    // A set drops duplicates, so 94 entries prove that the 94 letters are all different.
    ASSERT_EQ(letters.size(), 94);
    QList<QString> images;
    for (int variant : {1, 2, 3}) {
        QString image;
        for (const QChar c : alphabet) {
            const QChar mapped = variant == 1   ? cipher.FEncryptChar1(c)
                                 : variant == 2 ? cipher.FEncryptChar2(c)
                                                : cipher.FEncryptChar3(c);
            const QChar back = variant == 1   ? cipher.FDecryptChar1(mapped)
                               : variant == 2 ? cipher.FDecryptChar2(mapped)
                                              : cipher.FDecryptChar3(mapped);
            EXPECT_EQ(back, c) << "variant " << variant;
            image += mapped;
        }
        // The image has 94 characters and its set equals the alphabet, so each letter appears in
        // it exactly once. Without that, two letters could share an image and could not be told
        // apart when deciphering.
        EXPECT_EQ(QSet<QChar>(image.begin(), image.end()), letters) << "variant " << variant;
        images.append(image);
    }
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[0], images[2]);
    EXPECT_NE(images[1], images[2]);
}

TEST(Encryptation, RandomLettersCountLimits)
{
    const kClassEncryptation cipher;
    // The accepted range ends at 100. A count of 101 gives no letters at all rather than being cut
    // down to 100, and a negative count gives none either.
    const struct { int count; int length; } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {4, 4}, {100, 100}, {101, 0}};
    for (const auto& c : cases) {
        const QString letters = cipher.FRandomLetters(c.count);
        EXPECT_EQ(letters.size(), c.length) << c.count;
        for (const QChar letter : letters)
            EXPECT_TRUE(letter >= u'A' && letter <= u'Z') << c.count;
    }
}

TEST(Encryptation, TableCheckRefusesUnusableTables)
{
    const QString alphabet = kClassEncryptation::cDefaultCipherAlphabet();
    const QString map1 = kClassEncryptation::cDefaultCipherMap(1);
    const QString map2 = kClassEncryptation::cDefaultCipherMap(2);
    const QString map3 = kClassEncryptation::cDefaultCipherMap(3);
    EXPECT_TRUE(kClassEncryptation::cIsValidCipherTable(alphabet, map1, map2, map3));

    QString duplicate = alphabet;
    // The length stays as it was, so the length check alone cannot catch this table.
    duplicate[1] = duplicate[0];
    QString notPermutation = map2;
    notPermutation[0] = u'@';
    QString surrogate = alphabet;
    // This is the first half of a surrogate pair. Characters are mapped one UTF-16 unit at a time,
    // so such a letter in the table could tear a pair apart.
    surrogate[5] = QChar(0xD83D);
    const struct { const char* what; QString a, m1, m2, m3; } cases[] = {
        {"empty", QString(), QString(), QString(), QString()},
        {"short alphabet", alphabet.left(93), map1.left(93), map2.left(93), map3.left(93)},
        {"duplicate letter", duplicate, map1, map2, map3},
        {"map not a rearrangement", alphabet, map1, notPermutation, map3},
        {"surrogate half", surrogate, map1, map2, map3},
        {"short map", alphabet, map1, map2, map3.left(90)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(kClassEncryptation::cIsValidCipherTable(c.a, c.m1, c.m2, c.m3)) << c.what;
}

TEST(Encryptation, TableSettingIsReadOnlyWhenUsable)
{
    const QString dir = vimotest::newTempDir();
    const QString alphabet = kClassEncryptation::cDefaultCipherAlphabet();
    // Another usable table: each default map shifted by one place.
    const auto shifted = [](const QString& pMap) { return pMap.mid(1) + pMap.left(1); };
    // Moving the first letter to the end, as abcd becomes bcda, keeps every letter once, so the
    // table stays usable. It also differs from the default, which shows that the values read came
    // from the file.
    const QString map1 = shifted(kClassEncryptation::cDefaultCipherMap(1));
    const QString map2 = shifted(kClassEncryptation::cDefaultCipherMap(2));
    const QString map3 = shifted(kClassEncryptation::cDefaultCipherMap(3));

    const QString good = dir + QStringLiteral("/good.ini");
    {
        // The block ends the life of the settings object, whose destructor writes pending values
        // to the file before it is read below.
        QSettings settings(good, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Cipher/Alphabet"), alphabet);
        settings.setValue(QStringLiteral("Cipher/Map1"), map1);
        settings.setValue(QStringLiteral("Cipher/Map2"), map2);
        settings.setValue(QStringLiteral("Cipher/Map3"), map3);
    }
    QString a, m1, m2, m3;
    ASSERT_TRUE(kClassEncryptation::cReadCipherTable(good, a, m1, m2, m3));
    EXPECT_EQ(a, alphabet);
    EXPECT_EQ(m1, map1);
    EXPECT_EQ(m2, map2);
    EXPECT_EQ(m3, map3);

    const QString broken = dir + QStringLiteral("/broken.ini");
    {
        QSettings settings(broken, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Cipher/Alphabet"), alphabet);
        settings.setValue(QStringLiteral("Cipher/Map1"), map1);
        // Only this entry is unusable, yet the whole table must be refused; a mix of file values
        // and others would not decipher consistently.
        settings.setValue(QStringLiteral("Cipher/Map2"), map1.left(50));
        settings.setValue(QStringLiteral("Cipher/Map3"), map3);
    }
    // A refused read must leave the alphabet argument alone, whether the table is broken, the file
    // is missing or the path is empty.
    QString untouched = QStringLiteral("untouched");
    EXPECT_FALSE(kClassEncryptation::cReadCipherTable(broken, untouched, m1, m2, m3));
    EXPECT_FALSE(kClassEncryptation::cReadCipherTable(dir + QStringLiteral("/missing.ini"), untouched, m1, m2, m3));
    EXPECT_FALSE(kClassEncryptation::cReadCipherTable(QString(), untouched, m1, m2, m3));
    EXPECT_EQ(untouched, QStringLiteral("untouched"));
}
