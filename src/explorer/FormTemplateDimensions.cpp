/*
 * Builds and runs the dialog that composes a project template from five process model types and
 * eleven dimensions. Two constant tables drive the constructor, the texts and the availability
 * check, and a table position stands for the same position in the arrays of box pointers. On
 * activation, boxes the methodology cannot serve are disabled and cleared; after that, clicks keep
 * the quantity options and Save in step with the ticks. Save reads the controls, lets an engine
 * fill the template and passes the result to FHandOver.
 */
#include "explorer/FormTemplateDimensions.h"

#include "methodology/kClassMethodology.h"
#include "templates/kClassProjTemplate.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {

struct DimensionsModelBox
{
    const char* Name;
    const char16_t* Caption;
    const char16_t* Hint;
    // The key FCheckAvailability asks the methodology about; it plays no part in the layout.
    int ModelType;
    // The state at construction only. Later activations keep the user's ticks, apart from those on
    // unavailable boxes.
    bool Ticked;
};

// The row order must match the pointer list in the constructor and FModelBoxes, because the three
// are joined by index alone. Row 2 is EPC with type 233, so position 2 elsewhere has to be
// ckbModEPC; a swapped row would put one type's caption and availability on another type's box.
const DimensionsModelBox kDimensionsModelBoxes[5] = {
    {"ckbModVAC", u"VAC (Value-Added Chain)", u"Visión macro de procesos / Cadena de valor agregado", 10, true},
    {"ckbModBPMN", u"BPMN (Business Process Modeling Notation)", u"Visión detallada de procesos con notación BPMN", 150,
     false},
    {"ckbModEPC", u"EPC (Event-driven Process Chain)", u"Visión detallada de procesos con notación EPC", 233, false},
    {"ckbModEEPC", u"eEPC (Extended EPC)", u"Visión detallada de procesos con notación EEPC", 20, false},
    {"ckbModFT", u"FT (Function Tree)", u"Visión funcional de procesos (árbol)", 30, false},
};

struct DimensionsDimensionBox
{
    const char* Name;
    const char16_t* Caption;
    int DimensionType;
    bool Ticked;
};

// Joined by index with the constructor's list and FDimensionBoxes. The captions count up from 02
// but the dimension types do not follow them: row 3 is caption 05 with type 90, so a type cannot
// be worked out from its position.
const DimensionsDimensionBox kDimensionsDimensionBoxes[11] = {
    {"ckbDim_ORGZ", u"02: Organización y Personas", 20, true},
    {"ckbDim_SYST", u"03: Sistemas", 30, true},
    {"ckbDim_DATA", u"04: Información", 40, true},
    {"ckbDim_INFR", u"05: Infraestructura", 90, false},
    {"ckbDim_SUST", u"06: Sostenibilidad", 62, false},
    {"ckbDim_COMP", u"07: Competencias", 21, false},
    {"ckbDim_PROD", u"08: Productos y Servicios", 50, false},
    {"ckbDim_STRG", u"09: Estrategia", 80, false},
    {"ckbDim_CTRL", u"10: Control operativo", 61, false},
    {"ckbDim_RISK", u"11: Riesgos y Auditoría", 60, false},
    {"ckbDim_INOV", u"12: Innovación y Mejoria", 70, false},
};

}  // namespace

TfrmTemplateDimensions::TfrmTemplateDimensions(QWidget* pParent)
    : TfrmTemplateBase(pParent, "frmTemplateDimensions", 140)
{
    // Addresses of the member pointers, so that the loop can fill the named fields while it walks
    // the table.
    QCheckBox** models[5] = {&ckbModVAC, &ckbModBPMN, &ckbModEPC, &ckbModEEPC, &ckbModFT};
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(pnlPanel_11);
        box->setObjectName(QLatin1String(kDimensionsModelBoxes[i].Name));
        box->setChecked(kDimensionsModelBoxes[i].Ticked);
        FLayout11->addWidget(box);
        // clicked is emitted for the user's clicks but not for setChecked, so the ticks
        // FCheckAvailability clears do not run the handler. One handler serves all five boxes, as
        // it reads the state of the whole row.
        connect(box, &QCheckBox::clicked, this, [this] { ckbModBPMNClick(); });
        *models[i] = box;
    }
    FLayout11->addStretch();
    QCheckBox** dimensions[11] = {&ckbDim_ORGZ, &ckbDim_SYST, &ckbDim_DATA, &ckbDim_INFR, &ckbDim_SUST, &ckbDim_COMP,
                                  &ckbDim_PROD, &ckbDim_STRG, &ckbDim_CTRL, &ckbDim_RISK, &ckbDim_INOV};
    for (int i = 0; i < 11; ++i) {
        auto* box = new QCheckBox(pnlPanel_21);
        box->setObjectName(QLatin1String(kDimensionsDimensionBoxes[i].Name));
        box->setChecked(kDimensionsDimensionBoxes[i].Ticked);
        FLayout21->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this] { ckbDim_ORGZClick(); });
        *dimensions[i] = box;
    }
    FLayout21->addStretch();
    FLayout31->addWidget(edtProjectName);
    FLayout31->addStretch();
    // Has to come after both loops, since it reaches the boxes through the member pointers they
    // fill.
    FSetTexts();
}

