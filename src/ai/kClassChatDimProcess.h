#pragma once

#include "ai/kChatSettings.h"
#include "ai/kClassChatJson.h"
#include "ai/kCompanyContext.h"
#include "ai/kModelSelection.h"

#include <QString>

#include <array>

// The process-mapping prompt builder: from the company context, the answer language and the
// selected model it writes the system prompt (assistant, answer format and rules for the model's
// process level) and the request (company, goal, expected output) as one-line JSON documents.
class kClassChatDimProcess
{
public:
    // One row of the process-level table; levels other than 1 to 5 take the last row.
    struct kLevelRow
    {
        QString ArrayKey;
        QString Parent;
        QString Singular;
        QString Plural;
        int MinCount;
        int MaxCount;
    };
    static kLevelRow cLevelRow(int pLevel);
    // Item object types of a model type: true and both types for 10, 20, 30, 150 and 231 to 236.
    static bool cItemObjectTypes(int pModelType, int& pType, int& pType2);

    bool cSetCompanyContext(const kCompanyContext& pContext);
    bool cSetChatSettings(const kChatSettings& pSettings);
    // Copies the selection; for a supported model type sets object types and level members and
    // returns true; any other type returns false and leaves them as they were.
    bool cSetSelection(const kModelSelection& pSelection);
    // The built document, or "XXX" and false (the request fails on missing company texts).
    bool cGetRoleSystem(QString& pText);
    bool cGetRoleUser(QString& pText);
    // The field list of the last system prompt: names, count, name index, description index.
    bool cGetFieldList(std::array<QString, 10>& pNames, int& pCount, int& pNameIndex, int& pDescriptionIndex) const;
    bool cGetObjectTypes(int& pType, int& pType2) const;

    // Internal steps.
    bool FSetObjectTypes(int pModelType);
    bool FSetLevel(int pLevel);
    bool FBuildRoleSystem();
    bool FBuildRoleUser();
    bool FAddProfile();
    bool FAddDescription();
    bool FAddCategoryField();
    bool FAddNameField();
    bool FAddDescriptionField();
    bool FAddSorting();
    bool FAddNamingRules();
    bool FAddCompanyContext();
    bool FAddGoal();
    bool FAddExpectedOutput();

    kClassChatJson Json;
    QString CategoryKey;
    QString NameKey;
    int NameMinLength = 20;
    int NameMaxLength = 90;
    QString DescriptionKey;
    int DescriptionMinLength = 120;
    int DescriptionMaxLength = 240;
    QString SortDefaultField;
    QString SortSecondField;
    QString RoleSystemText;
    QString RoleUserText;
    kCompanyContext CompanyContext;
    kChatSettings ChatSettings;
    QString LanguageTag;
    QString LanguageName;
    kModelSelection Selection;
    int ModelType = 0;
    int Level = 0;
    int ItemObjectType = 0;
    int ItemObjectType2 = 0;
    QString ParentName;
    QString ParentDefinition;
    QString LevelParent;
    QString LevelSingular;
    QString LevelPlural;
    int MinCount = 0;
    int MaxCount = 0;
    QString ArrayKey;
    std::array<QString, 10> FieldNames;
    int FieldCount = 0;
    int NameFieldIndex = 0;
    int DescriptionFieldIndex = 0;
};
