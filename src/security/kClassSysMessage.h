#pragma once

#include <QString>
#include <QStringList>

class QLabel;

// Lays out what the system's message window shows: a title and a message text whose lines are
// spaced by their number. A first line in capitals becomes the title; blank lines are dropped,
// long lines are wrapped at 70 characters and at most ten input lines are taken. The labels are
// optional, so the layout can be used and checked without any window.
class kClassSysMessage
{
public:
    kClassSysMessage();
    ~kClassSysMessage();

    // Binds the title and message labels (not owned; null leaves that label alone). Always true.
    bool cSetLabels(QLabel* pTitleLabel, QLabel* pTextLabel);
    // Title from the text's first line when it is in capitals, else from the kind; false on a failure.
    bool cShowText(const QString& pText, int pKind);
    // Given title (the kind's title when empty); indented lays the lines out as a list.
    bool cShowTitledText(const QString& pTitle, const QString& pText, int pKind, bool pIndented);

    // The title of a kind: 0 information, 1 warning, 2 error, any other value a system message.
    static QString cKindTitle(int pKind);

    // Internal steps, each true on success.
    bool FSetTitle(const QString& pTitle);
    bool FSetBody(const QString& pText, bool pIndented);
    bool FSplitLines();
    bool FAddLine(const QString& pLine);
    // Where a line of 70 characters or more is cut: pPieceEnd is the length of the first piece,
    // pRestStart the 0-based start of the rest. False when the line stays whole.
    bool FFindWrapPoint(const QString& pText, int& pPieceEnd, int& pRestStart) const;
    bool FJoinLines();

    static constexpr int TitleMaxLength = 48;
    static constexpr int WrapLength = 70;
    static constexpr int MaxInputLines = 10;
    // Lines kept after wrapping; the window has room for no more.
    static constexpr int MaxLines = 20;

    QLabel* TitleLabel = nullptr;
    QLabel* TextLabel = nullptr;
    int MsgKind = 0;
    QString RawText;
    QString Title;
    QString LaidOutText;  // lines joined with "\r\n"
    bool Indented = false;
    int LineCount = 0;
    QStringList Lines;
};
