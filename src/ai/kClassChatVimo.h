#pragma once

#include "ai/kChatSettings.h"
#include "ai/kClassChatDimProcess.h"
#include "ai/kCompanyContext.h"
#include "ai/kModelSelection.h"

#include <QString>

#include <array>

// Stands between the cockpit and the prompt builder: takes the request's inputs, checks the
// model type, builds both prompts and keeps the answer's array key and field list.
class kClassChatVimo
{
public:
    bool cCompanyContextLoad(const kCompanyContext& pContext);
    bool cChatSettingsLoad(const kChatSettings& pSettings);
    // False, after the plain message, for a model type that is no process model; the caller's
    // record gets the item object types otherwise.
    bool cSelectionLoad(kModelSelection& pSelection);
    bool cRoleSystemBuild();
    bool cRoleUserBuild();
    // The answer array key, or "hald_data_array" before any accepted selection.
    QString cGetDataArrayName() const;
    bool cGetItemObjectTypes(int& pType, int& pType2) const;

    bool FCheckModelType(int pModelType);
    void FSetLevelKey(int pLevel);

    kCompanyContext CompanyContext;
    kChatSettings ChatSettings;
    kModelSelection Selection;
    QString ArrayKey;
    QString RoleSystemText;
    QString RoleUserText;
    std::array<QString, 10> FieldNames;
    int FieldCount = 0;
    int NameFieldIndex = 0;
    int DescriptionFieldIndex = 0;
    kClassChatDimProcess PromptBuilder;
};
