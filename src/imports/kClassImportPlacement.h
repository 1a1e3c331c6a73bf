#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QProgressBar;
class TfrmModel;
class comTObj;

// One pool, lane or node as the placement reads it from an import reader.
struct kImportElement
{
    QString Id;
    QString Name;
    QString Description;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    // Signed alpha-red-green-blue integer, as the file writes it.
    int FillColor = 0;
    int ObjectType = 0;
    int ObjOccType = 0;
    // 1 artifact, 2 pool or lane, 3 task, 4 gateway, 5 event, 6 data object, 7 data store,
    // 8 group, 9 annotation.
    int ElementKind = 0;
    bool BoundaryVisible = false;
    int LoopType = 0;
};

// One connection between two nodes, by the nodes' ids in the file.
struct kImportConnection
{
    QString Id;
    QString From;
    QString To;
    QString Name;
    // 0: none given, the methodology's default type for the two object types is taken.
    int ConnectorType = 0;
    int OriginDock = 0;
    int DestinyDock = 0;
};

// The tables of an import reader, reached through the reader's own getters.
class kImportElementSource
{
public:
    virtual ~kImportElementSource() = default;
    virtual int cPoolCount() const = 0;
    virtual int cLaneCount() const = 0;
    virtual int cNodeCount() const = 0;
    virtual int cConnectionCount() const = 0;
    // False for an index out of range.
    virtual bool cGetPool(int pIndex, kImportElement& pElement) = 0;
    virtual bool cGetLane(int pIndex, kImportElement& pElement) = 0;
    virtual bool cGetNode(int pIndex, kImportElement& pElement) = 0;
    // The node's size when it is of that kind.
    virtual bool cGetNodeSize(int pIndex, int pElementKind, int& pWidth, int& pHeight) = 0;
    // Keeps the ids created for the node, so that connections find its control.
    virtual bool cSetNodeIds(int pIndex, const QString& pObjectID, const QString& pObjectOccID) = 0;
    virtual bool cGetConnection(int pIndex, kImportConnection& pConnection) = 0;
    // The ids kept for the first node with exactly that id.
    virtual bool cFindNode(const QString& pId, QString& pObjectID, QString& pObjectOccID) = 0;
};

// Places the tables of an XPDL or BPMN reader into the open model window: size ratios from the
// file's typical sizes to the methodology's default sizes, the position transform, pools and
// lanes as containers with a header band, the nodes as new objects or as occurrences of
// objects of the project, and the connectors with the methodology's types. Everything is
// created through the model window's creation services.
//
// The two import dialogs share it; where they differ, the dialect decides:
//   aspect                         XPDL                       BPMN
//   model window                   the open one at each use   the one kept for the run
//   header band                    112 or 80                  112.0 / 1.0 or / 1.4, truncated
//   container of another type      skipped silently           plain message, then skipped
//   container occurrence types     as read                    145, 146 -> 146; 147, 148 -> 148
//   process (type 10) size         as transformed             type 10's default (sizes option)
//   caption outside the symbol     nothing more               dbObject.Name set to the file's
//
// A creation that the repository refuses ends the run (FailureText names the element); the
// caller's transaction then undoes what was created. Elements the methodology refuses are
// skipped without a word.
class kClassImportPlacement
{
public:
    enum class eDialect { XPDL, BPMN };

    struct kSizeRatio
    {
        bool Valid = false;
        int ElementKind = 0;
        double RatioX = 1.0;
        double RatioY = 1.0;
    };

    explicit kClassImportPlacement(eDialect pDialect);

    // The five steps in their order; false when a step failed for good (FailureText set).
    bool cRun();

    // Fills SizeRatios; false when tasks or gateways have no ratios.
    bool FRatiosCompute();
    // The typical size of the nodes of a kind; false when there is none.
    bool FTypicalSize(int pElementKind, int& pWidth, int& pHeight);
    // The ratios of a kind (1.0, 1.0 with the sizes option off); true.
    bool FRatioGet(int pElementKind, double& pRatioX, double& pRatioY);
    // The file's position and size in model units; true.
    bool FPositionTransform(int pElementKind, int& pX, int& pY, int& pWidth, int& pHeight);
    bool FImportPools();
    bool FImportLanes();
    bool FImportObjects();
    // True when at least one connector was created.
    bool FImportConnections();
    // Width (horizontal) or height (vertical) of a container's header band.
    int HeaderSize() const;

    eDialect Dialect;
    kImportElementSource* Source = nullptr;
    // Advanced by one for every record visited; may be null.
    QProgressBar* Bar = nullptr;
    // The model window the elements go into.
    std::function<TfrmModel*()> ModelWindow;
    bool RuleOccurrence = true;
    bool RuleColors = true;
    bool RuleSizes = true;
    std::array<kSizeRatio, 5> SizeRatios{};
    // Why the last run ended early; empty when it did not.
    QString FailureText;
    // Connectors created by the last FImportConnections; after a refused element, those created
    // before it.
    int ConnectorsCreated = 0;

private:
    // FailedTold: failed, FailureText names the element that did.
    enum class eCreated { Refused, NewObject, NewOccurrence, Failed, FailedTold };
    // The top z-order of each drawing layer, found once when the run starts and kept up as the
    // run adds objects, as the window's creation services would find it among all objects
    // (objects at 0 do not count): a new object goes on top of its layer.
    std::map<int, std::pair<bool, int>> FLayerTops;
    void FLayerTopsFind(TfrmModel* pWindow);
    int FLayerTop(int pOccType) const;
    void FLayerTopNote(const comTObj* pControl);
    bool FImportContainers(bool pPools);
    // The object-or-occurrence rule; pControl is the new control unless refused or failed.
    eCreated FCreateElement(TfrmModel* pWindow, const kImportElement& pElement, int pCentreX, int pCentreY,
                            int pLaneSize, int pColor, int pSubtype, comTObj*& pControl);
    // The file's names of BPMN captions drawn outside their symbols, kept until written: on a
    // server each statement is a round trip, so they go a batch at a time.
    struct kCaptionName
    {
        QString ObjectID;
        QString Name;
        QString Id;
    };
    std::vector<kCaptionName> FCaptionNames;
    // Writes the kept names and forgets them; false (the run failed for the first element whose
    // row could not be written) when one could not.
    bool FCaptionNamesWrite();
    void FAdvance();
    // Moves the bar by the records visited since it last moved.
    void FAdvanceFlush();
    int FAdvanced = 0;
    void FFail(const QString& pWhat, const QString& pName, const QString& pId);
    // The window writes the rows of a run a batch at a time: a refused row is told by the id it
    // was made under, and the failure names the element it was made for.
    struct kMadeElement
    {
        QString What, Name, Id;
        // The connectors created before it: what the counter read when its creation failed, as
        // it failed at once when each row was written on its own.
        int ConnectorsBefore = 0;
    };
    QHash<QString, kMadeElement> FMade;
    void FMadeNote(const QString& pRowId, const QString& pWhat, const QString& pName, const QString& pId);
    // The run failed at the element whose row was refused.
    void FMadeFailed(const kMadeElement& pMade);
    bool FWindowFlush();
};
