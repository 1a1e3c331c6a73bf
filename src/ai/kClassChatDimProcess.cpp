/*
 * Builds the system and user texts, both as JSON, that ask an AI model to list the processes of a
 * company at one level of a process hierarchy. The setters come first: company context, chat
 * settings and the selection, from which the object types, the level's words and its count limits
 * are derived. cGetRoleSystem and cGetRoleUser then rebuild their text on each call from that
 * state, through one shared Json builder. Building the system text also fixes the list of answer
 * fields, so cGetFieldList is meaningful only after it. The user text is refused when required
 * company data is missing.
 */
#include "ai/kClassChatDimProcess.h"

#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <QStringList>

namespace {

QString numberText(int pValue)
{
    return QString::number(pValue);
}

// Accepts the same ten codes as cItemObjectTypes, and the two must stay in step. A code accepted
// here but unknown there would make cSetSelection show the message of FSetObjectTypes, skip the
// level words and still return true.
bool isSupportedModelType(int pModelType)
{
    return pModelType == 10 || pModelType == 20 || pModelType == 30 || pModelType == 150 ||
           (pModelType >= 231 && pModelType <= 236);
}

// One restriction of the naming rules: its description and the "incorrect"/"correct" examples in
// their order (keys may repeat).
struct NamingExample
{
    const char* key;
    const char* text;
};

}  // namespace

// Gives the words and limits of a level, in this order: key of the answer's array, parent word,
// singular, plural, minimum and maximum count. Level 3 thus asks for 12 to 18 subprocesses under a
// process. The singular also becomes a JSON key, and the plural part of one, so these words are
// part of the answer's format and not just wording. Any level other than 1 to 5, zero and
// negatives included, gets the subtask row.
kClassChatDimProcess::kLevelRow kClassChatDimProcess::cLevelRow(int pLevel)
{
    switch (pLevel) {
    // The top level has no parent, so its parent word is empty; FAddGoal writes a parent object
    // only from level 2 on.
    case 1: return {QStringLiteral("macroprocesses_array"), QString(), QStringLiteral("macroprocess"), QStringLiteral("macroprocesses"), 16, 24};
    case 2: return {QStringLiteral("processes_array"), QStringLiteral("macroprocess"), QStringLiteral("process"), QStringLiteral("processes"), 12, 18};
    case 3: return {QStringLiteral("subprocesses_array"), QStringLiteral("process"), QStringLiteral("subprocess"), QStringLiteral("subprocesses"), 12, 18};
    case 4: return {QStringLiteral("activity_array"), QStringLiteral("subprocess"), QStringLiteral("task"), QStringLiteral("tasks"), 12, 24};
    case 5: return {QStringLiteral("tasks_array"), QStringLiteral("activity"), QStringLiteral("task"), QStringLiteral("tasks"), 10, 20};
    default: return {QStringLiteral("subtasks_array"), QStringLiteral("task"), QStringLiteral("subtask"), QStringLiteral("subtasks"), 10, 20};
    }
}

// Maps a model type to the pair of object types for the listed items; 232, for example, gives 10
// and 5. The codes fall into three groups, and only the first has two different types. On false
// both outputs keep their former values.
bool kClassChatDimProcess::cItemObjectTypes(int pModelType, int& pType, int& pType2)
{
    switch (pModelType) {
    case 10: case 231: case 232: pType = 10; pType2 = 5; return true;
    case 20: case 30: case 233: case 234: pType = 11; pType2 = 11; return true;
    case 150: case 235: case 236: pType = 190; pType2 = 190; return true;
    default: return false;
    }
}

// Replaces the whole context without checking it. Missing entries come to light when the user text
// is built, in FAddCompanyContext.
bool kClassChatDimProcess::cSetCompanyContext(const kCompanyContext& pContext)
{
    CompanyContext = pContext;
    return true;
}

bool kClassChatDimProcess::cSetChatSettings(const kChatSettings& pSettings)
{
    ChatSettings = pSettings;
    // The text builders read these two members and not ChatSettings, so a change of language has
    // to come through this method to reach the texts. Model, profile and token limit do not enter
    // either text.
    LanguageTag = pSettings.LanguageTag;
    LanguageName = pSettings.LanguageName;
    return true;
}

// Must succeed before a text is built: it supplies the level's words, keys and counts. It returns
// false for an unsupported model type before those are refreshed, so the words and counts of an
// earlier selection are then still in place.
bool kClassChatDimProcess::cSetSelection(const kModelSelection& pSelection)
{
    Selection = pSelection;
    ModelType = pSelection.ModelType;
    Level = pSelection.Level;
    ParentName = pSelection.ParentName;
    ParentDefinition = pSelection.ParentDefinition;
    if (!isSupportedModelType(ModelType))
        return false;
    // The level is set only after the object types are known, so both belong to the same
    // selection.
    if (FSetObjectTypes(ModelType))
        FSetLevel(Level);
    return true;
}

// Shows a message to the user for a type without a mapping. Through cSetSelection that does not
// happen, since unsupported types are turned away there first.
bool kClassChatDimProcess::FSetObjectTypes(int pModelType)
{
    if (!cItemObjectTypes(pModelType, ItemObjectType, ItemObjectType2)) {
        kfgShowPlainMessage(QStringLiteral("UNDER DEVELOPMENT - System supports only process models"));
        return false;
    }
    return true;
}

