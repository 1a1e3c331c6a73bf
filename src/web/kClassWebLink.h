#pragma once

#include "platform/kColor.h"
#include "web/kClassFormatHTML.h"
#include "web/kClassHTML.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class AdoQuery;
class kClassMethodology;

// Checks the links of the objects while the web site is published: sorts each link into a kind,
// judges it, builds its anchor, copies files named relative to the program folder into the
// site's data folder, counts the verdicts, shows a running count and collects one detail row
// per link for the link report page "@Website_Links.html". Links are classified, never opened.
class kClassWebLink
{
public:
    enum eLinkKind { lkInvalid = -1, lkExecutable = 0, lkEmail = 1, lkWeb = 2, lkRelative = 3, lkFile = 4 };
    enum eFileLinkCheck { flValid = 0, flNotFound = 1, flDriveC = 2, flDriveDE = 3 };

    // Any sink of a text and a font colour (the export dialog's status label); a colour of -1
    // leaves the colour as it is.
    using StatusSink = std::function<void(const QString& pText, TColor pFontColor)>;

    kClassWebLink();
    kClassWebLink(const kClassWebLink&) = delete;
    kClassWebLink& operator=(const kClassWebLink&) = delete;

    // Folders end with "/" (a "\" is read as "/").
    bool cSetup_Target(const kClassMethodology* pMethodology, StatusSink pStatusControl, const QString& pDataFolder,
                       const QString& pProgramFolder, const QString& pStyleSheet, const QString& pReportFile);
    // Starts a publication: counters and rows cleared, the status in grey.
    bool cSetup_Start(const QString& pStylesFolder, const QString& pIconFile);
    // The current record's Link1 to Link3 (with Name, ObjectType and ObjectID).
    void cObject_CheckLinks(AdoQuery* pDataset);
    // The link report page, written to ReportFile; true when the file took all of it.
    bool cReport_Write();

    // The scheme of an address as a browser reads it (tabs and line breaks dropped, case
    // folded), without its colon; empty when the address has none (a path, a relative address
    // or a drive letter, which is one letter).
    static QString cLink_Scheme(const QString& pAddress);
    // A web or mail target keeps only its own scheme (or none): "xhttp://" or "javascript:...
    // mailto" would hand the browser another one. The target, or empty.
    static QString cLink_WebOrMail(const QString& pTarget);

    // The kind of a link and its anchor (plain texts escaped).
    eLinkKind FLink_Evaluate(const QString& pLink, QString& pAnchor) const;
    QString FLink_Href(const QString& pLink) const;
    eFileLinkCheck FFileLink_Check(const QString& pLink) const;
    // True when the file named ".\path" under the program folder was copied to the same path
    // under the data folder by this call, or by an earlier call of the same check run.
    bool FRelativeLink_CopyToTarget(const QString& pLink);

    const kClassMethodology* Methodology;
    StatusSink StatusControl;
    kClassHTML Html;
    QString ReportFile;
    QString StyleSheet;
    QString DataFolder;
    QString ProgramFolder;
    QString DetailRows;
    QString LineBreak;
    QString StylesFolder;
    QString IconFile;
    QString ObjectID;
    int CountApproved;
    int CountAlert;
    int CountNotApproved;
    kClassFormatHTML Format;

private:
    // Targets this check run has copied itself: many objects link the same file, and a copy made
    // since cSetup_Start is proof enough (one left by an earlier publication is not).
    QSet<QString> CopiedTargets;

    void FCaptions_Set();
    void FLink_Check(const QString& pObjectName, const QString& pTypeName, const QString& pLink);
    eLinkKind FLink_Classify(const QString& pLink, QString& pHref, QString& pText) const;
    bool FRelativeLink_Resolve(const QString& pBase, const QString& pLink, QString& pPath) const;
    QString FDetail_Row(const QString& pVerdict, const QString& pKind, const QString& pExplanation, bool pRed,
                        const QString& pAnchor, const QString& pTypeName, const QString& pObjectName) const;
    void FStatus_Show();
    void FTitlebar_Add(QStringList& pLines, const QString& pTitle) const;
    void FTable_Summary(QStringList& pLines) const;
    void FTable_Details(QStringList& pLines) const;
};
