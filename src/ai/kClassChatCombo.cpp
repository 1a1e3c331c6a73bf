/*
 * Turns the four choices of a chat request into rows of borrowed combo boxes, and the selected
 * rows back into values for the database. The owner binds lists, captions and column names, then
 * fills the lists, then selects the stored values; filling resets a list's selection, so selecting
 * comes last. Rows hold display text with an indent and sometimes a mark, and the getters recover
 * a value by stripping both. Two constant tables supply languages and profiles, and the language
 * functions work from their table with nothing bound.
 */
#include "ai/kClassChatCombo.h"

#include <QComboBox>
#include <QLabel>

#include <stdexcept>

namespace {

// One answer language. A row with listRow 0 is still a valid code with names and a tag; it just
// gets no entry in the list.
struct ChatLanguage
{
    int code;
    const char16_t* spanish;
    const char16_t* english;
    const char16_t* tag;
    int listRow;  // 1-based row of the offered list, 0 when not offered
};

// The offered rows must number 1 to 13 without gap or repeat, because cFillLanguage adds them by
// that number: code 13 has listRow 1, so Español comes first, and code 10 has listRow 2, so Inglés
// follows. Spanish names must stay unique, since cLanguageCode finds the code by name.
const ChatLanguage chatLanguages[] = {
    {10, u"Inglés", u"English", u"en", 2},
    {11, u"Portugués (Brasil)", u"Portuguese (Brazil)", u"pt-BR", 3},
    {12, u"Portugués (Portugal)", u"Portuguese (Portugal)", u"pt-PT", 0},
    {13, u"Español", u"Spanish", u"es", 1},
    {14, u"Francés", u"French", u"fr", 4},
    {15, u"Alemán", u"German", u"de", 5},
    {16, u"Italiano", u"Italian", u"it", 6},
    {17, u"Holandés", u"Dutch", u"nl", 0},
    {18, u"Checo", u"Czech", u"cs", 7},
    {31, u"Chino simplificado", u"Simplified Chinese", u"zh-CN", 8},
    {32, u"Chino tradicional", u"Traditional Chinese", u"zh-TW", 0},
    {33, u"Japonés", u"Japanese", u"ja", 9},
    {34, u"Coreano", u"Korean", u"ko", 0},
    {35, u"Hindi", u"Hindi", u"hi", 0},
    {51, u"Árabe", u"Arabic", u"ar", 10},
    {52, u"Hebreo", u"Hebrew", u"he", 0},
    {53, u"Turco", u"Turkish", u"tr", 0},
    {54, u"Persa (Farsi)", u"Persian (Farsi)", u"fa", 0},
    {71, u"Ruso", u"Russian", u"ru", 11},
    {72, u"Polaco", u"Polish", u"pl", 12},
    {73, u"Sueco", u"Swedish", u"sv", 0},
    {74, u"Noruego", u"Norwegian", u"no", 0},
    {75, u"Danés", u"Danish", u"da", 0},
    {76, u"Finlandés", u"Finnish", u"fi", 0},
    {77, u"Griego", u"Greek", u"el", 13},
};

// The result points into the constant table, so it stays valid and is not to be freed. Null means
// an unknown code, which the callers turn into their own fallback: false, "Español" or an empty
// string.
const ChatLanguage* findChatLanguage(int pCode)
{
    for (const ChatLanguage& language : chatLanguages)
        if (language.code == pCode)
            return &language;
    return nullptr;
}

}  // namespace

bool kClassChatCombo::cIsValidModel(const QString& pModel)
{
    // The two names repeat the rows added by cFillModel, so a new model has to be entered in both
    // places.
    return pModel == QLatin1String("gpt-4o-mini") || pModel == QLatin1String("gpt-4o");
}

bool kClassChatCombo::cIsValidLanguage(int pCode)
{
    return findChatLanguage(pCode) != nullptr;
}

// Needs the bare name. A list row still carries its indent, which is why FGetLanguageCode goes
// through FGetLanguageName, where the indent is removed.
int kClassChatCombo::cLanguageCode(const QString& pSpanishName)
{
    for (const ChatLanguage& language : chatLanguages)
        if (pSpanishName == QString::fromUtf16(language.spanish))
            return language.code;
    return 13;
}

