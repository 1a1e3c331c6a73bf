/*
 * Prepares the property dialog for one occurrence on a model and completes it when the dialog is
 * activated. cPrepare comes first: it checks the connection, loads the record, and decides from
 * object type and editing rights which pages and fields show and which accept input. FormActivate
 * relies on the control, query and name position cPrepare left behind; it fills the identifiers
 * and sizes the picture panel. Visibility is read back with isHidden, which holds the flag just
 * set even while the dialog is not yet on screen.
 */
#include "editor/FormEditObject.h"

#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoQuery.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <initializer_list>

namespace {

// The hourglass for the length of a scope; every exit restores the cursor.
class editObjHourglass
{
public:
    // Qt stacks override cursors, so nested hourglasses work as long as each push has exactly one
    // restore.
    editObjHourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~editObjHourglass() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time when destroyed and pop one it never pushed,
    // hence no copying.
    editObjHourglass(const editObjHourglass&) = delete;
    editObjHourglass& operator=(const editObjHourglass&) = delete;
};

// Both ends of a range count, so a single type is written as a pair such as {5, 5}. An empty list
// matches nothing.
bool editObjIn(int pType, std::initializer_list<std::pair<int, int>> pRanges)
{
    for (const auto& [low, high] : pRanges)
        if (low <= pType && pType <= high)
            return true;
    return false;
}

// Hiding a tab keeps its page and index in the widget, unlike removing it, so later lookups by
// page still work.
void editObjTabShow(QTabWidget* pPages, QWidget* pPage, bool pVisible)
{
    pPages->setTabVisible(pPages->indexOf(pPage), pVisible);
}

void editObjTabEnable(QTabWidget* pPages, QWidget* pPage, bool pEnabled)
{
    pPages->setTabEnabled(pPages->indexOf(pPage), pEnabled);
}

}  // namespace

bool TfrmEditObject::FCheckConnection()
{
    // A handler that is set decides alone; the built-in test runs only without one.
    if (OnCheckConnection)
        return OnCheckConnection();
    kClassMainServices* services = kfgMainServices();
    return services && kfgTestConnection(services->pConnection, &services->qryExclusive, true);
}