// Copies the level's row into members because the builders take their words from there. Level
// itself is not changed here; a call with another number than Level would mix the words of one
// level with the field layout and naming rules of another.
bool kClassChatDimProcess::FSetLevel(int pLevel)
{
    const kLevelRow row = cLevelRow(pLevel);
    ArrayKey = row.ArrayKey;
    LevelParent = row.Parent;
    LevelSingular = row.Singular;
    LevelPlural = row.Plural;
    MinCount = row.MinCount;
    MaxCount = row.MaxCount;
    return true;
}

// A call also resets the field list and the length limits to those of the current level, so it
// belongs before cGetFieldList whenever the selection has changed.
bool kClassChatDimProcess::cGetRoleSystem(QString& pText)
{
    if (FBuildRoleSystem()) {
        pText = RoleSystemText;
        return true;
    }
    pText = QStringLiteral("XXX");
    return false;
}

// Fails when the company's name, website, industry or competitors are empty; a message has then
// already been shown. The output holds "XXX" in that case, so a caller has to test the result
// before it sends the text.
bool kClassChatDimProcess::cGetRoleUser(QString& pText)
{
    if (FBuildRoleUser()) {
        pText = RoleUserText;
        return true;
    }
    pText = QStringLiteral("XXX");
    return false;
}

// Reports the answer fields in the order in which the system text describes them, with the
// positions of name and description. At level 1 that is 3 fields with positions 1 and 2, at other
// levels 2 fields with positions 0 and 1. Entries of pNames past the count are left as they were,
// so the caller must go by pCount.
bool kClassChatDimProcess::cGetFieldList(std::array<QString, 10>& pNames, int& pCount, int& pNameIndex,
                                         int& pDescriptionIndex) const
{
    pCount = FieldCount;
    pNameIndex = NameFieldIndex;
    pDescriptionIndex = DescriptionFieldIndex;
    for (int i = 0; i < FieldCount && i < int(pNames.size()); ++i)
        pNames[i] = FieldNames[i];
    return true;
}

// Returns what the last accepted model type gave; a rejected one leaves the pair unchanged.
bool kClassChatDimProcess::cGetObjectTypes(int& pType, int& pType2) const
{
    pType = ItemObjectType;
    pType2 = ItemObjectType2;
    return true;
}

