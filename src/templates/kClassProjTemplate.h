#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>

class AdoQuery;

// Capacities of a project template.
constexpr int TEMPLATE_MAX_GROUPS = 12;
constexpr int TEMPLATE_MAX_MODELS = 5;
constexpr int TEMPLATE_MAX_OBJECTS = 16;

// The in-memory form of a whole project to be created from a template: the project name, its
// groups, their first-level models and the objects of each model, with the names, types,
// descriptions, identifiers and sub-level model types the repository rows will get. An options
// operation decides which process standards and sections the methodology supports, a generator
// (group template or dimension template) fills it, and the explorer's project creation writes a
// copy of it. Its only repository access is reading the methodology tables through the borrowed
// query; it writes nothing.
//
// Counts are positional: the project creation reads the first GroupCount groups, the first
// ModelCount models of a group and the first ObjectCount objects of a model.
class kClassProjTemplate
{
public:
    kClassProjTemplate();

    // Keeps the query for every lookup. True.
    bool cSetQuery(AdoQuery* pQuery);
    // Options of the group template: the chosen process standard that is available at level one,
    // the processes section always and the chosen dimensions that have creatable object types,
    // the group suffixes. True (DimensionCount > 0); false after a failed lookup.
    bool cSetGroupOptions(bool pVAC, bool pBPMN, bool pEPC, bool pOrganisation, bool pSystems, bool pData);
    // Options of the dimension template: the sixteen choices checked against the methodology.
    // True when at least one of the twelve groups is enabled; false otherwise or after a failure.
    bool cSetDimensionOptions(bool pVAC, bool pBPMN, bool pEPC, bool pEEPC, bool pFT, bool pOrganisation,
                              bool pSystems, bool pData, bool pInfrastructure, bool pSustainability, bool pCompetences,
                              bool pProducts, bool pStrategy, bool pControl, bool pRisks, bool pInnovation);

    // Adds (or overwrites) the group at the index; an index outside 0..11, or a template already
    // holding 12 groups, is refused with a warning and changes nothing.
    void cAddGroup(int pGroup, const QString& pName, bool pCreate);
    // Adds (or overwrites) a model of the group; refused with a warning for a bad index or when
    // the group already holds 5 models.
    void cAddModel(int pGroup, int pModel, int pModelType, bool pCreate, bool pNumbered, const QString& pName);
    // Appends up to 16 numbered objects to the model, never beyond its 16 slots.
    void cAddObjects(int pGroup, int pModel, int pQuantity, int pObjectType, const QString& pName,
                     const QString& pDescription, bool pWithIdentifier, bool pSubLevelSameType, int pSubModelType);

    // The generators: true when the template was filled; false when a failure interrupted it
    // (the template then stays partly filled).
    bool cBuildTemplateGroups(const QString& pProjectName, int pGroupQuant, const QString& pGroupName,
                              int pProcessQuant, bool pProcessIdentifier, bool pProcessSublevel, int pOtherQuant,
                              bool pOtherIdentifier, bool pOtherSublevel);
    bool cBuildTemplateDimensions(const QString& pProjectName, int pProcessQuant, bool pProcessIdentifier,
                                  bool pProcessSublevel, int pOtherQuant, bool pOtherIdentifier, bool pOtherSublevel);

    // The first candidate object type of the model type that the methodology lets it create
    // (pFound true); 0 with pFound false when none is allowed or the type has no candidates.
    int FGetObjectTypeForModel(int pModelType, bool& pFound);
    // "01.1 " for group 0, model 0; empty after a failure.
    QString FGetModelPrefix(int pGroup, int pModel);
    // The type's description; "Modelo" / "Objeto" without such a type or after a failure.
    QString FGetModelTypeDescription(int pModelType);
    QString FGetObjectTypeDescription(int pObjectType);
    // False without exactly one row or after a failure.
    bool FIsAvailableSinceLevelOne(int pModelType);
    // Whether some level-one model type may create objects of the dimension; false after a failure.
    bool FHasCreatableObjectTypes(int pDimensionType);
    // The model-object rule's CanCreateObjectDef; false without exactly one rule or after a failure.
    bool FCanCreateObjectDef(int pModelType, int pObjectType);

    // The methodology's answers while a generator or an options check runs: they ask the same
    // few questions for every group and model, and on a server each is a round trip. Kept only
    // for that call, so a methodology changed between two calls is read anew.
    class FLookupScope
    {
    public:
        explicit FLookupScope(kClassProjTemplate& pTemplate) : mTemplate(pTemplate), mOuter(pTemplate.FLookupsKept)
        {
            mTemplate.FLookupsKept = true;
        }
        ~FLookupScope()
        {
            if (!mOuter) {
                mTemplate.FLookupsKept = false;
                mTemplate.FLookups.clear();
            }
        }
        FLookupScope(const FLookupScope&) = delete;
        FLookupScope& operator=(const FLookupScope&) = delete;

    private:
        kClassProjTemplate& mTemplate;
        bool mOuter;
    };
    // The kept answer to pKey, else pRead's (kept when a scope is open; a failure is not kept).
    QVariant FLookupKept(const QString& pKey, const std::function<QVariant()>& pRead);
    bool FLookupsKept = false;
    QHash<QString, QVariant> FLookups;

    template <typename T>
    using PerGroup = std::array<T, TEMPLATE_MAX_GROUPS>;
    template <typename T>
    using PerModel = std::array<std::array<T, TEMPLATE_MAX_MODELS>, TEMPLATE_MAX_GROUPS>;
    template <typename T>
    using PerObject =
        std::array<std::array<std::array<T, TEMPLATE_MAX_OBJECTS>, TEMPLATE_MAX_MODELS>, TEMPLATE_MAX_GROUPS>;

    // Process standards selected and available: model types 10, 150, 233, 20, 30.
    std::array<bool, 5> ProcessStandard{};
    // Sections produced: group template entries 0..3 (processes, organisation, systems,
    // information); dimension template one entry per dimension.
    std::array<bool, TEMPLATE_MAX_GROUPS> DimensionEnabled{};
    PerGroup<QString> GroupSuffix;
    int DimensionCount = 0;
    // Group-template naming (model names carry the group name, type-named objects the group
    // suffix); the project creation also reads it as the group-template flag.
    bool AppendGroupName = false;
    AdoQuery* pQuery = nullptr;  // borrowed
    QString ProjectName;
    int GroupCount = 0;
    PerGroup<QString> GroupName;
    PerGroup<bool> GroupCreate{};
    PerGroup<int> ModelCount{};
    PerModel<QString> ModelName;
    PerModel<int> ModelType{};
    PerModel<bool> ModelCreate{};
    PerModel<int> ModelObjectType{};
    PerModel<int> ObjectCount{};
    PerObject<int> ObjectType{};
    PerObject<int> ObjectOccType{};
    PerObject<QString> ObjectName;
    PerObject<QString> ObjectDescription;
    PerObject<QString> ObjectIdentifier;
    PerObject<int> ObjectSubModelType{};

    // The number of an object or group: "01" to "09", then "10", "11", ...
    static QString FNumberText(int pNumber);
};