bool TfrmEditObject::cPrepare(comTObj* pControl, bool pEditable)
{
    // Cleared before the first early return, so a failed opening does not carry over the flag
    // FOccFormatApply set for an earlier occurrence.
    FOccurrenceChanged = false;
    if (!pControl || !FCheckConnection())
        return false;
    return kfgGuarded("TfrmEditObject::cPrepare", false, [&] {
        editObjHourglass busy;
        kClassMainServices* services = kfgMainServices();
        // The query is borrowed from the main services, not owned, and one already set is kept.
        // FormActivate and FOccFormatWrite use it later.
        if (!FQuery && services)
            FQuery = &services->qryMain;
        if (!services)
            return false;
        const kClassMethodology& methodology = services->Methodology;
        // Refilling the font list drops its selection, so it has to happen before the record's
        // values are shown.
        FFontListFill();
        FBorderLineCaptions();
        FObjControl = pControl;
        RecObjectID = pControl->cObjectID;
        auto* window = dynamic_cast<TfrmModel*>(pControl->Parent());
        // Without a model window the type is 0, and the methodology decides the definition rights
        // on that value.
        const int modelType = window ? window->ModelType : 0;
        const int objectType = pControl->cObjectType();
        FDefinitionEditable = methodology.cModObjCanCreateDef(modelType, objectType);
        FEditable = pEditable;
        FIsPoolOrLane = kClassMethodology::cIsPoolOrLane(pControl->cObjOccType);
        if (!FObjectLoad())
            return false;
        // The control takes the loaded name here, before FNameAtOpen is read from it below.
        pControl->cName = RecName;
        actSave->setEnabled(FEditable);
        RecNamePosition = pControl->cNamePosition();
        FImageChanged = false;

        pnlImage->setVisible(pControl->cCanHaveImageBack());
        // isVisible would be false for a dialog not yet shown; isHidden gives the choice made on
        // the line above.
        const bool imageEditable = FEditable && !pnlImage->isHidden();
        for (QAction* action : {actImageChange, actImagePreview, actImageClear, actImageDBUpdate})
            action->setEnabled(imageEditable);
        // The database update action is only disabled, not hidden, when the picture cannot be
        // edited.
        for (QAction* action : {actImageChange, actImagePreview, actImageClear})
            action->setVisible(imageEditable);

        // Opened and chosen types start out equal, so just opening the dialog counts as no type
        // change.
        FTypeAtOpen = FTypeChosen = objectType;
        FOccTypeAtOpen = FOccTypeChosen = pControl->cObjOccType;
        FNameAtOpen = pControl->cName;
        FTypeListFill(pControl, FEditable && FDefinitionEditable);
        cboSubtype->setEnabled(FEditable && FDefinitionEditable);
        cboStatus->setEnabled(FEditable && FDefinitionEditable);

        // Pages and fields are first set by object type; the rights below are applied afterwards
        // and overrule some of those enabled states.
        FTabsShow(objectType);
        FFieldsShow(objectType);
        FFreeFieldsPrepare(objectType);
        FRecordShow();

        pnlEdition_Main->setEnabled(FEditable);
        // The first tab stays selectable even when read-only; its content is locked through
        // pnlEdition_Main and tasMain instead.
        editObjTabEnable(pagEdition, tasMain, true);
        if (FEditable) {
            // These values belong to the definition shared by other occurrences, so an editable
            // occurrence alone does not open them.
            for (QWidget* field : std::initializer_list<QWidget*>{edtName, edtIdentifier, edtDescription,
                                                                   edtPersonResponsible})
                field->setEnabled(FDefinitionEditable);
            actImageChange->setEnabled(FDefinitionEditable);
            actImageClear->setEnabled(FDefinitionEditable);
            ckbDisplayName->setEnabled(true);
            pnlNamePosition->setEnabled(true);
            actChangeColorObject->setEnabled(true);
            actDefaultColor->setEnabled(true);
            // Type 80 is the free text, whose box is fitted to its text, so its size is not typed
            // in.
            edtWidth->setEnabled(objectType != 80);
            edtHeight->setEnabled(edtWidth->isEnabled());
            edtLaneHead->setEnabled(edtWidth->isEnabled());
            editObjTabEnable(pagEdition, tasIndicators, FDefinitionEditable);
        } else {
            editObjTabEnable(pagEdition, tasIndicators, false);
        }
        // The look belongs to the occurrence, so this page needs only FEditable, while the pages
        // below also need rights on the definition.
        editObjTabEnable(pagEdition, tasFormat, FEditable);
        for (QWidget* page : {tasTimes, tasCosts, tasLinks, tasFreeText, tasFreeValue})
            editObjTabEnable(pagEdition, page, FEditable && FDefinitionEditable);
        // A page that cannot be used is also closed to the keyboard.
        for (QWidget* page : {tasFormat, tasIndicators, tasTimes, tasCosts, tasLinks, tasFreeText, tasFreeValue})
            page->setEnabled(pagEdition->isTabEnabled(pagEdition->indexOf(page)));
        tasMain->setEnabled(FEditable);
        edtLaneHead->setVisible(FEditable && FIsPoolOrLane);
        if (FIsPoolOrLane) {
            // FIsPoolOrLane already holds here, so anything not horizontal is treated as vertical.
            const bool horizontal = kClassMethodology::cIsHorzPoolLane(pControl->cObjOccType);
            imgHorzLaneHead->setVisible(horizontal);
            imgVertLaneHead->setVisible(!horizontal);
        } else {
            imgHorzLaneHead->setVisible(false);
            imgVertLaneHead->setVisible(false);
        }
        // The head colour controls follow the lane head field, so they appear only for an editable
        // pool or lane.
        shpColorHead->setVisible(!edtLaneHead->isHidden());
        actChangeColorHead->setVisible(!edtLaneHead->isHidden());
        btnChangeColorHead->setVisible(!edtLaneHead->isHidden());
        // The save writes the name display only when this box is shown and enabled, so both states
        // also decide what reaches the row.
        ckbDisplayName->setVisible(pControl->cCanHaveImageBack());
        ckbDisplayName->setChecked(pControl->cDisplayName);
        ckbDisplayName->setEnabled(FEditable);
        return true;
    });
}

