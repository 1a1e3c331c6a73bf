#pragma once

#include <QString>
#include <QStringList>

#include <array>

class QXmlStreamReader;

// The XPDL elements the reader looks for, written as the file writes their tags: with the prefix
// that the root element declares for the XPDL namespace ("xpdl2:Activities"), or with none for a
// default namespace. The texts are made once per file, so that looking for a tag costs no more
// than looking for a literal.
class kXPDLTags
{
public:
    enum eName {
        Pools, Pool, Lanes, Lane, Artifacts, Artifact, Activities, Activity, DataObjects, DataObject,
        DataStoreReferences, DataStoreReference, DataStores, DataStore, Transitions, Transition, Associations,
        Association, MessageFlows, MessageFlow, NodeGraphicsInfos, ConnectorGraphicsInfos, Description,
        Documentation, Implementation, TaskService, TaskSend, TaskReceive, TaskUser, TaskManual, TaskBusinessRule,
        TaskScript, Route, Event, StartEvent, IntermediateEvent, EndEvent, Group, Loop,
        NameCount
    };

    // The tags with this prefix (its colon included, or empty).
    explicit kXPDLTags(const QString& pPrefix = QString());

    // The tags without a prefix, as a file in a default namespace writes them.
    static const kXPDLTags& cPlain();
    // The namespaces of the four XPDL versions (1.0, 2.0, 2.1, 2.2).
    static const QStringList& cNamespaces();
    // The prefix (with its colon) of the XPDL namespace as the root element, the reader's current
    // start element, declares it: the root's own when the root is in an XPDL namespace, else the
    // first XPDL namespace it declares; empty for a default namespace or none.
    static QString cRootPrefix(const QXmlStreamReader& pReader);

    // "prefix:Name".
    const QString& cName(eName pName) const { return FTexts[pName][0]; }
    // "<prefix:Name": the start of a start tag, its attributes following.
    const QString& cOpen(eName pName) const { return FTexts[pName][1]; }
    // "<prefix:Name>": a start tag without attributes.
    const QString& cStart(eName pName) const { return FTexts[pName][2]; }
    // "</prefix:Name>".
    const QString& cEnd(eName pName) const { return FTexts[pName][3]; }

    QString Prefix;

private:
    std::array<std::array<QString, 4>, NameCount> FTexts;
};