// Writes the rules for the answer in a fixed sequence: role, count limits, style, format of the
// fields, sorting, naming rules, then what to do when data is lacking. The first part sets keys
// and limits as members, because the FAdd methods called later read them from there. Calls to
// cObjectBegin and cObjectEnd must pair up, since the nesting of the JSON follows from their order
// alone.
bool kClassChatDimProcess::FBuildRoleSystem()
{
    // The name field of the answer is called after the level's singular, for example "process" at
    // level 2, so the reader of the answer needs the key from cGetFieldList.
    NameKey = LevelSingular;
    NameMinLength = 20;
    NameMaxLength = 90;
    DescriptionKey = QStringLiteral("description");
    DescriptionMinLength = 120;
    DescriptionMaxLength = 240;
    // Only macroprocesses are classified, so level 1 has a category in front of the name and sorts
    // by it first. The order in FieldNames must match the order in which the fields are written
    // under "items" below.
    if (Level == 1) {
        CategoryKey = QStringLiteral("category");
        SortDefaultField = CategoryKey;
        SortSecondField = NameKey;
        FieldNames[0] = CategoryKey;
        FieldNames[1] = NameKey;
        FieldNames[2] = DescriptionKey;
        FieldCount = 3;
        NameFieldIndex = 1;
        DescriptionFieldIndex = 2;
    } else {
        // The object can be reused for another level. A category key or second sort field left
        // over from level 1 would bring the category back into the text; the old third entry of
        // FieldNames does no harm, because FieldCount hides it.
        CategoryKey.clear();
        SortDefaultField = NameKey;
        SortSecondField.clear();
        FieldNames[0] = NameKey;
        FieldNames[1] = DescriptionKey;
        FieldCount = 2;
        NameFieldIndex = 0;
        DescriptionFieldIndex = 1;
    }
    // Neither value is checked here. An empty one leaves a gap in the sentences below, and only
    // the user text is refused for it.
    const QString& company = CompanyContext.Name;
    const QString& industry = CompanyContext.Industry;

    Json.cBegin();
    Json.cAddString(QStringLiteral("role"), QStringLiteral("system"));
    FAddProfile();
    FAddDescription();
    Json.cObjectBegin(QStringLiteral("response_constraints"));
    // The limits are given here as numbers and again below as sentences under "enforcement"; both
    // come from the same members, so they cannot drift apart.
    Json.cAddInteger(QStringLiteral("min_count"), MinCount);
    Json.cAddInteger(QStringLiteral("max_count"), MaxCount);
    Json.cAddBoolean(QStringLiteral("strict_enforcement"), true);
    Json.cAddString(QStringLiteral("response_language"), LanguageTag);
    Json.cAddBoolean(QStringLiteral("force_same_language"), true);
    Json.cObjectEnd();
    Json.cObjectBegin(QStringLiteral("writing_guidelines"));
    Json.cAddString(QStringLiteral("writing_style"), QStringLiteral("Formal, consultative, and business-oriented"));
    Json.cAddString(QStringLiteral("preferred_tone"), QStringLiteral("Professional and authoritative"));
    Json.cAddStringArray(QStringLiteral("use"), {QStringLiteral("Precise terminology"), QStringLiteral("Concise and well-structured sentences"),
                                                 QStringLiteral("Objective and results-oriented language")});
    Json.cAddStringArray(QStringLiteral("avoid"), {QStringLiteral("Colloquial expressions"), QStringLiteral("Overly casual language"),
                                                   QStringLiteral("Ambiguous terminology"),
                                                   QStringLiteral("Excessive technical jargon without explanation")});
    Json.cObjectEnd();
    Json.cObjectBegin(QStringLiteral("response_format"));
    Json.cAddString(QStringLiteral("type"), QStringLiteral("JSON"));
    Json.cAddString(QStringLiteral("structure"), QStringLiteral("Hierarchical"));
    Json.cObjectBegin(QStringLiteral("fields"));
    // The substitute key applies when no level has been set and ArrayKey is still empty; the keys
    // of cLevelRow are all longer than four characters.
    Json.cObjectBegin(ArrayKey.size() >= 4 ? ArrayKey : QStringLiteral("hald_data_array"));
    Json.cAddString(QStringLiteral("type"), QStringLiteral("array"));
    Json.cAddString(QStringLiteral("description"), QStringLiteral("List of identified ") + LevelPlural + QStringLiteral(" in the company"));
    Json.cObjectBegin(QStringLiteral("items"));
    // Level 1 writes category, name and description, the other levels name and description, the
    // same sequence as in FieldNames.
    if (!CategoryKey.isEmpty())
        FAddCategoryField();
    FAddNameField();
    FAddDescriptionField();
    // The three ends close "items", the array and "fields". "response_format" is still open, so
    // the sorting rules become a sibling of "fields", and the end after them closes the format.
    Json.cObjectEnd();
    Json.cObjectEnd();
    Json.cObjectEnd();
    FAddSorting();
    Json.cObjectEnd();
    // Written at the top level of the document, where the name field refers to it by its key.
    FAddNamingRules();
    Json.cObjectBegin(QStringLiteral("guidelines"));
    Json.cAddString(QStringLiteral("language"), LanguageTag);
    Json.cAddString(QStringLiteral("clarity"), QStringLiteral("Ensure ") + LevelSingular +
                                                   QStringLiteral(" names, descriptions, and categories are intuitive and self-explanatory"));
    Json.cAddString(QStringLiteral("consistency"), QStringLiteral("Follow a standardized format across all ") + LevelPlural);
    Json.cAddStringArray(QStringLiteral("avoid"), {QStringLiteral("Department-specific jargon"), QStringLiteral("Overly broad or vague terms"),
                                                   QStringLiteral("Highly technical language unless necessary")});
    Json.cObjectBegin(QStringLiteral("enforcement"));
    Json.cAddString(QStringLiteral("strict_count_limits"),
                    QStringLiteral("Ensure the response contains no fewer than ") + numberText(MinCount) +
                        QStringLiteral(" and no more than ") + numberText(MaxCount) + QStringLiteral(" ") + LevelPlural);
    // The key itself contains the level's plural: level 2 gives "force_minimum_processes" with the
    // sentence "If fewer than 12 processes are generated".
    Json.cAddString(QStringLiteral("force_minimum_") + LevelPlural,
                    QStringLiteral("If fewer than ") + numberText(MinCount) + QStringLiteral(" ") + LevelPlural +
                        QStringLiteral(" are generated, automatically refine and expand categories to meet the minimum requirement"));
    Json.cAddString(QStringLiteral("description_length_limit"), QStringLiteral("Ensure all descriptions have a maximum of ") +
                                                                    numberText(DescriptionMinLength) + QStringLiteral(" characters"));
    // Four sources in falling priority, numbered in their keys: benchmark companies, regulators,
    // best practices, and finally regrouping what was already found to reach the minimum count.
    Json.cObjectBegin(QStringLiteral("fallback_strategy"));
    Json.cAddString(QStringLiteral("description"), QStringLiteral("Defines the fallback approach when specific ") + LevelSingular +
                                                       QStringLiteral(" information for ") + company + QStringLiteral(" is unavailable."));
    Json.cObjectBegin(QStringLiteral("priority_1_benchmark_companies"));
    Json.cAddString(QStringLiteral("source"), QStringLiteral("Benchmark"));
    Json.cAddString(QStringLiteral("strategy"), QStringLiteral("Refer to ") + LevelPlural +
                                                    QStringLiteral(" from benchmark companies in the ") + industry + QStringLiteral(" sector."));
    // With no competitors the key is left out, so the model does not see an empty list. The same
    // holds for the regulatory agencies below, which are optional company data.
    if (!CompanyContext.Competitors.isEmpty())
        Json.cAddStringNoDots(QStringLiteral("benchmark_companies"), CompanyContext.Competitors);
    Json.cObjectEnd();
    Json.cObjectBegin(QStringLiteral("priority_2_regulatory_standards"));
    Json.cAddString(QStringLiteral("source"), QStringLiteral("Regulatory Standards"));
    Json.cAddString(QStringLiteral("strategy"), QStringLiteral("If benchmark data is insufficient, prioritize regulatory standards from "
                                                               "government agencies and industry regulators."));
    if (!CompanyContext.Regulatory.isEmpty())
        Json.cAddStringNoDots(QStringLiteral("regulatory_agencies"), CompanyContext.Regulatory);
    Json.cObjectEnd();
    Json.cObjectBegin(QStringLiteral("priority_3_industry_best_practices"));
    Json.cAddString(QStringLiteral("source"), QStringLiteral("Industry Best Practices"));
    Json.cAddString(QStringLiteral("strategy"), QStringLiteral("If both benchmark and regulatory data are insufficient, use ") + LevelPlural +
                                                    QStringLiteral(" from established industry best practices in the ") + industry +
                                                    QStringLiteral(" sector."));
    Json.cObjectEnd();
    Json.cObjectBegin(QStringLiteral("priority_4_fallback_refinement"));
    Json.cAddString(QStringLiteral("source"), QStringLiteral("Fallback Refinement"));
    Json.cAddString(QStringLiteral("strategy"), QStringLiteral("If the minimum number of ") + LevelPlural + QStringLiteral(" (") +
                                                    numberText(MinCount) + QStringLiteral(") is not reached, regroup existing ") +
                                                    LevelPlural + QStringLiteral(" in a more detailed manner to meet the requirement."));
    Json.cObjectEnd();
    // Closes "fallback_strategy". The next boolean and the cleanup block therefore belong to
    // "enforcement", and the two ends after the cleanup block close "enforcement" and
    // "guidelines".
    Json.cObjectEnd();
    Json.cAddBoolean(QStringLiteral("translate_fallback_data"), true);
    Json.cObjectBegin(QStringLiteral("post_processing_cleanup"));
    Json.cAddString(QStringLiteral("truncate_long_descriptions"),
                    QStringLiteral("Ensure that descriptions exceeding ") + numberText(DescriptionMaxLength) +
                        QStringLiteral(" characters are truncated while maintaining readability and original meaning"));
    Json.cAddBoolean(QStringLiteral("ensure_language_consistency"), true);
    Json.cAddBoolean(QStringLiteral("force_translation"), true);
    Json.cObjectEnd();
    Json.cObjectEnd();
    Json.cObjectEnd();
    Json.cEnd();
    // The text is taken out of the builder at once, because FBuildRoleUser writes through the same
    // Json object.
    RoleSystemText = Json.Text;
    kfgLogDebug(QStringLiteral("\r\n RoleUser Text:\r\n") + RoleSystemText + QStringLiteral("\r\n\r\n"));
    return true;
}

