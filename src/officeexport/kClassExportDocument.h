#pragma once

#include "export/kExportRun.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class AdoQuery;
class kClassMethodology;
class kClassMSWord;

// The options of one Word analysis document, as the Word dialog's controls hold them.
struct kExportDocumentOptions
{
    kExportSource Source;
    bool ModelRotate = true;
    bool ModelSIPOC = true;
    bool ModelFAD = true;
    int SortOrder = 0;   // item of the sort box; -1 none selected
    bool Frontpage = true;
    bool Index = false;
    bool Introduction = true;
    bool Models = true;
    bool ModelHeader = false;
    bool Description = true;
    bool Conclusions = true;
    bool Appendix = false;
    int Orientation = 1;   // item of the orientation box: 0 portrait, any other landscape
    QString TargetFile;    // the save dialog's full file name; a second attempt may change it
};

// The generic Word analysis document of a project, a group, a model with its sub-levels or one
// model: front page, index and introduction placeholders, a picture page and the object
// descriptions per model, the team's conclusion tables and the appendix. It runs without a
// window: the dialog hands it its options and hooks and reads the target back.
class kClassExportDocument
{
public:
    // The sections' progress bars by name ("barFrontpage", "barDiagrams", ...): a maximum of 0
    // hides the bar, -1 keeps the maximum; then the position.
    using kSectionBar = std::function<void(const QString& pBar, int pMaximum, int pPosition)>;

    kClassExportDocument(AdoQuery* pQryExclusive, AdoQuery* pQryAux1, AdoQuery* pQryMain,
                         const kClassMethodology* pMethodology);

    // Builds, saves and closes the document; true when it was saved, also after a stop (the
    // part written so far is saved). False when Word fails to start, no document can be made,
    // both save attempts fail, an error interrupts the run (shown with its text) or the session
    // of its snapshot was lost (shown as the repository not read in one state; nothing is saved).
    // While the file is written the progress goes from 0 to 100 under the save's text.
    bool FExportDocument();

    // The models in scope in the chosen order: GroupName, ModelName, ModelIDParent, ModelID,
    // ModelLevel, ModelType; ids are markers whose values FGetModelSelectParams gives.
    QString FGetModelSelectSQL() const;
    kSqlParams FGetModelSelectParams() const;
    QString FGetModelTypeExclusion() const;
    // The object rows described for a model, in identifier and name order, each object's rows
    // together; bound to :ModelID. For the database of the object query.
    QString FGetObjectSelectSQL() const;
    // The attribute lines of the object on the dataset's row, labelled for ObjectType; empty
    // (after the hook) when a column is missing.
    QString FGetObjectAttributesText(AdoQuery* pDataset) const;
    // "label: value\r\n" for a field that holds something other than "0"; empty otherwise.
    static QString FGetAttributeLine(AdoQuery* pDataset, const QString& pField, const QString& pLabel,
                                     bool pKeepLineBreaks);

    // The sort criteria (17 x 3 columns), the 106 attribute columns, the 46 fixed labels and
    // the 45 document texts.
    static const std::array<std::array<const char*, 3>, 17>& SortKeys();
    static QString FSortKeyLabel(const QString& pKey);
    static const QStringList& AttributeFields();
    static const QStringList& AttributeLabels();
    static const QStringList& DocumentTexts();

    kExportDocumentOptions Options;
    kExportMainHooks MainHooks;
    kExportRunHooks RunHooks;
    // Shows the section bars of the chosen sections at 0 (the dialog's FShowSectionBars).
    std::function<void()> ShowSectionBars;
    kSectionBar SectionBar;
    // Runs the save dialog after a failed save; the file name it then holds.
    std::function<QString()> ChooseTargetFile;
    // The name the dialog proposes for a new file (used when the save step itself fails).
    std::function<QString()> ProposeTargetFile;
    // The object type of the row being described.
    int ObjectType = 0;

private:
    void FProgress(const QString& pText, int pPosition);
    void FBar(const char* pBar, int pMaximum, int pPosition);
    bool FAborted() const;
    void FWriteFrontpage(kClassMSWord& pWord);
    void FWriteIndex(kClassMSWord& pWord);
    void FWriteIntroduction(kClassMSWord& pWord);
    // The picture page and the object descriptions of the model on the list's current row.
    void FWriteModel(kClassMSWord& pWord, int pNumber, int pCount, const QString& pFolder, const QString& pPicture);
    void FWriteObjects(kClassMSWord& pWord, const QString& pModelID, const QString& pModelName);
    void FWriteConclusions(kClassMSWord& pWord);
    void FWriteAppendix(kClassMSWord& pWord);
    // The two save attempts; true when one succeeded.
    bool FSaveDocument(kClassMSWord& pWord);

    AdoQuery* pQryExclusive = nullptr;
    AdoQuery* pQryAux1 = nullptr;
    AdoQuery* pQryMain = nullptr;
    const kClassMethodology* pMethodology = nullptr;
    QString LastObjectKey;
};