void TfrmEditObject::FFontListFill()
{
    // cPrepare runs at every opening, so without clearing the names would pile up. Starting empty
    // also keeps each combo index equal to its index in families.
    cboFontName->clear();
    const QStringList families = QFontDatabase::families();
    cboFontName->addItems(families);
    // Each name is shown in its own typeface.
    for (int i = 0; i < families.size(); ++i)
        cboFontName->setItemData(i, QFont(families.at(i)), Qt::FontRole);
}

void TfrmEditObject::FBorderLineCaptions()
{
    // The order is fixed, because the save takes the list index as the line style code: "Guión
    // Punto" at index 3 is stored as BorderLine 3, and index 0 is solid.
    static const char* const captions[] = {"Sólida", "Guión", "Punto", "Guión Punto", "Guión Punto Punto",
                                           "Invisible"};
    for (int i = 0; i < 6 && i < cboBorderLine->count(); ++i)
        cboBorderLine->setItemText(i, QString::fromUtf8(captions[i]));
}

void TfrmEditObject::FTabsShow(int pObjectType)
{
    for (QWidget* page : {tasMain, tasFormat, tasFreeText, tasFreeValue})
        editObjTabShow(pagEdition, page, true);
    // These defaults leave the four pages hidden when there are no main services to ask.
    bool execution = false, times = false, costs = false, links = false;
    if (kClassMainServices* services = kfgMainServices())
        services->Methodology.cObjDataTabFlags(pObjectType, execution, times, costs, links);
    editObjTabShow(pagEdition, tasIndicators, execution);
    editObjTabShow(pagEdition, tasTimes, times);
    editObjTabShow(pagEdition, tasCosts, costs);
    editObjTabShow(pagEdition, tasLinks, links);
}

void TfrmEditObject::FFieldsShow(int pObjectType)
{
    // The three groups do not overlap. Type 232 is in 231 to 233 and counts as process; type 12 is
    // a goal and gets release and keyword, but no title or execution fields. A type in no group,
    // such as 80, shows none of them.
    const bool process = editObjIn(pObjectType, {{5, 5}, {7, 7}, {10, 10}, {231, 233}});
    const bool activity = editObjIn(pObjectType, {{11, 11}, {16, 17}, {130, 135}, {190, 197}, {234, 236}});
    const bool goal = editObjIn(pObjectType, {{12, 12}, {40, 41}, {50, 55}, {60, 63}, {70, 72}, {110, 111}});
    edtPersonResponsible->setVisible(process);
    edtLNCTitle->setVisible(process || activity);
    edtRelease->setVisible(process || activity || goal);
    edtKeyword->setVisible(process || activity || goal);
    edtExternSystem->setVisible(false);
    // Each label copies the state of its field, so the fields must be set first; the bottom panel
    // then shows if at least one label does.
    lblResponsible->setVisible(!edtPersonResponsible->isHidden());
    lblSystemName->setVisible(!edtExternSystem->isHidden());
    lblSystemTitle->setVisible(!edtLNCTitle->isHidden());
    lblSystemRelease->setVisible(!edtRelease->isHidden());
    lblKeywords->setVisible(!edtKeyword->isHidden());
    pnlAux_Links_Bottom->setVisible(!lblResponsible->isHidden() || !lblSystemName->isHidden() ||
                                    !lblSystemTitle->isHidden() || !lblSystemRelease->isHidden() ||
                                    !lblKeywords->isHidden());
    const bool execute = process || activity;
    for (QWidget* control : std::initializer_list<QWidget*>{lblFrequency, edtFrequencyMonthly, lblVolume,
                                                             edtVolumeValue, pnlAux_IndExecution})
        control->setVisible(execute);
    edtWidth->setEnabled(pObjectType != 80);
    edtHeight->setEnabled(pObjectType != 80);
    actDefaultSize->setEnabled(pObjectType != 80);
    for (QWidget* control : std::initializer_list<QWidget*>{pnlEdition_Format, cboBorderLine, cboBorderWidth,
                                                             ckbBorderShadow, ckbBorderFuzzy})
        control->setEnabled(pObjectType != 142);
    actDefaultBorder->setEnabled(pObjectType != 142);
}

