// The dimension template: one group per dimension of the methodology, each with its level-one
// model types, filled with numbered placeholder objects.

#include "templates/kClassProjTemplate.h"

#include "util/kfgMessages.h"

#include <vector>

namespace {

// One entry describes one group of the template, and its place in the table is the group index
// used throughout this template.
struct TemplateDimension
{
    // UTF-16 text, so the accented titles do not depend on the source encoding at run time; it is
    // turned into a QString where it is used.
    const char16_t* Title;
    int DimensionType;  // 0: the process group, which looks up its model types instead
    // Their order sets the model index inside the group and with it the number in the model name.
    std::vector<int> ModelTypes;
};

// The order has to match the list of choices in cSetDimensionOptions, which is tied to this table
// by position alone. Moving an entry here without moving its flag would check and enable the wrong
// dimension.
const TemplateDimension kTemplateDimensions[TEMPLATE_MAX_GROUPS] = {
    {u"Dimensión 01: Procesos de negocio", 0, {}},
    {u"Dimensión 02: Organización y Personas", 20, {40}},
    {u"Dimensión 03: Sistemas", 30, {50}},
    {u"Dimensión 04: Información", 40, {60}},
    {u"Dimensión 05: Infraestructura", 90, {112}},
    {u"Dimensión 06: Sostenibilidad", 62, {111}},
    {u"Dimensión 07: Competencias", 21, {42}},
    {u"Dimensión 08: Productos y Servicios", 50, {70}},
    {u"Dimensión 09: Estrategia", 80, {160, 120, 170}},
    {u"Dimensión 10: Control Operacional", 61, {100, 90}},
    {u"Dimensión 11: Riesgos y Auditoría", 60, {80}},
    {u"Dimensión 12: Innovación y Mejoria", 70, {110}},
};

// Holds the texts for one process standard. These names are not placeholders, so the process
// models and objects keep them instead of the type description.
struct TemplateStandard
{
    int ModelType;
    const char16_t* ModelName;
    const char16_t* ObjectName;
    const char16_t* ObjectDescription;
};

// Entry k belongs to ProcessStandard[k] and to the k-th standard flag in cSetDimensionOptions; the
// three have to keep the same order.
const TemplateStandard kTemplateStandards[5] = {
    {10, u"Procesos con estándar VAC", u"Proceso VAC", u"Descripción del proceso VAC"},
    {150, u"Procesos con estándar BPMN", u"Proceso BPMN", u"Descripción del proceso BPMN"},
    {233, u"Procesos con estándar EPC", u"Proceso EPC", u"Descripción del proceso EPC"},
    {20, u"Procesos con estándar eEPC", u"Proceso eEPC", u"Descripción del proceso eEPC"},
    {30, u"Procesos con estándar FT", u"Proceso FT", u"Descripción del proceso FT"},
};

}  // namespace

// Turns the user's choices into the flags that cBuildTemplateDimensions reads, so it has to run
// before it. A choice counts only if the methodology supports it, and unchosen entries cost no
// lookup.
bool kClassProjTemplate::cSetDimensionOptions(bool pVAC, bool pBPMN, bool pEPC, bool pEEPC, bool pFT,
                                              bool pOrganisation, bool pSystems, bool pData, bool pInfrastructure,
                                              bool pSustainability, bool pCompetences, bool pProducts, bool pStrategy,
                                              bool pControl, bool pRisks, bool pInnovation)
{
    const FLookupScope scope(*this);
    return kfgGuarded("kClassProjTemplate::cSetDimensionOptions", false, [&] {
        const bool standards[5] = {pVAC, pBPMN, pEPC, pEEPC, pFT};
        bool anyStandard = false;
        for (int k = 0; k < 5; ++k) {
            ProcessStandard[k] = standards[k] && FIsAvailableSinceLevelOne(kTemplateStandards[k].ModelType);
            // Follows the choice itself and not its availability: a chosen standard that is
            // unavailable still enables the process group but adds no model to it.
            anyStandard = anyStandard || standards[k];
        }
        DimensionEnabled[0] = anyStandard;
        const bool dimensions[TEMPLATE_MAX_GROUPS - 1] = {pOrganisation, pSystems,  pData,    pInfrastructure,
                                                          pSustainability, pCompetences, pProducts, pStrategy,
                                                          pControl,      pRisks,    pInnovation};
        // The processes have no flag in the list, so the list is one position behind the table:
        // group 4 reads dimensions[3], infrastructure, and checks dimension type 90.
        for (int g = 1; g < TEMPLATE_MAX_GROUPS; ++g)
            DimensionEnabled[g] =
                dimensions[g - 1] && FHasCreatableObjectTypes(kTemplateDimensions[g].DimensionType);
        // Switches to this template's naming, with numbered model names and no group suffix. The
        // group generator sets the flag to true, so a reused template would otherwise keep it.
        AppendGroupName = false;
        DimensionCount = 0;
        for (bool enabled : DimensionEnabled)
            DimensionCount += enabled ? 1 : 0;
        return DimensionCount > 0;
    });
}