// One sentence that names the assistant's task and the company; at level 2 it starts with
// "Business processes mapping".
bool kClassChatDimProcess::FAddProfile()
{
    Json.cAddString(QStringLiteral("profile"), QStringLiteral("Business ") + LevelPlural +
                                                   QStringLiteral(" mapping and industry analysis assistant ") +
                                                   QStringLiteral("of the company ") + CompanyContext.Name + QStringLiteral("."));
    return true;
}

// States the answer language several times on purpose of the prompt: as a rule, for all parts of
// the output, and as an order to regenerate. Name and tag come from cSetChatSettings, so Spanish
// reads "Spanish (es)"; without that call the sentences have blanks where the language belongs.
bool kClassChatDimProcess::FAddDescription()
{
    const QString text =
        QStringLiteral("An AI assistant specialized in mapping, structuring, and analyzing the business ") + LevelPlural +
        QStringLiteral(" of ") + CompanyContext.Name +
        QStringLiteral(", ensuring alignment with industry best practices and market standards. The assistant has expertise in the ") +
        CompanyContext.Industry +
        QStringLiteral(" sector, enabling it to provide insights aligned with regulatory frameworks, industry trends, and operational best practices. ") +
        QStringLiteral("The assistant must always respond in ") + LanguageName + QStringLiteral(" (") + LanguageTag + QStringLiteral("). ") +
        QStringLiteral("All explanations, descriptions, and JSON output must be written in ") + LanguageName + QStringLiteral(". ") +
        QStringLiteral("If any response is not in ") + LanguageName + QStringLiteral(", regenerate it in ") + LanguageName +
        QStringLiteral(" immediately.");
    Json.cAddString(QStringLiteral("description"), text);
    return true;
}

// Describes the classification field of level 1. FBuildRoleSystem calls it only while CategoryKey
// is set, as the key also names the JSON object.
bool kClassChatDimProcess::FAddCategoryField()
{
    try {
        Json.cObjectBegin(CategoryKey);
        Json.cAddString(QStringLiteral("description"),
                        QStringLiteral("Classification of the ") + LevelPlural + QStringLiteral(" based on its role within the organization"));
        Json.cAddString(QStringLiteral("type"), QStringLiteral("string"));
        // The leading digits make an ascending sort by text yield core, support, management, and
        // this is the default sort at level 1. The same three strings serve as keys of the
        // criteria below, so a renamed value has to change in both places.
        Json.cAddStringArray(QStringLiteral("allowed_values"),
                             {QStringLiteral("1.core"), QStringLiteral("2.support"), QStringLiteral("3.management")});
        Json.cObjectBegin(QStringLiteral("classification_criteria"));
        Json.cAddString(QStringLiteral("1.core"), LevelPlural + QStringLiteral(" directly linked to the company's primary business activities "
                                                                               "and generating value for the end customer. Examples: Production, "
                                                                               "Sales, Customer Service"));
        Json.cAddString(QStringLiteral("2.support"), LevelPlural + QStringLiteral(" that provide resources and assistance to core ") + LevelPlural +
                                                         QStringLiteral(", without direct impact on the end customer. Examples: Human "
                                                                        "Resources Management, Information Technology, Maintenance"));
        Json.cAddString(QStringLiteral("3.management"),
                        LevelPlural + QStringLiteral(" related to planning, control, and strategic decision-making. Examples: Strategic "
                                                     "Planning, Financial Management, Corporate Governance"));
        Json.cObjectEnd();
        Json.cAddStringRaw(QStringLiteral("example"), QStringLiteral("1.core"));
        Json.cObjectEnd();
        return true;
    } catch (...) {
        return false;
    }
}

