/*
 * Reads and writes single keys of a sectioned text file, going through the whole file at each
 * call. Both directions load the lines with FReadLines and classify them with parseLine, so a
 * write finds its key by the same rules as a read. A write changes or inserts one line in that
 * list and hands all of it to FWriteLines, so comments and unrecognised lines stay in place.
 * encodeValue is the counterpart of the quote removal in parseLine: the two must change together.
 */
#include "platform/kIniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace {

bool isBlank(QChar pChar)
{
    return pChar.unicode() <= 32;
}

QString trimBlanks(QStringView pText)
{
    qsizetype first = 0;
    qsizetype last = pText.size();
    while (first < last && isBlank(pText[first]))
        ++first;
    while (last > first && isBlank(pText[last - 1]))
        --last;
    return pText.mid(first, last - first).toString();
}

bool sameName(const QString& pA, const QString& pB)
{
    return QString::compare(pA, pB, Qt::CaseInsensitive) == 0;
}

// Files copied from Windows may be UTF-16 or in the ANSI code page; ours are UTF-8.
QString decodeFile(const QByteArray& pBytes)
{
    if (pBytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(pBytes.mid(3));
    if (pBytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return decoder(pBytes.mid(2));
    }
    if (pBytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        return decoder(pBytes.mid(2));
    }
    // Stateless makes a sequence cut off at the end an error too, instead of holding it back for a
    // next call. An error sends the whole file through Latin-1, which has a character for every
    // byte: a lone 0xE9 becomes é.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(pBytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(pBytes);
}

// A line's role in the file.
struct ParsedLine
{
    enum Kind { Other, Section, Key } kind = Other;
    QString name;   // section or key name, trimmed
    QString value;  // key value as read
};

ParsedLine parseLine(const QString& pLine)
{
    ParsedLine parsed;
    const QString line = trimBlanks(pLine);
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
        return parsed;
    if (line.startsWith(QLatin1Char('['))) {
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        parsed.kind = ParsedLine::Section;
        // Without a closing bracket the rest of the line is the name: "[Main" and "[Main] x" both
        // give "Main".
        parsed.name = trimBlanks(QStringView(line).mid(1, close < 0 ? -1 : close - 1));
        return parsed;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return parsed;
    parsed.kind = ParsedLine::Key;
    parsed.name = trimBlanks(QStringView(line).left(equals));
    QString value = trimBlanks(QStringView(line).mid(equals + 1));
    // The size check keeps a lone quote from counting as both ends of a pair. Blanks inside the
    // quotes stay, as the trimming came before.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    parsed.value = value;
    return parsed;
}

// Blanks at the ends and an enclosing pair of quotes would be lost on reading: such a value is
// written inside one more pair of quotes, which the reader (ours and Windows') removes.
QString encodeValue(const QString& pValue)
{
    if (pValue.isEmpty())
        return pValue;
    const bool blankEnds = isBlank(pValue.front()) || isBlank(pValue.back());
    const bool quoted = pValue.size() >= 2
                        && (pValue.front() == QLatin1Char('"') || pValue.front() == QLatin1Char('\''))
                        && pValue.back() == pValue.front();
    // A value "x" that includes its quotes is written as ""x"" and loses only the outer pair on
    // reading.
    if (blankEnds || quoted)
        return QLatin1Char('"') + pValue + QLatin1Char('"');
    return pValue;
}

bool hasLineBreak(const QString& pText)
{
    return pText.contains(QLatin1Char('\r')) || pText.contains(QLatin1Char('\n')) || pText.contains(QChar(0));
}

}  // namespace

kIniFile::kIniFile(const QString& pFileName)
    : FFileName(pFileName)
{
}

// Sets pOk to false only when an existing file cannot be opened. A missing file is an empty list
// and a success, so that a first write can create it.
QStringList kIniFile::FReadLines(bool* pOk) const
{
    QFile file(FFileName);
    if (!file.exists()) {
        *pOk = true;
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *pOk = false;
        return {};
    }
    *pOk = true;
    QString text = decodeFile(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Text that ends in a line feed splits into one empty string too many. FWriteLines ends every
    // line with a line feed, so keeping that string would add a blank line to the file at each
    // changed write.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QString kIniFile::cReadString(const QString& pSection, const QString& pKey, const QString& pDefault) const
{
    bool ok = false;
    const QStringList lines = FReadLines(&ok);
    const QString section = trimBlanks(pSection);
    const QString key = trimBlanks(pKey);
    bool inSection = false;
    bool sectionSeen = false;
    for (const QString& line : lines) {
        const ParsedLine parsed = parseLine(line);
        if (parsed.kind == ParsedLine::Section) {
            // Only the first section of a name counts.
            if (inSection)
                break;
            inSection = !sectionSeen && sameName(parsed.name, section);
            sectionSeen = sectionSeen || inSection;
        } else if (inSection && parsed.kind == ParsedLine::Key && sameName(parsed.name, key)) {
            return parsed.value.left(MaxValueLength);
        }
    }
    return pDefault;
}

bool kIniFile::cWriteString(const QString& pSection, const QString& pKey, const QString& pValue)
{
    const QString section = trimBlanks(pSection);
    const QString key = trimBlanks(pKey);
    // These tests refuse names that parseLine would read differently: a key "a=b" would come back
    // as "a", one starting with ";" as a comment, one starting with "[" as a section.
    if (section.isEmpty() || key.isEmpty() || hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(pValue)
        || section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('='))
        || key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('[')))
        return false;

    bool ok = false;
    QStringList lines = FReadLines(&ok);
    // Going on with an empty list here would replace a file that exists but cannot be read with
    // just this one key.
    if (!ok)
        return false;
    const QString newLine = key + QLatin1Char('=') + encodeValue(pValue);

    qsizetype sectionLine = -1;
    qsizetype lastKeyLine = -1;
    qsizetype index = 0;
    for (; index < lines.size(); ++index) {
        const ParsedLine parsed = parseLine(lines[index]);
        if (parsed.kind == ParsedLine::Section) {
            if (sectionLine >= 0)
                break;
            if (sameName(parsed.name, section)) {
                sectionLine = index;
                // Starting at the header lets a section without keys take its first one directly
                // below it.
                lastKeyLine = index;
            }
        } else if (sectionLine >= 0 && parsed.kind == ParsedLine::Key) {
            if (sameName(parsed.name, key)) {
                lines[index] = newLine;
                return FWriteLines(lines);
            }
            lastKeyLine = index;
        }
    }
    // A new key goes behind the section's last key, ahead of blank lines or comments before the
    // next section: with the lines "[A]", "x=1", "", "[B]", adding y to A inserts it at index 2.
    if (sectionLine >= 0) {
        lines.insert(lastKeyLine + 1, newLine);
    } else {
        if (!lines.isEmpty() && !trimBlanks(lines.back()).isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(newLine);
    }
    return FWriteLines(lines);
}

bool kIniFile::FWriteLines(const QStringList& pLines) const
{
    const QFileInfo target(FFileName);
    QByteArray bytes;
    for (const QString& line : pLines) {
        bytes += line.toUtf8();
        bytes += '\n';
    }
    // A value written again as it stands (a folder remembered after every backup) leaves the
    // owner-only file as it is, without a forced write to the disk each time.
    QFile current(target.absoluteFilePath());
    constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    constexpr QFileDevice::Permissions kOthers = QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                 | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                 | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = current.permissions();
    if ((permissions & kOwnerOnly) == kOwnerOnly && !(permissions & kOthers) && current.open(QIODevice::ReadOnly)
        && current.readAll() == bytes)
        return true;
    current.close();
    // The file holds connection settings: it is written owner-only, and whole, so a crash or a
    // full disk leaves the old file rather than half a new one.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    // The temporary file sits in the target's own folder because a rename replaces a file in one
    // step only within one file system.
    if (!temporary.open())
        return false;
    // flush hands Qt's buffer to the system and fsync forces it to the disk. Both must come before
    // the rename, or a crash could leave the target's name on incomplete data.
    if (temporary.write(bytes) != bytes.size() || !temporary.flush() || ::fsync(temporary.handle()) != 0)
        return false;
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray from = QFile::encodeName(temporary.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    temporary.close();
    // QFile::rename refuses a target that exists, while std::rename replaces it.
    if (std::rename(from.constData(), to.constData()) != 0)
        return false;
    // After the rename the temporary name is gone, so there is nothing left to remove. The failing
    // returns above leave the automatic removal on, which clears away the temporary file.
    temporary.setAutoRemove(false);
    return true;
}
