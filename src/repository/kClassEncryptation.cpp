#include "repository/kClassEncryptation.h"

#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>

#include <array>

namespace {

const QString kBeginMarker = QStringLiteral("@313");
const QString kEndMarker = QStringLiteral("965@");
constexpr int kMarkerLength = 4;
constexpr int kFillerLength = 4;
constexpr int kAlphabetLength = 94;

// The default table. Changing it makes every stored enciphered value unreadable.
const char16_t kDefaultAlphabet[] =
    u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÁÉÍÓÚÃÕÇÑÜáéíóúãõçñü!$%&()*+-.:_";
const char16_t kDefaultMap1[] =
    u"NPXdüñCvçí*p78gáãxm$WhVYyHõLTzÁ(i.)ÓrlZkJDAf2s-o1jÃ9&0Q:!wIFR64K5tÇScqÉGnÍUeÜuMÑéEúÚ3Õ_ó%a+OBb";
const char16_t kDefaultMap2[] =
    u"d)zCoáçAhIkyaíã%ÉUimT*ÕRjxWÇ$1SF2úÚ.:!ñ(rsLt70ev83Í5KgÃpQõG_-4ÜqnbfMJ6OéP9cÁHóX&Ó+luDBwVÑEüNYZ";
const char16_t kDefaultMap3[] =
    u"!8VõNÕ_enoMr0Ó(dzíTBkwHZ2Úhñáéi9qÁuç&j:UaSPYCm%)ãJgKv6GIfb1RDsÑúy+L7AWE-$Q.XlcÜ3ÃtxOÍ4ü*póFÇ5É";

struct CipherTable
{
    QString alphabet;
    std::array<QString, 3> maps;
    std::array<QHash<char16_t, char16_t>, 3> encipher;
    std::array<QHash<char16_t, char16_t>, 3> decipher;
};

CipherTable buildTable(const QString& pAlphabet, const std::array<QString, 3>& pMaps)
{
    CipherTable table;
    table.alphabet = pAlphabet;
    table.maps = pMaps;
    for (int variant = 0; variant < 3; ++variant) {
        for (int i = 0; i < pAlphabet.size(); ++i) {
            table.encipher[variant].insert(pAlphabet.at(i).unicode(), pMaps[variant].at(i).unicode());
            table.decipher[variant].insert(pMaps[variant].at(i).unicode(), pAlphabet.at(i).unicode());
        }
    }
    return table;
}

// The one place where the cipher key is read.
CipherTable loadTable()
{
    QString alphabet;
    std::array<QString, 3> maps;
    if (kClassEncryptation::cReadCipherTable(kClassEncryptation::cCipherSettingsFile(), alphabet, maps[0], maps[1],
                                             maps[2]))
        return buildTable(alphabet, maps);
    return buildTable(kClassEncryptation::cDefaultCipherAlphabet(),
                      {kClassEncryptation::cDefaultCipherMap(1), kClassEncryptation::cDefaultCipherMap(2),
                       kClassEncryptation::cDefaultCipherMap(3)});
}

const CipherTable& cipherTable()
{
    static const CipherTable table = loadTable();
    return table;
}

int variantIndex(int pVariant)
{
    return (pVariant == 2 || pVariant == 3) ? pVariant - 1 : 0;
}

QChar mapChar(const QHash<char16_t, char16_t>& pMap, QChar pChar)
{
    const auto found = pMap.constFind(pChar.unicode());
    return found == pMap.constEnd() ? pChar : QChar(*found);
}

}  // namespace

kClassEncryptation::kClassEncryptation() = default;

kClassEncryptation::~kClassEncryptation() = default;

QString kClassEncryptation::cEncrypt1(QString pText) const { return FEncrypt(std::move(pText), 1); }
QString kClassEncryptation::cEncrypt2(QString pText) const { return FEncrypt(std::move(pText), 2); }
QString kClassEncryptation::cEncrypt3(QString pText) const { return FEncrypt(std::move(pText), 3); }
QString kClassEncryptation::cDecrypt1(QString pText) const { return FDecrypt(std::move(pText), 1); }
QString kClassEncryptation::cDecrypt2(QString pText) const { return FDecrypt(std::move(pText), 2); }
QString kClassEncryptation::cDecrypt3(QString pText) const { return FDecrypt(std::move(pText), 3); }

bool kClassEncryptation::cIsEncrypted(const QString& pText) const
{
    return pText.size() >= 2 * kMarkerLength && pText.startsWith(kBeginMarker) && pText.endsWith(kEndMarker);
}

QString kClassEncryptation::FEncrypt(QString pText, int pVariant) const
{
    if (pVariant == 2)
        pText = FRandomLetters(kFillerLength) + pText + FRandomLetters(kFillerLength);
    const auto& map = cipherTable().encipher[variantIndex(pVariant)];
    QString body;
    body.reserve(pText.size());
    for (const QChar c : std::as_const(pText))
        body.append(mapChar(map, c));
    return kBeginMarker + body + kEndMarker;
}

