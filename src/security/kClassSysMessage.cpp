#include "security/kClassSysMessage.h"

#include "util/kfgText.h"

#include <QLabel>

#include <exception>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kContinuationPrefix = QString(5, u' ');
const QString kListPrefix = QString(6, u' ');

// The labels show the platform's own line break.
QString forDisplay(const QString& pText)
{
    QString shown = pText;
    return shown.replace(kLineBreak, QStringLiteral("\n"));
}

}  // namespace

kClassSysMessage::kClassSysMessage() = default;

kClassSysMessage::~kClassSysMessage() = default;

bool kClassSysMessage::cSetLabels(QLabel* pTitleLabel, QLabel* pTextLabel)
{
    TitleLabel = pTitleLabel;
    TextLabel = pTextLabel;
    return true;
}

QString kClassSysMessage::cKindTitle(int pKind)
{
    switch (pKind) {
    case 0: return QStringLiteral("Mensaje de información");
    case 1: return QStringLiteral("Mensaje de advertencia");
    case 2: return QStringLiteral("Mensaje de error");
    default: return QStringLiteral("Mensaje de sistema");
    }
}

bool kClassSysMessage::cShowText(const QString& pText, int pKind)
{
    try {
        MsgKind = pKind;
        QString title = cKindTitle(pKind);
        QString body = pText;
        const qsizetype lineBreak = pText.indexOf(kLineBreak);
        if (lineBreak >= 0) {
            const QString firstLine = kfgTrimBlanks(pText.left(lineBreak));
            if (firstLine == firstLine.toUpper()) {
                title = firstLine;
                body = pText.mid(lineBreak + kLineBreak.size());
            }
        }
        return cShowTitledText(title, body, pKind, false);
    } catch (const std::exception&) {
        return false;
    }
}

bool kClassSysMessage::cShowTitledText(const QString& pTitle, const QString& pText, int pKind, bool pIndented)
{
    try {
        MsgKind = pKind;
        const QString title = pTitle.isEmpty() ? cKindTitle(pKind) : pTitle;
        if (!FSetTitle(title) || !FSetBody(pText, pIndented))
            return false;
        if (TitleLabel)
            TitleLabel->setText(Title);
        if (TextLabel) {
            TextLabel->setAlignment((pIndented ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
            TextLabel->setText(forDisplay(LaidOutText));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool kClassSysMessage::FSetTitle(const QString& pTitle)
{
    try {
        QString title = pTitle;
        if (title.size() > TitleMaxLength)
            title = title.left(TitleMaxLength) + QStringLiteral("...");
        Title = title.toUpper();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool kClassSysMessage::FSetBody(const QString& pText, bool pIndented)
{
    try {
        LaidOutText.clear();
        RawText = pText;
        Indented = pIndented;
        return FSplitLines() && FJoinLines();
    } catch (const std::exception&) {
        return false;
    }
}

bool kClassSysMessage::FSplitLines()
{
    try {
        LineCount = 0;
        Lines.clear();
        QString rest = RawText;
        do {
            const qsizetype lineBreak = rest.indexOf(kLineBreak);
            if (lineBreak < 0) {
                // The last line keeps its blanks.
                FAddLine(rest);
                break;
            }
            FAddLine(kfgTrimBlanks(rest.left(lineBreak)));
            rest = rest.mid(lineBreak + kLineBreak.size());
        } while (LineCount < MaxInputLines);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool kClassSysMessage::FAddLine(const QString& pLine)
{
    try {
        const auto store = [this](const QString& pPiece) {
            if (LineCount >= MaxLines)
                return;
            Lines.append(pPiece);
            LineCount = int(Lines.size());
        };
        if (pLine.isEmpty())
            return true;
        if (pLine.size() <= WrapLength) {
            store(pLine);
            return true;
        }
        const QString prefix = Indented ? kContinuationPrefix : QString();
        QString rest = pLine;
        bool cut = false;
        int pieceEnd = 0;
        int restStart = 0;
        // Once the store is full the rest cannot be shown, so a huge line is not cut further.
        while (LineCount < MaxLines && FFindWrapPoint(rest, pieceEnd, restStart)) {
            store((cut ? prefix : QString()) + rest.left(pieceEnd));
            cut = true;
            rest = rest.mid(restStart);
        }
        store((cut ? prefix : QString()) + rest);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool kClassSysMessage::FFindWrapPoint(const QString& pText, int& pPieceEnd, int& pRestStart) const
{
    if (pText.size() < WrapLength)
        return false;
    if (!pText.contains(u' ')) {
        // A hard cut: the piece is 69 characters and nothing is lost.
        pPieceEnd = WrapLength - 1;
        pRestStart = WrapLength - 1;
        return true;
    }
    // From the 69th character down to the 2nd (0-based 68 to 1); the blank itself is dropped.
    for (int i = WrapLength - 2; i >= 1; --i) {
        if (pText.at(i) == u' ') {
            pPieceEnd = i;
            pRestStart = i + 1;
            return true;
        }
    }
    return false;
}

bool kClassSysMessage::FJoinLines()
{
    try {
        LaidOutText.clear();
        if (LineCount == 0)
            return true;
        const QString prefix = Indented ? kListPrefix : QString();
        QString separator;
        if (LineCount == 2)
            separator = QStringLiteral("\r\n\r\n\r\n");
        else if (LineCount <= 5)
            separator = QStringLiteral("\r\n\r\n");
        else
            separator = kLineBreak;
        QString text = prefix + Lines.at(0);
        for (int i = 1; i < LineCount; ++i)
            text += separator + prefix + Lines.at(i);
        LaidOutText = text;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