// Describes the name field under the key NameKey, with a length of 20 to 90 characters as set by
// FBuildRoleSystem.
bool kClassChatDimProcess::FAddNameField()
{
    try {
        Json.cObjectBegin(NameKey);
        Json.cAddString(QStringLiteral("description"),
                        QStringLiteral("A structured name representing a high-level business function in the company"));
        Json.cAddString(QStringLiteral("type"), QStringLiteral("string"));
        Json.cAddString(QStringLiteral("format"), QStringLiteral("Sentence case"));
        Json.cAddInteger(QStringLiteral("min_length"), NameMinLength);
        Json.cAddInteger(QStringLiteral("max_length"), NameMaxLength);
        // Refers to the rules by key, for example "subprocess_naming_rules" at level 3.
        // FAddNamingRules builds the same key from LevelSingular, and the reference would lead
        // nowhere if one of the two changed.
        Json.cAddString(QStringLiteral("naming_convention"), QStringLiteral("Refer to ") + LevelSingular + QStringLiteral("_naming_rules"));
        Json.cObjectEnd();
        return true;
    } catch (...) {
        return false;
    }
}

// Describes the description field, whose length range of 120 to 240 characters is set in
// FBuildRoleSystem. The level's words fill the sentences, so one wording serves all levels.
bool kClassChatDimProcess::FAddDescriptionField()
{
    try {
        Json.cObjectBegin(DescriptionKey);
        Json.cAddString(QStringLiteral("description"), QStringLiteral("A concise and clear description of the ") + LevelSingular +
                                                           QStringLiteral(", highlighting its purpose and key activities"));
        Json.cAddString(QStringLiteral("type"), QStringLiteral("string"));
        Json.cAddString(QStringLiteral("format"), QStringLiteral("Full sentence with business terminology"));
        Json.cAddInteger(QStringLiteral("min_length"), DescriptionMinLength);
        Json.cAddInteger(QStringLiteral("max_length"), DescriptionMaxLength);
        Json.cObjectBegin(QStringLiteral("requirements"));
        Json.cAddStringArray(QStringLiteral("must_include"),
                             {QStringLiteral("Purpose"), QStringLiteral("Key activities"), QStringLiteral("Value to the company")});
        Json.cAddStringArray(QStringLiteral("avoid"),
                             {QStringLiteral("Vague descriptions"), QStringLiteral("Overly technical jargon without explanation")});
        Json.cObjectEnd();
        Json.cAddStringRaw(QStringLiteral("example"), QStringLiteral("Includes ") + LevelPlural +
                                                          QStringLiteral(" related to customer acquisition, retention, and support, "
                                                                         "aiming to enhance customer experience and loyalty."));
        Json.cObjectEnd();
        return true;
    } catch (...) {
        return false;
    }
}

// Writes how the answer is to be ordered, ascending by the default field. Without a default field
// it writes nothing and returns false, which happens when the name key is empty because no level
// has been set.
bool kClassChatDimProcess::FAddSorting()
{
    try {
        if (SortDefaultField.isEmpty())
            return false;
        Json.cObjectBegin(QStringLiteral("sorting"));
        Json.cAddString(QStringLiteral("default_field"), SortDefaultField);
        Json.cAddString(QStringLiteral("default_order"), QStringLiteral("asc"));
        // The type of "allowed_fields" depends on the level: level 1 gives an array of "category"
        // and "macroprocess", while level 3 gives the single string "subprocess".
        if (!SortSecondField.isEmpty())
            Json.cAddStringArray(QStringLiteral("allowed_fields"), {SortDefaultField, SortSecondField});
        else
            Json.cAddString(QStringLiteral("allowed_fields"), SortDefaultField);
        Json.cAddStringArray(QStringLiteral("allowed_orders"), {QStringLiteral("asc"), QStringLiteral("desc")});
        Json.cAddBoolean(QStringLiteral("strict_enforcement"), true);
        Json.cAddBoolean(QStringLiteral("force_sorting_after_generation"), true);
        Json.cObjectEnd();
        return true;
    } catch (...) {
        return false;
    }
}