// Builds all twelve groups and their models in fixed positions, with disabled ones marked as not
// to be created, and then adds objects to the enabled groups only. Keeping the disabled groups
// leaves the numbers unchanged: strategy is group 09 whatever else was chosen.
bool kClassProjTemplate::cBuildTemplateDimensions(const QString& pProjectName, int pProcessQuant,
                                                  bool pProcessIdentifier, bool pProcessSublevel, int pOtherQuant,
                                                  bool pOtherIdentifier, bool pOtherSublevel)
{
    const FLookupScope scope(*this);
    return kfgGuarded("kClassProjTemplate::cBuildTemplateDimensions", false, [&] {
        try {
            // A project name shorter than two characters is replaced by the default one.
            ProjectName = pProjectName.size() >= 2 ? pProjectName : QStringLiteral("_Template Dimensiones");
            // Starts the count afresh for a reused template; cAddGroup refuses further groups once
            // twelve are counted.
            GroupCount = 0;
        } catch (...) {
        }
        for (int g = 0; g < TEMPLATE_MAX_GROUPS; ++g)
            cAddGroup(g, QString::fromUtf16(kTemplateDimensions[g].Title), DimensionEnabled[g]);
        // The chosen and available standards fill the process group's slots with no gap.
        int slot = 0;
        // With only BPMN and eEPC available, k is 1 and 3 but the slots are 0 and 1, so the models
        // are numbered "01.1 " and "01.2 ".
        for (int k = 0; k < 5; ++k)
            if (ProcessStandard[k])
                cAddModel(0, slot++, kTemplateStandards[k].ModelType, true, true,
                          QString::fromUtf16(kTemplateStandards[k].ModelName));
        for (int g = 1; g < TEMPLATE_MAX_GROUPS; ++g) {
            const std::vector<int>& types = kTemplateDimensions[g].ModelTypes;
            // The placeholder gives each model its type's description behind the number. The three
            // strategy types 160, 120 and 170 become "09.1 ", "09.2 " and "09.3 ".
            for (int m = 0; m < static_cast<int>(types.size()); ++m)
                cAddModel(g, m, types[m], DimensionEnabled[g], true, QStringLiteral("OBJECT_NAMEX"));
        }
        // Walks the standards a second time with the same test and order as above, so each slot
        // meets the model added for that standard. Both loops have to change together.
        slot = 0;
        for (int k = 0; k < 5; ++k) {
            if (!ProcessStandard[k])
                continue;
            // The object type was resolved by cAddModel when the slot was filled. The names come
            // out as "Proceso BPMN 01", with the same number behind the description.
            cAddObjects(0, slot, pProcessQuant, ModelObjectType[0][slot],
                        QString::fromUtf16(kTemplateStandards[k].ObjectName),
                        QString::fromUtf16(kTemplateStandards[k].ObjectDescription), pProcessIdentifier,
                        pProcessSublevel, 0);
            ++slot;
        }
        for (int g = 1; g < TEMPLATE_MAX_GROUPS; ++g) {
            if (!DimensionEnabled[g])
                continue;
            // Organisation, systems and information describe their objects by their names.
            const QString description = g <= 3 ? QStringLiteral("OBJECT_NAMEY") : QString();
            // The model index runs over the same list as when the models were added, so each batch
            // reaches the model it was meant for.
            const int models = static_cast<int>(kTemplateDimensions[g].ModelTypes.size());
            for (int m = 0; m < models; ++m)
                cAddObjects(g, m, pOtherQuant, ModelObjectType[g][m], QStringLiteral("OBJECT_NAMEX"), description,
                            pOtherIdentifier, pOtherSublevel, 0);
        }
        return true;
    });
}