QString kClassEncryptation::FDecrypt(QString pText, int pVariant) const
{
    if (!cIsEncrypted(pText))
        return pText;
    if (pText.size() <= 2 * kMarkerLength)
        return QString();
    QString body = pText.mid(kMarkerLength, pText.size() - 2 * kMarkerLength);
    if (pVariant == 2) {
        if (body.size() < 2 * kFillerLength)
            return QString();
        body = body.mid(kFillerLength, body.size() - 2 * kFillerLength);
    }
    const auto& map = cipherTable().decipher[variantIndex(pVariant)];
    QString plain;
    plain.reserve(body.size());
    for (const QChar c : std::as_const(body))
        plain.append(mapChar(map, c));
    return plain;
}

QString kClassEncryptation::FRandomLetters(int pCount) const
{
    if (pCount < 1 || pCount > 100)
        return QString();
    QString letters;
    letters.reserve(pCount);
    for (int i = 0; i < pCount; ++i)
        letters.append(QChar(u'A' + QRandomGenerator::global()->bounded(26)));
    return letters;
}

QChar kClassEncryptation::FEncryptChar1(QChar pChar) const { return mapChar(cipherTable().encipher[0], pChar); }
QChar kClassEncryptation::FEncryptChar2(QChar pChar) const { return mapChar(cipherTable().encipher[1], pChar); }
QChar kClassEncryptation::FEncryptChar3(QChar pChar) const { return mapChar(cipherTable().encipher[2], pChar); }
QChar kClassEncryptation::FDecryptChar1(QChar pChar) const { return mapChar(cipherTable().decipher[0], pChar); }
QChar kClassEncryptation::FDecryptChar2(QChar pChar) const { return mapChar(cipherTable().decipher[1], pChar); }
QChar kClassEncryptation::FDecryptChar3(QChar pChar) const { return mapChar(cipherTable().decipher[2], pChar); }

QString kClassEncryptation::cCipherAlphabet()
{
    return cipherTable().alphabet;
}

QString kClassEncryptation::cCipherMap(int pVariant)
{
    return cipherTable().maps[variantIndex(pVariant)];
}

bool kClassEncryptation::cReadCipherTable(const QString& pSettingsFile, QString& pAlphabet, QString& pMap1,
                                          QString& pMap2, QString& pMap3)
{
    if (pSettingsFile.isEmpty() || !QFileInfo::exists(pSettingsFile))
        return false;
    QSettings settings(pSettingsFile, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Cipher"));
    const QString alphabet = settings.value(QStringLiteral("Alphabet")).toString();
    const QString map1 = settings.value(QStringLiteral("Map1")).toString();
    const QString map2 = settings.value(QStringLiteral("Map2")).toString();
    const QString map3 = settings.value(QStringLiteral("Map3")).toString();
    if (!cIsValidCipherTable(alphabet, map1, map2, map3))
        return false;
    pAlphabet = alphabet;
    pMap1 = map1;
    pMap2 = map2;
    pMap3 = map3;
    return true;
}

QString kClassEncryptation::cCipherSettingsFile()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("vimo"), QStringLiteral("vimo"))
        .fileName();
}

QString kClassEncryptation::cDefaultCipherAlphabet()
{
    return QString::fromUtf16(kDefaultAlphabet);
}

QString kClassEncryptation::cDefaultCipherMap(int pVariant)
{
    switch (variantIndex(pVariant)) {
    case 1: return QString::fromUtf16(kDefaultMap2);
    case 2: return QString::fromUtf16(kDefaultMap3);
    default: return QString::fromUtf16(kDefaultMap1);
    }
}

bool kClassEncryptation::cIsValidCipherTable(const QString& pAlphabet, const QString& pMap1, const QString& pMap2,
                                             const QString& pMap3)
{
    if (pAlphabet.size() != kAlphabetLength)
        return false;
    QSet<char16_t> letters;
    for (const QChar c : pAlphabet) {
        // A surrogate half would turn texts into broken UTF-16; blanks and control characters
        // would not survive a line of the ini file.
        if (c.isSurrogate() || c.isSpace() || c.category() == QChar::Other_Control)
            return false;
        letters.insert(c.unicode());
    }
    if (letters.size() != kAlphabetLength)
        return false;
    for (const QString* map : {&pMap1, &pMap2, &pMap3}) {
        if (map->size() != kAlphabetLength)
            return false;
        QSet<char16_t> images;
        for (const QChar c : *map)
            images.insert(c.unicode());
        if (images != letters)
            return false;
    }
    return true;
}