QString kClassChatCombo::cLanguageName(int pCode)
{
    const ChatLanguage* language = findChatLanguage(pCode);
    return language ? QString::fromUtf16(language->spanish) : QStringLiteral("Español");
}

QString kClassChatCombo::cLanguageNameEnglish(int pCode)
{
    const ChatLanguage* language = findChatLanguage(pCode);
    return language ? QString::fromUtf16(language->english) : QString();
}

QString kClassChatCombo::cLanguageIso(int pCode)
{
    const ChatLanguage* language = findChatLanguage(pCode);
    return language ? QString::fromUtf16(language->tag) : QString();
}

namespace {

const QString chatRowIndent = QStringLiteral("  ");
// The mark must keep a space before its bracket, because chatRowValue cuts the row at " [".
const QString chatRecommended = QStringLiteral("              [Recomendado]");

struct ChatProfile
{
    const char16_t* name;
    const char16_t* description;
};

// The position is the stored value: index 5, "06. Estratega", means temperature 0.5 and index 11
// means 1.1. Reordering the rows would change the meaning of profiles already stored. cFillProfile
// makes room for 12 descriptions, so a thirteenth row needs that number raised too.
const ChatProfile chatProfiles[] = {
    {u"01. Robusto", u"Respuestas fijas, extremadamente precisas e inmutables.\r\n Sigue las reglas rigurosamente y evita cualquier especulación."},
    {u"02. Ortodoxo", u"Altamente técnico y metódico, sigue los procesos al pie de la letra.\r\n Ideal para documentación y estandarización."},
    {u"03. Analítico", u"Se basa estrictamente en datos y buenas prácticas, rara vez presenta múltiples enfoques."},
    {u"04. Preciso", u"Equilibra estructura y flexibilidad mínima, ajustando solo detalles puntuales."},
    {u"05. Racional", u"Proporciona respuestas confiables, pero considera variaciones estratégicas dentro de un límite seguro."},
    {u"06. Estratega", u"Analiza escenarios y presenta opciones ponderadas, comparando ventajas y riesgos."},
    {u"07. Adaptable", u"Propone soluciones ajustables según el contexto del cliente, manteniendo una base sólida."},
    {u"08. Creativo", u"Explora enfoques innovadores sin abandonar la lógica tradicional. Sugiere ventajas competitivas."},
    {u"09. Visionario", u"Propone ideas audaces, manteniendo cierta base en datos, pero incentivando la experimentación."},
    {u"10. Inventivo", u"Se enfoca en la innovación y el pensamiento lateral, sugiriendo métodos menos convencionales."},
    {u"11. Disruptivo", u"Cuestiona paradigmas y propone cambios radicales, incluso si implican riesgos."},
    {u"12. Provocador", u"Desafía convenciones y fomenta debates sobre enfoques no tradicionales."},
};

// A row's text cut before " [" and trimmed, which drops the indent and the recommendation mark.
QString chatRowValue(const QString& pText)
{
    // For row 5 of the profiles the cut leaves "  06. Estratega" and trailing blanks, and trimming
    // gives "06. Estratega". "Portugués (Brasil)" has no " [" and comes through whole.
    const qsizetype mark = pText.indexOf(QStringLiteral(" ["));
    return (mark >= 0 ? pText.left(mark) : pText).trimmed();
}

void chatIndentRows(QComboBox* pList)
{
    for (int row = 0; row < pList->count(); ++row)
        pList->setItemText(row, chatRowIndent + pList->itemText(row));
}

// Turns a missing list into an exception, which the catch blocks of the fill and select methods
// turn into false.
QComboBox* chatBound(QComboBox* pList)
{
    if (!pList)
        throw std::logic_error("option list not bound");
    return pList;
}

// The name serves both as column and as placeholder, so it must be valid as both: "Model" with a
// comma gives ", Model=:Model".
QString chatAssignment(const QString& pColumn, bool pComma)
{
    return (pComma ? QStringLiteral(", ") : QStringLiteral(" ")) + pColumn + QStringLiteral("=:") + pColumn;
}

}  // namespace

