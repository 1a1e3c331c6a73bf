/*
 * Builds, for one namespace prefix, four tag spellings of each XPDL element name, and finds that
 * prefix from the root element. A caller takes the prefix from cRootPrefix and constructs the
 * table with it, or uses cPlain when there is none.
 */
#include "imports/kXPDLTags.h"

#include <QXmlStreamReader>

namespace {

// In the order of kXPDLTags::eName.
const char* const cXpdlNames[kXPDLTags::NameCount] = {
    "Pools", "Pool", "Lanes", "Lane", "Artifacts", "Artifact", "Activities", "Activity", "DataObjects", "DataObject",
    "DataStoreReferences", "DataStoreReference", "DataStores", "DataStore", "Transitions", "Transition",
    "Associations", "Association", "MessageFlows", "MessageFlow", "NodeGraphicsInfos", "ConnectorGraphicsInfos",
    "Description", "Documentation", "Implementation", "TaskService", "TaskSend", "TaskReceive", "TaskUser",
    "TaskManual", "TaskBusinessRule", "TaskScript", "Route", "Event", "StartEvent", "IntermediateEvent", "EndEvent",
    "Group", "Loop",
};

}  // namespace

kXPDLTags::kXPDLTags(const QString& pPrefix) : Prefix(pPrefix)
{
    for (int i = 0; i < NameCount; ++i) {
        const QString name = Prefix + QLatin1String(cXpdlNames[i]);
        // The order is the index that cName, cOpen, cStart and cEnd read: prefix "xpdl2:" and Pool
        // give "xpdl2:Pool", "<xpdl2:Pool", "<xpdl2:Pool>" and "</xpdl2:Pool>". The second text
        // also begins the Pools tag, so a match on it needs the next character checked.
        FTexts[size_t(i)] = {name, u'<' + name, u'<' + name + u'>', QStringLiteral("</") + name + u'>'};
    }
}

const kXPDLTags& kXPDLTags::cPlain()
{
    static const kXPDLTags plain;
    return plain;
}

const QStringList& kXPDLTags::cNamespaces()
{
    static const QStringList namespaces = {
        QStringLiteral("http://www.wfmc.org/2002/XPDL1.0"),
        QStringLiteral("http://www.wfmc.org/2004/XPDL2.0alpha"),
        QStringLiteral("http://www.wfmc.org/2008/XPDL2.1"),
        QStringLiteral("http://www.wfmc.org/2009/XPDL2.2"),
    };
    return namespaces;
}

QString kXPDLTags::cRootPrefix(const QXmlStreamReader& pReader)
{
    const QStringList& xpdl = cNamespaces();
    const auto withColon = [](QStringView pPrefix) {
        // "xpdl2" becomes "xpdl2:"; a default namespace stays empty, without a lone colon.
        return pPrefix.isEmpty() ? QString() : pPrefix.toString() + u':';
    };
    if (xpdl.contains(pReader.namespaceUri()))
        return withColon(pReader.prefix());
    for (const QXmlStreamNamespaceDeclaration& declaration : pReader.namespaceDeclarations())
        if (xpdl.contains(declaration.namespaceUri()))
            return withColon(declaration.prefix());
    return QString();
}