// Chooses the wording for the current level first and writes it afterwards with one shared
// sequence, so the JSON has the same shape at every level and only texts and one key differ.
// Levels 1 to 3 have their own wording; the others share the default.
bool kClassChatDimProcess::FAddNamingRules()
{
    try {
        // One restriction: its sentence and its examples. The number of examples varies, and the
        // order is the order of output.
        struct Restriction
        {
            QString description;
            std::vector<NamingExample> examples;
        };
        // All the wording of one level. The variants below are filled by position, and since most
        // members are strings or string lists, two swapped entries would still compile and end up
        // under the wrong key. A new member has to be added at the same place in all four
        // variants.
        struct Variant
        {
            QString structure;
            QStringList examples;
            QString verbDescription;
            QStringList allowedVerbs;
            QStringList avoidVerbs;
            QString subjectKey;
            QString subjectDescription;
            QStringList subjectExamples;
            QString scopeDescription;
            QStringList scopeExamples;
            Restriction restrictions[4];
        };
        const QString& one = LevelSingular;
        const QString& many = LevelPlural;
        // Sentences shared between levels. The ones for departments and repeated words have no
        // final period, because the default variant continues them, one with a new sentence and
        // one after a comma.
        const QString verbStart = QStringLiteral("The ") + one + QStringLiteral(" name must start with an action verb in its infinitive form");
        const QString departments = QStringLiteral("Do not use department-specific terms in ") + one + QStringLiteral(" names");
        const QString redundant = QStringLiteral("Avoid repetition of words in ") + one + QStringLiteral(" names");
        const QString generic = QStringLiteral("Do not use overly broad or generic names.");
        Variant variant;
        switch (Level) {
        // Names of major business areas. "Execute" is on the list of verbs to avoid here, while
        // the lower levels allow it and avoid only phrases such as "Execute tasks".
        case 1:
            variant = {QStringLiteral("[Action Verb] + [Business Function] + [Scope/Domain]"),
                       {QStringLiteral("Manage financial planning and budgeting"), QStringLiteral("Optimize supply chain and logistics"),
                        QStringLiteral("Ensure cybersecurity and data protection")},
                       verbStart,
                       {QStringLiteral("Develop"), QStringLiteral("Manage"), QStringLiteral("Deliver"), QStringLiteral("Control"),
                        QStringLiteral("Optimize"), QStringLiteral("Implement"), QStringLiteral("Ensure"), QStringLiteral("Support"),
                        QStringLiteral("Deploy")},
                       {QStringLiteral("Do"), QStringLiteral("Handle"), QStringLiteral("Execute")},
                       QStringLiteral("follow_with_business_function"),
                       QStringLiteral("The business function must clearly represent a major business area"),
                       {QStringLiteral("Financial planning"), QStringLiteral("Supply chain operations"), QStringLiteral("Customer service"),
                        QStringLiteral("IT security"), QStringLiteral("Regulatory compliance")},
                       QStringLiteral("Include a scope or domain if necessary to differentiate similar ") + many,
                       {QStringLiteral("Optimize IT security and compliance"), QStringLiteral("Optimize financial compliance")},
                       {{generic, {{"incorrect", "Operations management"}, {"correct", "Manage manufacturing operations"}}},
                        {departments, {{"incorrect", "HR recruitment"}, {"correct", "Develop talent acquisition strategies"}}},
                        {QStringLiteral("Do not use the word 'Management' unless it is a management ") + many,
                         {{"incorrect", "Management of sales operations"}, {"correct", "Optimize sales operations"}}},
                        {redundant, {{"incorrect", "Ensure regulatory compliance compliance"}}}}};
            break;
        // Names of single processes. "Handle" is still to be avoided at this level; the next one
        // allows it and rules out only "Handle tasks".
        case 2:
            variant = {QStringLiteral("[Action Verb] + [Specific Process] + [Scope/Domain]"),
                       {QStringLiteral("Execute supplier contract negotiation"), QStringLiteral("Monitor financial transaction processing"),
                        QStringLiteral("Optimize IT incident response")},
                       verbStart,
                       {QStringLiteral("Analyze"), QStringLiteral("Execute"), QStringLiteral("Monitor"), QStringLiteral("Assess"),
                        QStringLiteral("Validate"), QStringLiteral("Control"), QStringLiteral("Manage"), QStringLiteral("Review"),
                        QStringLiteral("Develop")},
                       {QStringLiteral("Do"), QStringLiteral("Handle"), QStringLiteral("Execute tasks")},
                       QStringLiteral("follow_with_specific_process"),
                       QStringLiteral("The process must describe a well-defined business operation"),
                       {QStringLiteral("Supplier contract negotiation"), QStringLiteral("Financial transaction processing"),
                        QStringLiteral("IT incident resolution"), QStringLiteral("Customer onboarding"),
                        QStringLiteral("Regulatory audit preparation")},
                       QStringLiteral("Include a scope or domain when needed to distinguish similar ") + many,
                       {QStringLiteral("Assess IT security risks"), QStringLiteral("Validate financial compliance reports")},
                       {{generic, {{"incorrect", "Transaction processing"}, {"correct", "Monitor financial transaction processing"}}},
                        {departments, {{"incorrect", "HR hiring"}, {"correct", "Execute talent acquisition process"}}},
                        {QStringLiteral("Do not use the word 'Management' unless it is referring to a management-level ") + many,
                         {{"incorrect", "Management of supplier contracts"}, {"correct", "Negotiate supplier contracts"}}},
                        {redundant, {{"incorrect", "Monitor transaction processing process"}}}}};
            break;
        // Names of activities inside a process. The sentence on scope and the start of the one on
        // 'Management' are worded as at level 2, with the level's own plural at the end.
        case 3:
            variant = {QStringLiteral("[Action Verb] + [Specific Subprocess] + [Scope/Domain]"),
                       {QStringLiteral("Validate supplier contract terms"), QStringLiteral("Reconcile financial transactions"),
                        QStringLiteral("Resolve IT service desk tickets")},
                       verbStart,
                       {QStringLiteral("Verify"), QStringLiteral("Validate"), QStringLiteral("Monitor"), QStringLiteral("Assess"),
                        QStringLiteral("Execute"), QStringLiteral("Review"), QStringLiteral("Process"), QStringLiteral("Handle"),
                        QStringLiteral("Resolve")},
                       {QStringLiteral("Do"), QStringLiteral("Handle tasks"), QStringLiteral("Execute steps")},
                       QStringLiteral("follow_with_specific_subprocess"),
                       QStringLiteral("The subprocess must describe a well-defined activity within a process"),
                       {QStringLiteral("Supplier contract validation"), QStringLiteral("Financial transaction reconciliation"),
                        QStringLiteral("IT service desk ticket resolution"), QStringLiteral("Employee onboarding document verification"),
                        QStringLiteral("Regulatory audit checklist review")},
                       QStringLiteral("Include a scope or domain when needed to distinguish similar ") + many,
                       {QStringLiteral("Validate IT security logs"), QStringLiteral("Review financial compliance reports")},
                       {{generic, {{"incorrect", "Transaction review"}, {"correct", "Review financial transaction approvals"}}},
                        {departments, {{"incorrect", "HR file review"}, {"correct", "Validate employee onboarding documents"}}},
                        {QStringLiteral("Do not use the word 'Management' unless it is referring to a management-level ") + many,
                         {{"incorrect", "Management of financial transactions"}, {"correct", "Reconcile financial transactions"}}},
                        {redundant, {{"incorrect", "Validate contract terms validation"}}}}};
            break;
        // Covers levels 4 and 5 and any number outside 1 to 5, just as the default row of
        // cLevelRow does for the latter. It has the longest lists, with 16 allowed verbs and 8
        // subjects, and its own sentence for the verb rule, so verbStart is not used here.
        default:
            variant = {QStringLiteral("[Action Verb] + [Detailed Activity/Task] + [Scope/Domain]"),
                       {QStringLiteral("Verify supplier contract clauses"), QStringLiteral("Reconcile outstanding financial transactions"),
                        QStringLiteral("Resolve high-priority IT service tickets"), QStringLiteral("Approve purchase requisitions"),
                        QStringLiteral("Check payroll data accuracy")},
                       QStringLiteral("The ") + one +
                           QStringLiteral(" name must start with a precise action verb in its infinitive form, indicating a clear action"),
                       {QStringLiteral("Verify"), QStringLiteral("Validate"), QStringLiteral("Monitor"), QStringLiteral("Assess"),
                        QStringLiteral("Execute"), QStringLiteral("Review"), QStringLiteral("Process"), QStringLiteral("Handle"),
                        QStringLiteral("Resolve"), QStringLiteral("Analyze"), QStringLiteral("Check"), QStringLiteral("Approve"),
                        QStringLiteral("Inspect"), QStringLiteral("Confirm"), QStringLiteral("Authorize"), QStringLiteral("Adjust")},
                       {QStringLiteral("Do"), QStringLiteral("Handle tasks"), QStringLiteral("Execute steps"), QStringLiteral("Make"),
                        QStringLiteral("Work on"), QStringLiteral("Perform")},
                       QStringLiteral("follow_with_detailed_activity_or_task"),
                       QStringLiteral("The activity or task must describe a specific and actionable step within a subprocess, ensuring "
                                      "clarity and precision"),
                       {QStringLiteral("Verify supplier contract clauses"), QStringLiteral("Approve customer credit requests"),
                        QStringLiteral("Validate employee background checks"), QStringLiteral("Check compliance of financial reports"),
                        QStringLiteral("Resolve high-priority IT service tickets"), QStringLiteral("Inspect incoming raw materials"),
                        QStringLiteral("Confirm payment processing accuracy"), QStringLiteral("Authorize travel expense reimbursements")},
                       QStringLiteral("Include a scope or domain when necessary to differentiate between similar ") + many +
                           QStringLiteral(" and provide better context"),
                       {QStringLiteral("Validate IT security log anomalies"), QStringLiteral("Check financial audit compliance reports"),
                        QStringLiteral("Inspect warehouse inbound shipments"), QStringLiteral("Approve marketing campaign budgets")},
                       {{QStringLiteral("Do not use overly broad or vague names that do not provide a clear sense of action and scope."),
                         {{"incorrect", "Contract validation"}, {"correct", "Verify supplier contract clauses"},
                          {"incorrect", "Expense approval"}, {"correct", "Authorize travel expense reimbursements"}}},
                        {departments + QStringLiteral(". The name should be process-focused, not department-focused."),
                         {{"incorrect", "HR document review"}, {"correct", "Check completeness of employee onboarding documents"},
                          {"incorrect", "IT ticket resolution"}, {"correct", "Resolve high-priority IT service tickets"}}},
                        {QStringLiteral("Avoid using the word 'Management' unless it explicitly refers to a management-level process. "
                                        "Tasks and activities should focus on execution, not oversight."),
                         {{"incorrect", "Management of financial approvals"}, {"correct", "Approve financial transactions"},
                          {"incorrect", "Management of purchase orders"}, {"correct", "Process purchase orders"}}},
                        {redundant + QStringLiteral(", ensuring concise and effective descriptions."),
                         {{"incorrect", "Check compliance compliance reports"}, {"incorrect", "Validate financial audit audit reports"},
                          {"correct", "Validate financial audit reports"}}}}};
            break;
        }
        // Matched by index with the restrictions of the variant: generic names, department terms,
        // the word 'Management', repeated words. Each variant has to list its four in this order.
        static const char* const restrictionKeys[] = {"avoid_generic_names", "avoid_department_specific_terms",
                                                      "management_word_restriction", "avoid_redundant_words"};

        Json.cObjectBegin(one + QStringLiteral("_naming_rules"));
        Json.cAddString(QStringLiteral("structure"), variant.structure);
        Json.cAddStringArray(QStringLiteral("examples"), variant.examples);
        Json.cObjectBegin(QStringLiteral("conventions"));
        Json.cObjectBegin(QStringLiteral("start_with_action_verb"));
        Json.cAddString(QStringLiteral("description"), variant.verbDescription);
        Json.cAddStringArray(QStringLiteral("allowed_verbs"), variant.allowedVerbs);
        Json.cAddStringArray(QStringLiteral("avoid"), variant.avoidVerbs);
        Json.cObjectEnd();
        // The one key in this block that differs by level, such as "follow_with_specific_process"
        // at level 2.
        Json.cObjectBegin(variant.subjectKey);
        Json.cAddString(QStringLiteral("description"), variant.subjectDescription);
        Json.cAddStringArray(QStringLiteral("examples"), variant.subjectExamples);
        Json.cObjectEnd();
        Json.cObjectBegin(QStringLiteral("include_scope_or_domain"));
        Json.cAddString(QStringLiteral("description"), variant.scopeDescription);
        Json.cAddStringArray(QStringLiteral("examples"), variant.scopeExamples);
        Json.cObjectEnd();
        Json.cObjectEnd();
        Json.cObjectBegin(QStringLiteral("restrictions"));
        // Four is the size of both the key array and the restrictions of a variant; a fifth
        // restriction needs all three raised.
        for (int i = 0; i < 4; ++i) {
            Json.cObjectBegin(QString::fromLatin1(restrictionKeys[i]));
            Json.cAddString(QStringLiteral("description"), variant.restrictions[i].description);
            Json.cObjectBegin(QStringLiteral("examples"));
            // Examples are written one by one because keys repeat inside the same object: the last
            // restriction of the default variant has "incorrect" twice and then "correct". A
            // container with unique keys would lose examples.
            for (const NamingExample& example : variant.restrictions[i].examples)
                Json.cAddStringRaw(QString::fromLatin1(example.key), QString::fromLatin1(example.text));
            Json.cObjectEnd();
            Json.cObjectEnd();
        }
        Json.cObjectEnd();
        Json.cObjectBegin(QStringLiteral("naming_rules_restrictions"));
        // A limit in words, in addition to the limit in characters that FAddNameField gives for
        // the same name.
        Json.cAddInteger(QStringLiteral("max_words"), 10);
        Json.cAddBoolean(QStringLiteral("avoid_duplicate_phrases"), true);
        Json.cObjectEnd();
        Json.cObjectEnd();
        return true;
    } catch (...) {
        return false;
    }
}