void TfrmTemplateDimensions::FSetTexts()
{
    FSetCommonTexts(QStringLiteral("_Template Dimensiones"));
    txtPanel_31->setText(QStringLiteral("Definir nombre del proyecto a crear"));
    const std::array<QCheckBox*, 5> models = FModelBoxes();
    for (int i = 0; i < 5; ++i) {
        models[i]->setText(QString::fromUtf16(kDimensionsModelBoxes[i].Caption));
        models[i]->setToolTip(QString::fromUtf16(kDimensionsModelBoxes[i].Hint));
    }
    const std::array<QCheckBox*, 11> dimensions = FDimensionBoxes();
    for (int i = 0; i < 11; ++i)
        dimensions[i]->setText(QString::fromUtf16(kDimensionsDimensionBoxes[i].Caption));
}

// The fields are read at each call, so the result holds null pointers until the constructor's
// loops are done.
std::array<QCheckBox*, 5> TfrmTemplateDimensions::FModelBoxes() const
{
    return {ckbModVAC, ckbModBPMN, ckbModEPC, ckbModEEPC, ckbModFT};
}

std::array<QCheckBox*, 11> TfrmTemplateDimensions::FDimensionBoxes() const
{
    return {ckbDim_ORGZ, ckbDim_SYST, ckbDim_DATA, ckbDim_INFR, ckbDim_SUST, ckbDim_COMP,
            ckbDim_PROD, ckbDim_STRG, ckbDim_CTRL, ckbDim_RISK, ckbDim_INOV};
}

bool TfrmTemplateDimensions::FAnyDimensionChecked() const
{
    for (QCheckBox* box : FDimensionBoxes())
        if (box->isChecked())
            return true;
    return false;
}

bool TfrmTemplateDimensions::FAnyModelChecked() const
{
    for (QCheckBox* box : FModelBoxes())
        if (box->isChecked())
            return true;
    return false;
}

// Ticks are only taken away here, never given back. If type 10 is missing at one activation, the
// VAC box loses its tick, and it comes back enabled but unticked once the type exists.
void TfrmTemplateDimensions::FCheckAvailability()
{
    const std::array<QCheckBox*, 5> models = FModelBoxes();
    for (int i = 0; i < 5; ++i) {
        // Without a methodology this is false for every row, which disables and clears all five
        // boxes.
        const bool exists = Methodology && Methodology->cModDataExists(kDimensionsModelBoxes[i].ModelType);
        models[i]->setEnabled(exists);
        if (!exists)
            models[i]->setChecked(false);
    }
    const std::array<QCheckBox*, 11> dimensions = FDimensionBoxes();
    for (int i = 0; i < 11; ++i) {
        const bool inUse = FDimensionInUse(kDimensionsDimensionBoxes[i].DimensionType);
        dimensions[i]->setEnabled(inUse);
        if (!inUse)
            dimensions[i]->setChecked(false);
    }
}

void TfrmTemplateDimensions::FormActivate()
{
    // Goes first because it may clear ticks, and Save must be judged by what is left.
    FCheckAvailability();
    const bool anyModel = FAnyModelChecked();
    actSave->setEnabled(anyModel || FAnyDimensionChecked());
}

// The process options depend on the model boxes alone, while Save needs a tick in either row. With
// no model but one dimension ticked, the process options go off and Save stays on.
void TfrmTemplateDimensions::ckbModBPMNClick()
{
    const bool anyModel = FAnyModelChecked();
    FEnableProcessOptions(anyModel);
    actSave->setEnabled(anyModel || FAnyDimensionChecked());
}

// The mirror of ckbModBPMNClick: the other options follow the dimension row, and the process
// options are left alone.
void TfrmTemplateDimensions::ckbDim_ORGZClick()
{
    const bool anyModel = FAnyModelChecked();
    const bool anyDimension = FAnyDimensionChecked();
    FEnableOtherOptions(anyDimension);
    actSave->setEnabled(anyModel || anyDimension);
}

// Only an exception keeps the dialog open. A step that returns false skips the hand over and still
// reaches accept.
void TfrmTemplateDimensions::actSaveExecute()
{
    const QString projectName = FProjectName(edtProjectName->text());
    const int processQuantity = FProcessQuantity();
    const int otherQuantity = FOtherQuantity();
    try {
        const auto engine = std::make_unique<kClassProjTemplate>();
        const auto ticked = [](QCheckBox* pBox) { return pBox->isChecked(); };
        // The steps run from left to right and stop at the first false, so the template is built
        // only after the query and the options were taken. The sixteen flags are plain bools in
        // the order of FModelBoxes followed by FDimensionBoxes; the compiler would not notice two
        // that changed places.
        if (engine->cSetQuery(TemplateQuery)
            && engine->cSetDimensionOptions(ticked(ckbModVAC), ticked(ckbModBPMN), ticked(ckbModEPC), ticked(ckbModEEPC),
                                            ticked(ckbModFT), ticked(ckbDim_ORGZ), ticked(ckbDim_SYST),
                                            ticked(ckbDim_DATA), ticked(ckbDim_INFR), ticked(ckbDim_SUST),
                                            ticked(ckbDim_COMP), ticked(ckbDim_PROD), ticked(ckbDim_STRG),
                                            ticked(ckbDim_CTRL), ticked(ckbDim_RISK), ticked(ckbDim_INOV))
            && engine->cBuildTemplateDimensions(projectName, processQuantity, ckbProcessCreateIdentifier->isChecked(),
                                                ckbProcessCreateSublevel->isChecked(), otherQuantity,
                                                ckbOtherCreateIdentifier->isChecked(),
                                                ckbOtherCreateSublevel->isChecked()))
            FHandOver(*engine);
    } catch (const std::exception& error) {
        // Covers errors from the hand over too, as it is called inside the try block. Returning
        // before accept leaves the choices on screen for another attempt.
        kfgMessageError(kfgCommandStopBox(error));
        return;
    }
    accept();
}
