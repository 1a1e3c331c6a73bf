#include "ai/kClassChatVimo.h"

#include "util/kMessageWindows.h"

bool kClassChatVimo::cCompanyContextLoad(const kCompanyContext& pContext)
{
    try {
        CompanyContext = pContext;
        return PromptBuilder.cSetCompanyContext(pContext);
    } catch (...) {
        return false;
    }
}

bool kClassChatVimo::cChatSettingsLoad(const kChatSettings& pSettings)
{
    try {
        ChatSettings = pSettings;
        return PromptBuilder.cSetChatSettings(pSettings);
    } catch (...) {
        return false;
    }
}

bool kClassChatVimo::FCheckModelType(int pModelType)
{
    if (kClassChatDimProcess::cItemObjectTypes(pModelType, Selection.ItemObjectType, Selection.ItemObjectType2))
        return true;
    kfgShowPlainMessage(QStringLiteral("UNDER DEVELOPMENT - System supports only process models"));
    return false;
}

void kClassChatVimo::FSetLevelKey(int pLevel)
{
    // The builder's level table, so that the prompt and the answer reading ask for one array.
    ArrayKey = kClassChatDimProcess::cLevelRow(pLevel).ArrayKey;
}

bool kClassChatVimo::cSelectionLoad(kModelSelection& pSelection)
{
    try {
        Selection.ModelID = pSelection.ModelID;
        Selection.ModelType = pSelection.ModelType;
        Selection.Level = pSelection.Level;
        if (!FCheckModelType(pSelection.ModelType))
            return false;
        FSetLevelKey(pSelection.Level);
        pSelection.ItemObjectType = Selection.ItemObjectType;
        pSelection.ItemObjectType2 = Selection.ItemObjectType2;
        Selection.ParentModelID = pSelection.ParentModelID;
        Selection.ParentModelType = pSelection.ParentModelType;
        Selection.ParentObjectID = pSelection.ParentObjectID;
        Selection.ParentName = pSelection.ParentName;
        Selection.ParentDefinition = pSelection.ParentDefinition;
        Selection.ParentObjectType = pSelection.ParentObjectType;
        Selection.ParentObjectOccType = pSelection.ParentObjectOccType;
        PromptBuilder.cSetSelection(pSelection);
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassChatVimo::cRoleSystemBuild()
{
    const bool ok = PromptBuilder.cGetRoleSystem(RoleSystemText);
    if (ok) {
        PromptBuilder.cGetFieldList(FieldNames, FieldCount, NameFieldIndex, DescriptionFieldIndex);
        PromptBuilder.cGetObjectTypes(Selection.ItemObjectType, Selection.ItemObjectType2);
    }
    return ok;
}

bool kClassChatVimo::cRoleUserBuild()
{
    return PromptBuilder.cGetRoleUser(RoleUserText);
}

QString kClassChatVimo::cGetDataArrayName() const
{
    return ArrayKey.size() >= 4 ? ArrayKey : QStringLiteral("hald_data_array");
}

bool kClassChatVimo::cGetItemObjectTypes(int& pType, int& pType2) const
{
    pType = Selection.ItemObjectType;
    pType2 = Selection.ItemObjectType2;
    return true;
}
