#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QLabel;

// The vocabulary of a chat request's four choices: AI model, consultant profile (temperature =
// index / 10), token limit and answer language, with the table of the 25 answer-language codes.
// The code table and the two tests work on an object with nothing bound.
class kClassChatCombo
{
public:
    // Binding: the owner's four lists, their captions and the four settings columns.
    bool cSetCombos(QComboBox* pModel, QComboBox* pProfile, QComboBox* pTokens, QComboBox* pLanguage);
    bool cSetLabels(QLabel* pModel, QLabel* pProfile, QLabel* pTokens, QLabel* pLanguage);
    bool cSetFieldNames(const QString& pModel, const QString& pProfile, const QString& pTokens, const QString& pLanguage);
    // Filling; false after a failure (an unbound list among them).
    bool cFillModel(const QString& pModel);
    // Writes the twelve profile descriptions into pDescriptions[0..11].
    bool cFillProfile(QStringList& pDescriptions);
    bool cFillTokens();
    bool cFillLanguage();
    // Selects the stored values; a value no row offers leaves its list without a selection.
    bool cSelectValues(const QString& pModel, int pProfile, int pTokens, int pLanguage);
    // The four settings as ":Name" assignments for one UPDATE; the values go to pParams in the
    // same order. Empty on failure.
    QString cGetUpdateFields(QList<QPair<QString, QVariant>>& pParams) const;

    // Row of the list that the text selects: an equal row first, else the first row that begins
    // with it (trimmed, upper-cased); -1 for none or an empty text.
    static int FFindItem(const QComboBox* pList, const QString& pText);
    QString FGetModel() const;
    int FGetTokens() const;
    QString FGetLanguageName() const;
    int FGetLanguageCode() const;

    // True for exactly "gpt-4o-mini" or "gpt-4o" (no trimming, case counts).
    static bool cIsValidModel(const QString& pModel);
    // True for the 25 codes of the table.
    static bool cIsValidLanguage(int pCode);
    // The code of a Spanish name compared exactly; 13 when the name is not in the table.
    static int cLanguageCode(const QString& pSpanishName);
    // Spanish name; "Español" for a code outside the table.
    static QString cLanguageName(int pCode);
    // English name and language tag; empty for a code outside the table.
    static QString cLanguageNameEnglish(int pCode);
    static QString cLanguageIso(int pCode);

    QComboBox* ModelList = nullptr;
    QComboBox* ProfileList = nullptr;
    QComboBox* TokenList = nullptr;
    QComboBox* LanguageList = nullptr;
    QLabel* ModelCaption = nullptr;
    QLabel* ProfileCaption = nullptr;
    QLabel* TokenCaption = nullptr;
    QLabel* LanguageCaption = nullptr;
    QString ModelColumn;
    QString ProfileColumn;
    QString TokenColumn;
    QString LanguageColumn;
};