void TfrmEditObject::FormActivate()
{
    kfgGuarded("TfrmEditObject::FormActivate", [&] {
        editObjHourglass busy;
        // Without a control from cPrepare there is nothing to show.
        if (!FObjControl)
            return;
        comTObj* control = FObjControl;
        if (kfgIsObjEventOrGateway(control->cObjectType())) {
            pnlNamePosition->setVisible(true);
            // The codes match those objSaveOccNamePosition saves: 0 left, 1 right, 2 top, 3
            // bottom. Any other value also checks bottom.
            switch (RecNamePosition) {
            case 2:
                rdbTop->setChecked(true);
                break;
            case 1:
                rdbRight->setChecked(true);
                break;
            case 0:
                rdbLeft->setChecked(true);
                break;
            default:
                rdbBottom->setChecked(true);
                break;
            }
        } else {
            // A hidden panel makes objSaveOccNamePosition return -1, so no name position is
            // written for other types.
            pnlNamePosition->setVisible(false);
        }
        pagEdition->setCurrentIndex(0);
        pagFreeText->setCurrentIndex(0);
        pagFreeValue->setCurrentIndex(0);
        if (FEditable && kfgFocusEnd(edtName))
            edtName->selectAll();

        auto* window = dynamic_cast<TfrmModel*>(control->Parent());
        edtDatabaseGuid->setText(window ? window->DatabaseID : QString());
        edtGroupGuid->setText(window ? window->GroupID : QString());
        edtModelGuid->setText(window ? window->ModelID : QString());
        edtObjDefGuid->setText(control->cObjectID);
        edtObjOccGuid->setText(control->cObjectOccID);
        const auto model = [this](const QString& pId, QLineEdit* pGuid, QLineEdit* pType) {
            // A null id empties both fields and skips the model type lookup.
            if (kfgIsNullID(pId)) {
                pGuid->clear();
                pType->clear();
                return;
            }
            pGuid->setText(pId);
            pType->setText(QString::number(kfgGetModelType(FQuery, pId)));
        };
        model(control->cChildModelID, edtModChildGuid, edtModChildType);
        model(control->cAllocModelID, edtModAllocGuid, edtModAllocType);
        // Screen positions are scaled back to 100 percent: a Left of 300 at zoom 150 shows as 200.
        // A missing window or a zoom not above 0 counts as 100, which also avoids dividing by
        // zero.
        const double zoom = window && window->Zoom > 0 ? window->Zoom : 100.0;
        edtObjOccLeft->setText(QString::number(control->Left * 100.0 / zoom));
        edtObjOccTop->setText(QString::number(control->Top * 100.0 / zoom));
        edtModelType->setText(QString::number(window ? window->ModelType : 0));
        edtObjDefType->setText(QString::number(control->cObjectType()));
        edtObjOccType->setText(QString::number(control->cObjOccType));
        FImagePanelLayout();
        if (QWidget* page = pagEdition->currentWidget())
            page->update();
    });
}

void TfrmEditObject::FImagePanelLayout()
{
    if (pnlImage->isHidden()) {
        for (QWidget* control : std::initializer_list<QWidget*>{txtImgWidth, txtImgHeight, btnChangeImage,
                                                                 btnClearImage})
            control->hide();
        return;
    }
    if (!FBlobPicture.isNull()) {
        txtImgWidth->setText(QString::number(FBlobPicture.width()));
        txtImgHeight->setText(QString::number(FBlobPicture.height()));
        txtImgWidth->show();
        txtImgHeight->show();
        actImageClear->setEnabled(FEditable);
        // Empty or non-numeric text gives 0, so the check below falls back to 140 by 100 and the
        // division never meets a zero width.
        int width = edtWidth->text().toInt();
        int height = edtHeight->text().toInt();
        if (width < 1 || height < 1) {
            width = 140;
            height = 100;
        }
        // The panel takes the proportions of the object, not of the picture. Multiplying first
        // matters in integer arithmetic: 100 * 140 / 200 gives 70, while 100 / 200 would already
        // be 0.
        pnlImage->setFixedHeight(height * pnlImage->width() / width);
    } else {
        txtImgWidth->hide();
        txtImgHeight->hide();
        // With no picture the panel returns to its default size, undoing a height fixed for an
        // earlier one.
        pnlImage->setFixedSize(140, 100);
        actImageClear->setEnabled(false);
    }
    btnChangeImage->show();
    // The button follows the action's state, so it disappears when there is no picture to clear.
    btnClearImage->setVisible(actImageClear->isEnabled());
}