// Writes the company's data, then the request. When the company check fails it stops before the
// document is closed, and RoleUserText keeps the text of an earlier build, so the member is
// current only after true.
bool kClassChatDimProcess::FBuildRoleUser()
{
    Json.cBegin();
    if (!FAddCompanyContext())
        return false;
    // The goal, the parent element and the expected output all go inside "request"; the company
    // stands beside it under "context".
    Json.cObjectBegin(QStringLiteral("request"));
    FAddGoal();
    FAddExpectedOutput();
    Json.cObjectEnd();
    Json.cEnd();
    RoleUserText = Json.Text;
    kfgLogDebug(QStringLiteral("\r\n RoleUser Text:\r\n") + RoleUserText + QStringLiteral("\r\n\r\n"));
    return true;
}

// Writes the known company data and then checks that the required entries are there. The check can
// come last because on false FBuildRoleUser never takes the text out of the builder.
bool kClassChatDimProcess::FAddCompanyContext()
{
    try {
        const kCompanyContext& c = CompanyContext;
        Json.cObjectBegin(QStringLiteral("context"));
        Json.cObjectBegin(QStringLiteral("company"));
        // Pairs each JSON key with a pointer to its value, so the loop can skip empty entries and
        // the order of the table is the order in the text. The pointers refer to CompanyContext
        // and are used only during this call.
        const std::pair<const char*, const QString*> members[] = {
            {"name", &c.Name},         {"website", &c.Website},       {"mission", &c.Mission},
            {"industry", &c.Industry}, {"products", &c.Products},     {"services", &c.Services},
            {"geography", &c.Geography}, {"regulatory", &c.Regulatory}, {"competitors", &c.Competitors},
            {"erp_system", &c.ErpSystem},
        };
        for (const auto& member : members)
            if (!member.second->isEmpty())
                Json.cAddString(QString::fromLatin1(member.first), *member.second);
        Json.cObjectEnd();
        Json.cObjectEnd();
        // Only these four are required; mission, products, services, geography, regulatory and ERP
        // system may be missing. The check stops at the first gap, so with website and industry
        // both empty the user sees just the message about the website. A value of blanks counts as
        // present.
        const std::pair<const QString*, const char*> required[] = {
            {&c.Name, "Missing required information: Company Name"},
            {&c.Website, "Missing required information: Company Website"},
            {&c.Industry, "Missing required information: Company Industry"},
            {&c.Competitors, "Missing required information: Company Benchmark"},
        };
        for (const auto& check : required)
            if (check.first->isEmpty()) {
                kfgShowPlainMessage(QString::fromLatin1(check.second));
                return false;
            }
        return true;
    } catch (...) {
        return false;
    }
}