// Keeps plain pointers and takes no ownership, so the widgets must outlive their use here. A null
// list is accepted at this point and makes the matching fill method return false later.
bool kClassChatCombo::cSetCombos(QComboBox* pModel, QComboBox* pProfile, QComboBox* pTokens, QComboBox* pLanguage)
{
    ModelList = pModel;
    ProfileList = pProfile;
    TokenList = pTokens;
    LanguageList = pLanguage;
    return true;
}

bool kClassChatCombo::cSetLabels(QLabel* pModel, QLabel* pProfile, QLabel* pTokens, QLabel* pLanguage)
{
    ModelCaption = pModel;
    ProfileCaption = pProfile;
    TokenCaption = pTokens;
    LanguageCaption = pLanguage;
    return true;
}

// An empty name is allowed and leaves that setting out of the UPDATE.
bool kClassChatCombo::cSetFieldNames(const QString& pModel, const QString& pProfile, const QString& pTokens,
                                     const QString& pLanguage)
{
    ModelColumn = pModel;
    ProfileColumn = pProfile;
    TokenColumn = pTokens;
    LanguageColumn = pLanguage;
    return true;
}

int kClassChatCombo::FFindItem(const QComboBox* pList, const QString& pText)
{
    if (!pList)
        return -1;
    const QString key = pText.trimmed().toUpper();
    if (key.isEmpty())
        return -1;
    // An equal row wins over a longer one that begins with the text: a stored "gpt-4o" must
    // not select (and be saved back as) "gpt-4o-mini".
    for (int row = 0; row < pList->count(); ++row)
        if (chatRowValue(pList->itemText(row)).toUpper() == key)
            return row;
    // Second pass for shortened texts: "06. est" selects "06. Estratega". The first row in list
    // order wins.
    for (int row = 0; row < pList->count(); ++row)
        if (pList->itemText(row).trimmed().toUpper().startsWith(key))
            return row;
    return -1;
}

