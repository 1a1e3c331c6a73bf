#pragma once

#include "office/kClassMSVisio.h"
#include "platform/TRect.h"
#include "util/kInterfaceBreath.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QListWidget;
class QToolButton;
class TfrmModel;
class comTObj;

// Imports one page of a Visio drawing (.vsdx) into the open model, which must be empty: the user
// chooses the file and the page, pairs the page's master names with the object types the model
// offers (import rules), and runs the import, which creates objects (or occurrences of existing
// ones) for the shapes whose master has a rule and relationships for the connectors between
// them. The whole run is one transaction: a run that fails leaves the repository and the model
// window as they were. The rules of the last run are offered again at the next read.
class TfrmImportVisio : public QDialog
{
    Q_OBJECT

public:
    struct kShapeRow
    {
        QString Master;
        QString ID;
        QString Text;
        QString Description;
        QString Identifier;
        TRect Rect;
        qint32 Colour = 0xFFFFFF;
        comTObj* Object = nullptr;   // made by the last run; null when the shape was not imported
    };
    struct kConnectorRow
    {
        QString OriginID;
        QString DestinyID;
        QString Text;
        int OriginDock = 0;
        int DestinyDock = 0;
    };
    struct kRule
    {
        QString Master;
        qint32 ObjType = 0;
        qint32 OccType = 0;
    };

    explicit TfrmImportVisio(QWidget* pParent = nullptr);
    ~TfrmImportVisio() override;

    // The window caption from the main window's import command caption.
    void FSetTitle(const QString& pActionCaption);

    // Centres over the reference window when one is given.
    QWidget* CenterOver = nullptr;
    // Runs the open dialog; true when the user chose a file. Tests answer in its place.
    std::function<bool(QFileDialog*)> OnRunOpenDialog;
    // Asks which page to import among the names; 1-based, 0 when the user gave none.
    std::function<int(const QStringList&)> OnChoosePage;
    // The main window's standard zoom for the model window.
    std::function<void(TfrmModel*)> OnZoomReset;

    // A pixel position of the drawing as a model position (horizontal, vertical) at the zoom, and
    // a pixel length as a model length; each snapped to the 16-pixel grid.
    static int FPositionX(int pPixels, int pZoom);
    static int FPositionY(int pPixels, int pZoom);
    static int FLengthX(int pPixels);
    static int FLengthY(int pPixels);
    // The shape's text as an object's name: Windows line ends, no blanks at line ends, tabs and
    // soft line breaks as blanks, no double quotes or apostrophes.
    static QString FCleanText(const QString& pText);

    // ---- state, kept for the whole run of the program ----
    kClassMSVisio VisioImport;
    TfrmModel* ModelWindow = nullptr;
    std::vector<kShapeRow> ShapeTable;
    std::vector<kConnectorRow> ConnectorTable;
    // (object type, occurrence type), parallel to lisObjVimo.
    std::vector<std::pair<qint32, qint32>> ObjectTypeList;
    std::vector<kRule> RuleTable;
    std::vector<kRule> SavedRuleTable;
    // The file the last read opened.
    QString FileName;
    // The run's methodology refusals, one per refused shape in shape order; shown in one box
    // after the run.
    QStringList RestrictionMessages;

    // ---- controls ----
    QFrame* pnlMenu = nullptr;
    QToolButton* btnClose = nullptr;
    QToolButton* btnExecute2 = nullptr;
    QToolButton* btnHelp = nullptr;
    QToolButton* btnRead2 = nullptr;
    QToolButton* btnRead = nullptr;
    QToolButton* btnExecute = nullptr;
    QToolButton* btnRuleCreate = nullptr;
    QToolButton* btnRuleDeleteOne = nullptr;
    QToolButton* btnRuleDeleteAll = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QFrame* pnlObjVisio = nullptr;
    QFrame* pnlObjVimo = nullptr;
    QFrame* pnlObjRule = nullptr;
    QFrame* pnlCxnVisio = nullptr;
    QLabel* lblObjVisio = nullptr;
    QLabel* lblObjVimo = nullptr;
    QLabel* lblObjRule = nullptr;
    QLabel* lblCxnVisio = nullptr;
    QListWidget* lisObjVisio = nullptr;
    QListWidget* lisObjVimo = nullptr;
    QListWidget* lisObjRule = nullptr;
    QListWidget* lisCxnVisio = nullptr;
    QFrame* pnlOptions = nullptr;
    QCheckBox* ckbRuleOccurrence = nullptr;
    QCheckBox* ckbRuleSize = nullptr;
    QCheckBox* ckbRuleIdentifier = nullptr;
    QComboBox* cboRuleIdentifier = nullptr;
    QCheckBox* ckbRuleColor = nullptr;
    QAction* actHelp = nullptr;
    QAction* actClose = nullptr;
    QAction* actRead = nullptr;
    QAction* actExecute = nullptr;
    QAction* actRuleCreate = nullptr;
    QAction* actRuleDelete = nullptr;
    QAction* actRuleDeleteAll = nullptr;
    QAction* actRuleSuggest = nullptr;
    QAction* actActionsEvaluate = nullptr;

    // ---- handlers, under the names of the window's events and actions ----
    void FormActivate();
    void actReadExecute();
    void actExecuteExecute();
    void actActionsEvaluateExecute();
    void actRuleCreateExecute();
    void actRuleDeleteExecute();
    void actRuleDeleteAllExecute();
    void actRuleSuggestExecute();

    void FSetCaptions();
    // Reads the chosen page into the tables and lists; false when nothing could be read.
    bool FReadDiagram();
    void FLoadObjectTypes();
    // Opens the chosen file and page and reads its shapes; false (with a warning when asked)
    // when there is no file, no page or no shape.
    bool FVisioConnect(bool pMessages);
    void FCopyPageContent();
    comTObj* FImportText(int pShape, qint32 pType);
    comTObj* FImportShape(int pShape, qint32 pObjType, qint32 pOccType);
    void FImportConnectors();
    // One rule from the shape entry and the type entry; warnings when either is missing.
    void FRuleAdd(int pShape, int pType, bool pSelect);
    void FRuleRemove(const QString& pMaster);
    // The item of lisObjVisio equal to the name (case counts); -1 when none.
    int FShapeFind(const QString& pMaster) const;
    // Runs the import steps as one unit (kfgImportInTransaction). An error rolls the repository
    // and the window back, clears the shapes' objects and is shown; false then.
    bool FRunInTransaction(const std::function<void()>& pSteps);
    // After each shape and relationship of a run: the window repaints now and then, and a large
    // drawing's please-wait window moves its bar.
    void FRunStep();

    // Of this showing: a run was kept; a run was given up in its wait (Cancelar). FormActivate
    // clears both.
    bool Imported = false;
    bool GivenUp = false;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    int FTypeIndex(qint32 pObjType, qint32 pOccType) const;
    kInterfaceBreath RunBreath;
    // The run's steps so far, and whether its please-wait window shows.
    int RunSteps = 0;
    bool RunProgress = false;
    QToolButton* FButton(QWidget* pParent, const QString& pName, QAction* pAction);
    QFrame* FListPanel(const QString& pName, QLabel*& pCaption, QListWidget*& pList, const QString& pListName);
};