// States the task in one sentence and repeats the language rule of the system text, since the two
// texts are built separately. From level 2 on it adds the element whose children are wanted.
bool kClassChatDimProcess::FAddGoal()
{
    try {
        Json.cAddString(QStringLiteral("goal"),
                        QStringLiteral("Identify, structure, and categorize the ") + LevelPlural + QStringLiteral(" of the company ") +
                            CompanyContext.Name +
                            QStringLiteral(" according to industry standards, business operations, and strategic priorities, ") +
                            QStringLiteral("ensuring that the entire response, including explanations, descriptions, and JSON output, is "
                                           "written in ") +
                            LanguageName + QStringLiteral(" (") + LanguageTag + QStringLiteral(")."));
        if (Level >= 2) {
            // The parent word is the key: at level 3 an object "process" holds the name and
            // definition given by cSetSelection. Neither is checked, so empty values are written
            // as they are.
            Json.cObjectBegin(LevelParent);
            Json.cAddString(QStringLiteral("name"), ParentName);
            Json.cAddString(QStringLiteral("definition"), ParentDefinition);
            Json.cObjectEnd();
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Repeats the language as data next to the sentence in the goal. Both keys get the same tag, so
// the default language is no different from the requested one.
bool kClassChatDimProcess::FAddExpectedOutput()
{
    try {
        Json.cObjectBegin(QStringLiteral("expected_output"));
        Json.cAddString(QStringLiteral("language"), LanguageTag);
        Json.cAddString(QStringLiteral("default_language"), LanguageTag);
        Json.cAddBoolean(QStringLiteral("force_output_language"), true);
        Json.cObjectEnd();
        return true;
    } catch (...) {
        return false;
    }
}