bool kClassChatCombo::cFillModel(const QString& pModel)
{
    try {
        QComboBox* list = chatBound(ModelList);
        list->clear();
        if (ModelCaption)
            ModelCaption->setText(QStringLiteral("Modelo de inteligencia"));
        list->setToolTip(QStringLiteral("Nombre del modelo utilizado por la inteligencia artificial"));
        list->addItems({QStringLiteral("gpt-4o-mini"), QStringLiteral("gpt-4o")});
        chatIndentRows(list);
        const int row = FFindItem(list, pModel);
        list->setCurrentIndex(row < 0 ? 0 : row);
        // Blocks the user only; cSelectValues can still set the row from code.
        list->setEnabled(false);
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassChatCombo::cFillProfile(QStringList& pDescriptions)
{
    try {
        QComboBox* list = chatBound(ProfileList);
        list->clear();
        if (ProfileCaption)
            ProfileCaption->setText(QStringLiteral("Perfil del consultor de IA"));
        // Grows a short list so that the writes by index below stay in range; entries past the
        // twelfth are left alone.
        while (pDescriptions.size() < 12)
            pDescriptions << QString();
        int index = 0;
        for (const ChatProfile& profile : chatProfiles) {
            // The marked row and the row selected below are both index 5 and have to change
            // together.
            list->addItem(QString::fromUtf16(profile.name) + (index == 5 ? chatRecommended : QString()));
            pDescriptions[index++] = QString::fromUtf16(profile.description);
        }
        chatIndentRows(list);
        list->setCurrentIndex(5);
        list->setToolTip(pDescriptions[5]);
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassChatCombo::cFillTokens()
{
    try {
        QComboBox* list = chatBound(TokenList);
        list->clear();
        if (TokenCaption)
            TokenCaption->setText(QStringLiteral("Límite de tokens del modelo"));
        list->setToolTip(QStringLiteral("Límite de tokens para la generación de respuestas"));
        list->addItems({QStringLiteral("Automático"), QStringLiteral("16000"), QStringLiteral("8000"), QStringLiteral("4096"),
                        QStringLiteral("2048"), QStringLiteral("1024"), QStringLiteral("512"), QStringLiteral("256"),
                        QStringLiteral("128")});
        chatIndentRows(list);
        list->setCurrentIndex(0);
        list->setEnabled(false);
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassChatCombo::cFillLanguage()
{
    try {
        QComboBox* list = chatBound(LanguageList);
        list->clear();
        if (LanguageCaption)
            LanguageCaption->setText(QStringLiteral("Idioma para respuestas"));
        list->setToolTip(QStringLiteral("Idioma para la generación de respuestas"));
        // The outer loop sets the display order and the inner one finds the language for each
        // position, so the table itself can stay sorted by code.
        for (int listRow = 1; listRow <= 13; ++listRow)
            for (const ChatLanguage& language : chatLanguages)
                if (language.listRow == listRow)
                    list->addItem(QString::fromUtf16(language.spanish));
        chatIndentRows(list);
        list->setCurrentIndex(0);
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassChatCombo::cSelectValues(const QString& pModel, int pProfile, int pTokens, int pLanguage)
{
    try {
        if (ModelList) {
            // An unknown or too short model name falls back to the first row, unlike tokens and
            // language, which may end up with no selection.
            ModelList->setCurrentIndex(pModel.size() >= 2 ? FFindItem(ModelList, pModel) : -1);
            if (ModelList->currentIndex() < 0)
                ModelList->setCurrentIndex(0);
        }
        QComboBox* profiles = chatBound(ProfileList);
        profiles->setCurrentIndex(pProfile < 0 || pProfile >= profiles->count() ? 5 : pProfile);
        QComboBox* tokens = chatBound(TokenList);
        if (pTokens <= 0) {
            tokens->setCurrentIndex(0);
        } else {
            const QString text = QString::number(pTokens);
            // A one-digit limit is not searched, because the prefix pass would match it to a
            // longer number: 8 would select 8000. A limit of 4096 finds its equal row.
            tokens->setCurrentIndex(text.size() >= 2 ? FFindItem(tokens, text) : -1);
        }
        if (LanguageList) {
            // A code outside the table becomes "Español" and selects the first row, while a known
            // code that is not offered, such as 17, finds no row and clears the selection.
            const QString name = cLanguageName(pLanguage);
            LanguageList->setCurrentIndex(name.size() >= 2 ? FFindItem(LanguageList, name) : -1);
        }
        return true;
    } catch (...) {
        return false;
    }
}

QString kClassChatCombo::FGetModel() const
{
    if (!ModelList || ModelList->currentIndex() < 0)
        return QStringLiteral("gpt-4o-mini");
    return chatRowValue(ModelList->currentText());
}

int kClassChatCombo::FGetTokens() const
{
    // Row 0 is "Automático" and has no number, so it reads as 0, the same as no selection or no
    // list.
    if (!TokenList || TokenList->currentIndex() <= 0)
        return 0;
    bool ok = false;
    const int value = chatRowValue(TokenList->currentText()).toInt(&ok);
    return ok ? value : 0;
}

QString kClassChatCombo::FGetLanguageName() const
{
    if (!LanguageList || LanguageList->currentIndex() < 0)
        return QStringLiteral("Español");
    return chatRowValue(LanguageList->currentText());
}

int kClassChatCombo::FGetLanguageCode() const
{
    return cLanguageCode(FGetLanguageName());
}

QString kClassChatCombo::cGetUpdateFields(QList<QPair<QString, QVariant>>& pParams) const
{
    try {
        QString text;
        const auto add = [&](const QString& pColumn, const QVariant& pValue) {
            if (pColumn.isEmpty())
                return;
            // Each assignment starts with a comma, so the text has to follow an earlier assignment
            // in the SET clause. Text and parameter are added together, which keeps their order
            // equal.
            text += chatAssignment(pColumn, true);
            pParams.append({pColumn, pValue});
        };
        add(ModelColumn, FGetModel());
        // Without a list or a selection the profile is saved as 5, the row that cFillProfile
        // preselects.
        const int profile = ProfileList && ProfileList->currentIndex() >= 0 ? ProfileList->currentIndex() : 5;
        add(ProfileColumn, profile);
        add(TokenColumn, FGetTokens());
        add(LanguageColumn, FGetLanguageCode());
        return text;
    } catch (...) {
        return QString();
    }
}
