/*
 * Checks the class that fills and reads the four chat setting combos, without a database or a
 * window. A small rig binds it to plain combo boxes and labels, after which the tests select
 * stored values, read back what would be saved and probe the static lookups. Much of it concerns
 * fallbacks, where an unknown model, profile or language turns into a fixed default.
 */
#include "ai/kClassChatCombo.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

struct ComboRig
{
    // Binding comes before filling, because a fill without bound combos fails, as the last test
    // shows with an unbound object.
    ComboRig()
    {
        combo.cSetCombos(&model, &profile, &tokens, &language);
        combo.cSetLabels(&modelCaption, &profileCaption, &tokenCaption, &languageCaption);
        combo.cSetFieldNames(QStringLiteral("FreeText11"), QStringLiteral("FreeValue01"), QStringLiteral("FreeValue02"),
                             QStringLiteral("FreeValue03"));
        combo.cFillModel(QStringLiteral("gpt-4o-mini"));
        // The list is filled by this call with one long description per profile. The tests use it
        // to check the tooltip of the selected entry.
        combo.cFillProfile(descriptions);
        combo.cFillTokens();
        combo.cFillLanguage();
    }
    QComboBox model, profile, tokens, language;
    QLabel modelCaption, profileCaption, tokenCaption, languageCaption;
    QStringList descriptions;
    // Declared last and therefore destroyed first, while the combos and labels it was given
    // pointers to still exist.
    kClassChatCombo combo;
};

}  // namespace

TEST(ChatCombo, FillsTheFourListsInSpanish)
{
    ComboRig rig;
    EXPECT_EQ(rig.model.count(), 2);
    EXPECT_FALSE(rig.model.isEnabled());
    EXPECT_FALSE(rig.tokens.isEnabled());
    EXPECT_TRUE(rig.profile.isEnabled());
    EXPECT_EQ(rig.profile.currentIndex(), 5);
    // The visible numbers start at 1, so index 5 is displayed as "06.".
    EXPECT_EQ(rig.profile.currentText(), QStringLiteral("  06. Estratega              [Recomendado]"));
    EXPECT_EQ(rig.profile.toolTip(), rig.descriptions[5]);
    EXPECT_EQ(rig.descriptions.size(), 12);
    EXPECT_TRUE(rig.descriptions[0].contains(QStringLiteral("\r\n Sigue")));
    EXPECT_EQ(rig.tokens.currentText(), QStringLiteral("  Automático"));
    EXPECT_EQ(rig.language.count(), 13);
    EXPECT_EQ(rig.language.itemText(0), QStringLiteral("  Español"));
    EXPECT_EQ(rig.language.itemText(12), QStringLiteral("  Griego"));
    EXPECT_EQ(rig.profileCaption.text(), QStringLiteral("Perfil del consultor de IA"));
    EXPECT_EQ(rig.languageCaption.text(), QStringLiteral("Idioma para respuestas"));
}

