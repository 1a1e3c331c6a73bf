// The group template: numbered groups, each with its process model and the chosen dimension
// models, filled with numbered placeholder objects.

#include "templates/kClassProjTemplate.h"

#include "util/kfgMessages.h"

#include <algorithm>

// Reads the enabled sections, process standards and group suffixes that cSetGroupOptions leaves
// behind, so that call has to come first.
bool kClassProjTemplate::cBuildTemplateGroups(const QString& pProjectName, int pGroupQuant, const QString& pGroupName,
                                              int pProcessQuant, bool pProcessIdentifier, bool pProcessSublevel,
                                              int pOtherQuant, bool pOtherIdentifier, bool pOtherSublevel)
{
    const FLookupScope scope(*this);
    return kfgGuarded("kClassProjTemplate::cBuildTemplateGroups", false, [&] {
        // Set before anything is added, because cAddModel and cAddObjects choose their naming by
        // this flag.
        AppendGroupName = true;
        // Keeps the quantity within the template's arrays: 0 gives one group and 20 gives twelve.
        const int groups = std::clamp(pGroupQuant, 1, TEMPLATE_MAX_GROUPS);
        const QString projectName = pProjectName.size() >= 2 ? pProjectName : QStringLiteral("_Template Grupos");
        const QString baseName = pGroupName.size() >= 2 ? pGroupName : QStringLiteral("Grupo");
        // ".1 " for the processes, then ".2 " ... for the chosen dimensions; ".X " for the others.
        std::array<QString, 4> tags;
        // The counter moves only for enabled sections, so visible numbers have no gap. With
        // processes and systems enabled, the tags are ".1 ", ".X ", ".2 " and ".X ".
        int counter = 1;
        for (int k = 0; k < 4; ++k) {
            if (DimensionEnabled[k])
                tags[k] = QStringLiteral(".") + QString::number(counter++) + QStringLiteral(" ");
            else
                tags[k] = QStringLiteral(".X ");
        }
        try {
            ProjectName = projectName;
            GroupCount = 0;
        } catch (...) {
        }
        // A group has a single process model, so one standard wins: 150 before 233, and 10 when
        // neither is set.
        const int processType = ProcessStandard[1] ? 150 : ProcessStandard[2] ? 233 : 10;
        // The order matches the section flags and the tags, since all three are read with the same
        // index.
        const struct
        {
            int Type;
            const char16_t* Name;
        } models[] = {{processType, u"Procesos"}, {40, u"Organización"}, {50, u"Sistemas"}, {60, u"Información"}};
        for (int g = 0; g < groups; ++g) {
            const QString number = FNumberText(g + 1);
            // Builds names such as "01. Grupo A". The two digits, dot and blank in front are the
            // four characters cAddModel strips for the model names.
            cAddGroup(g, number + QStringLiteral(". ") + baseName + GroupSuffix[g], true);
            // All four models are added so that each section keeps its index; a disabled one is
            // only marked as not to be created and gets no objects below.
            for (int m = 0; m < 4; ++m)
                cAddModel(g, m, models[m].Type, m == 0 || DimensionEnabled[m], false,
                          number + tags[m] + QString::fromUtf16(models[m].Name));
            // These names already carry the group suffix, as cAddObjects adds it only to names
            // taken from the type: the first one reads "Proceso A 01".
            cAddObjects(g, 0, pProcessQuant, ModelObjectType[g][0], QStringLiteral("Proceso") + GroupSuffix[g],
                        QStringLiteral("Descripción del proceso") + GroupSuffix[g], pProcessIdentifier, pProcessSublevel,
                        0);
            for (int m = 1; m < 4; ++m)
                if (DimensionEnabled[m])
                    cAddObjects(g, m, pOtherQuant, ModelObjectType[g][m], QStringLiteral("OBJECT_NAMEX"),
                                QStringLiteral("OBJECT_NAMEY"), pOtherIdentifier, pOtherSublevel, 0);
        }
        return true;
    });
}