TEST(ChatCombo, SelectsStoredValuesAndWritesThemBack)
{
    // The rows separate what is shown from what is stored. Profile 12 is one past the last of the
    // twelve entries and falls back to 5. Token value 100 and language 17 have no entry in the
    // lists, so nothing is selected, and the values written back are the defaults 0 and 13. A
    // token value of -1 selects the automatic entry and is stored as 0.
    const struct
    {
        QString model;
        int profile, tokens, language;
        QString shownModel;
        int shownProfile;
        QString shownTokens;  // "<none>" for no selection
        QString shownLanguage;
        QList<QVariant> stored;
    } cases[] = {
        {QStringLiteral("gpt-4o-mini"), 5, 0, 13, QStringLiteral("gpt-4o-mini"), 5, QStringLiteral("Automático"), QStringLiteral("Español"),
         {QStringLiteral("gpt-4o-mini"), 5, 0, 13}},
        {QStringLiteral("GPT-4O"), 11, 4096, 10, QStringLiteral("gpt-4o"), 11, QStringLiteral("4096"), QStringLiteral("Inglés"),
         {QStringLiteral("gpt-4o"), 11, 4096, 10}},
        {QStringLiteral("x"), 12, -1, 99, QStringLiteral("gpt-4o-mini"), 5, QStringLiteral("Automático"), QStringLiteral("Español"),
         {QStringLiteral("gpt-4o-mini"), 5, 0, 13}},
        {QStringLiteral("gpt-4o"), -1, 100, 17, QStringLiteral("gpt-4o"), 5, QStringLiteral("<none>"), QStringLiteral("<none>"),
         {QStringLiteral("gpt-4o"), 5, 0, 13}},
    };
    for (const auto& c : cases) {
        ComboRig rig;
        ASSERT_TRUE(rig.combo.cSelectValues(c.model, c.profile, c.tokens, c.language));
        EXPECT_EQ(rig.model.currentText().trimmed(), c.shownModel) << c.model.toStdString();
        EXPECT_EQ(rig.profile.currentIndex(), c.shownProfile) << c.model.toStdString();
        EXPECT_EQ(rig.tokens.currentIndex() < 0 ? QStringLiteral("<none>") : rig.tokens.currentText().trimmed(), c.shownTokens);
        EXPECT_EQ(rig.language.currentIndex() < 0 ? QStringLiteral("<none>") : rig.language.currentText().trimmed(), c.shownLanguage);
        QList<QPair<QString, QVariant>> params;
        // The text starts with a comma because it continues an existing SET list, and each
        // placeholder is named after its column.
        EXPECT_EQ(rig.combo.cGetUpdateFields(params),
                  QStringLiteral(", FreeText11=:FreeText11, FreeValue01=:FreeValue01, FreeValue02=:FreeValue02, FreeValue03=:FreeValue03"));
        QList<QVariant> stored;
        for (const auto& param : params)
            stored << param.second;
        EXPECT_EQ(stored, c.stored) << c.model.toStdString();
    }
    ComboRig rig;
    // An empty field name takes that setting out of the update altogether.
    rig.combo.cSetFieldNames(QStringLiteral("FreeText11"), QStringLiteral("FreeValue01"), QStringLiteral("FreeValue02"), QString());
    QList<QPair<QString, QVariant>> params;
    EXPECT_FALSE(rig.combo.cGetUpdateFields(params).contains(QStringLiteral("FreeValue03")));
}

TEST(ChatCombo, CodeTable)
{
    EXPECT_TRUE(kClassChatCombo::cIsValidModel(QStringLiteral("gpt-4o")));
    // This check is exact in blanks and case, whereas cSelectValues above accepts "GPT-4O" and
    // selects "gpt-4o".
    EXPECT_FALSE(kClassChatCombo::cIsValidModel(QStringLiteral(" gpt-4o")));
    EXPECT_FALSE(kClassChatCombo::cIsValidModel(QStringLiteral("GPT-4O")));
    for (int code : {19, 30, 78})
        EXPECT_FALSE(kClassChatCombo::cIsValidLanguage(code)) << code;
    EXPECT_TRUE(kClassChatCombo::cIsValidLanguage(31));
    EXPECT_EQ(kClassChatCombo::cLanguageCode(QStringLiteral("Holandés")), 17);
    // The name lookup is exact too. A lower-case initial or a trailing blank gives 13, the code
    // for Spanish, instead of an error.
    EXPECT_EQ(kClassChatCombo::cLanguageCode(QStringLiteral("holandés")), 13);
    EXPECT_EQ(kClassChatCombo::cLanguageCode(QStringLiteral("Holandés ")), 13);
    EXPECT_EQ(kClassChatCombo::cLanguageName(0), QStringLiteral("Español"));
    EXPECT_EQ(kClassChatCombo::cLanguageIso(12), QStringLiteral("pt-PT"));
    EXPECT_EQ(kClassChatCombo::cLanguageNameEnglish(13), QStringLiteral("Spanish"));
    ComboRig rig;
    EXPECT_EQ(kClassChatCombo::FFindItem(&rig.profile, QStringLiteral("06. Estratega")), 5);
    // Entry 0 is "gpt-4o-mini", which also begins with the searched text, so a full match must win
    // over a partial one. The bare "gpt" below has no full match and yields the first entry that
    // starts with it.
    EXPECT_EQ(kClassChatCombo::FFindItem(&rig.model, QStringLiteral("gpt-4o")), 1);
    EXPECT_EQ(kClassChatCombo::FFindItem(&rig.model, QStringLiteral("gpt")), 0);
    EXPECT_EQ(kClassChatCombo::FFindItem(&rig.model, QStringLiteral("  ")), -1);
    // Nothing bound: the fills fail, the readers give their neutral values.
    kClassChatCombo unbound;
    QStringList descriptions;
    EXPECT_FALSE(unbound.cFillModel(QStringLiteral("gpt-4o")));
    EXPECT_FALSE(unbound.cFillProfile(descriptions));
    EXPECT_EQ(unbound.FGetModel(), QStringLiteral("gpt-4o-mini"));
    EXPECT_EQ(unbound.FGetLanguageCode(), 13);
}
