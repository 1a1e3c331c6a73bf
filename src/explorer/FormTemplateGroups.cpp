/*
 * Builds and runs the dialog that composes a project template from a number of equal groups, one
 * process model type and up to three dimensions. The model type is a radio choice, so one type
 * stays chosen throughout, and activation moves that choice when the methodology lacks the type.
 * The constructor creates the controls before it sets their texts. Save turns the list position
 * into a group count, normalises the base name, lets an engine build the template and passes it to
 * FHandOver.
 */
#include "explorer/FormTemplateGroups.h"

#include "methodology/kClassMethodology.h"
#include "templates/kClassProjTemplate.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace {

// The longest group base name the edit takes.
constexpr int kGroupsBaseNameLength = 16;

// Matched by index with FDimensionBoxes: 20 belongs to ckbDim_ORGZ, 30 to ckbDim_SYST and 40 to
// ckbDim_DATA.
const int kGroupsDimensionTypes[3] = {20, 30, 40};

}  // namespace

TfrmTemplateGroups::TfrmTemplateGroups(QWidget* pParent) : TfrmTemplateBase(pParent, "frmTemplateGroups", 141)
{
    // The buttons share one parent, and Qt makes radio buttons with the same parent exclusive, so
    // checking one unchecks the others without a button group. A button given another parent would
    // drop out of that choice.
    const auto radio = [this](const char* pName) {
        auto* button = new QRadioButton(pnlPanel_11);
        button->setObjectName(QLatin1String(pName));
        FLayout11->addWidget(button);
        return button;
    };
    rdbModEPC = radio("rdbModEPC");
    rdbModBPMN = radio("rdbModBPMN");
    rdbModVAC = radio("rdbModVAC");
    // Gives the exclusive set its first choice. From then on a click can only move it, which is
    // why the radio buttons need no click handler for Save.
    rdbModVAC->setChecked(true);
    FLayout11->addStretch();
    const auto dimension = [this](const char* pName) {
        auto* box = new QCheckBox(pnlPanel_21);
        box->setObjectName(QLatin1String(pName));
        box->setChecked(true);
        FLayout21->addWidget(box);
        // Connected after the initial tick and to clicked, which setChecked does not emit; the
        // handler therefore runs for the user's clicks alone.
        connect(box, &QCheckBox::clicked, this, [this] { ckbDim_ORGZClick(); });
        return box;
    };
    ckbDim_ORGZ = dimension("ckbDim_ORGZ");
    ckbDim_SYST = dimension("ckbDim_SYST");
    ckbDim_DATA = dimension("ckbDim_DATA");
    FLayout21->addStretch();

    auto* entries = new QFormLayout;
    const auto label = [this](const char* pName) {
        auto* text = new QLabel(pnlPanel_31);
        text->setObjectName(QLatin1String(pName));
        text->setTextFormat(Qt::PlainText);
        return text;
    };
    lblProjectName = label("lblProjectName");
    lblGroupQuant = label("lblGroupQuant");
    lblGroupName = label("lblGroupName");
    cboGroupQuant = new QComboBox(pnlPanel_31);
    cboGroupQuant->setObjectName(QStringLiteral("cboGroupQuant"));
    // Entry n sits at index n - 1, and actSaveExecute counts on this. The width of 2 pads single
    // digits with a space, so 4 reads " 4" and lines up with 10.
    for (int n = 1; n <= TEMPLATE_MAX_GROUPS; ++n)
        cboGroupQuant->addItem(QStringLiteral("%1").arg(n, 2));
    // Index 3 is the entry for four groups.
    cboGroupQuant->setCurrentIndex(3);
    edtGroupName = new QLineEdit(pnlPanel_31);
    edtGroupName->setObjectName(QStringLiteral("edtGroupName"));
    edtGroupName->setMaxLength(kGroupsBaseNameLength);
    edtGroupName->setText(QStringLiteral("Group"));
    entries->addRow(lblProjectName, edtProjectName);
    entries->addRow(lblGroupQuant, cboGroupQuant);
    entries->addRow(lblGroupName, edtGroupName);
    // The form layout was made without a parent; adding it here gives it one and places its rows
    // in the panel.
    FLayout31->addLayout(entries);
    FLayout31->addStretch();
    FSetTexts();
}

void TfrmTemplateGroups::FSetTexts()
{
    FSetCommonTexts(QStringLiteral("_Plantilla Grupos"));
    txtPanel_31->setText(QStringLiteral("Definir estructura del proyecto"));
    rdbModEPC->setText(QStringLiteral("EPC (Event-driven Process Chain)"));
    rdbModEPC->setToolTip(QStringLiteral("Visión detallada de procesos con notación EPC"));
    rdbModBPMN->setText(QStringLiteral("BPMN (Business Process Modeling Notation)"));
    rdbModBPMN->setToolTip(QStringLiteral("Visión detallada de procesos con notación BPMN"));
    rdbModVAC->setText(QStringLiteral("VAC (Value-Added Chain)"));
    rdbModVAC->setToolTip(QStringLiteral("Visión macro de procesos / Cadena de valor agregado"));
    ckbDim_ORGZ->setText(QStringLiteral("02: Organización y Personas"));
    ckbDim_SYST->setText(QStringLiteral("03: Sistemas"));
    ckbDim_DATA->setText(QStringLiteral("04: Información"));
    lblProjectName->setText(QStringLiteral("Nombre del Proyecto"));
    lblGroupQuant->setText(QStringLiteral("Cantidad de Grupos"));
    lblGroupName->setText(QStringLiteral("Nombre de los Grupos"));
}

std::array<QCheckBox*, 3> TfrmTemplateGroups::FDimensionBoxes() const
{
    return {ckbDim_ORGZ, ckbDim_SYST, ckbDim_DATA};
}

bool TfrmTemplateGroups::FAnyDimensionChecked() const
{
    for (QCheckBox* box : FDimensionBoxes())
        if (box->isChecked())
            return true;
    return false;
}

// Works in two passes: first every control gets its enabled state from the methodology, then the
// radio choice is moved if it now rests on a disabled button. The order matters because the moves
// read the new enabled states, and because a button kept enabled as a last resort last time has to
// be judged afresh.
void TfrmTemplateGroups::FCheckAvailability()
{
    // False for every type when there is no methodology, so the chosen button then falls through
    // to the last branch below.
    const auto exists = [this](int pModelType) { return Methodology && Methodology->cModDataExists(pModelType); };
    rdbModVAC->setEnabled(exists(10));
    rdbModBPMN->setEnabled(exists(150));
    rdbModEPC->setEnabled(exists(233));
    const std::array<QCheckBox*, 3> dimensions = FDimensionBoxes();
    for (int i = 0; i < 3; ++i) {
        const bool inUse = FDimensionInUse(kGroupsDimensionTypes[i]);
        dimensions[i]->setEnabled(inUse);
        if (!inUse)
            dimensions[i]->setChecked(false);
    }
    // The choice moves off a disabled type to the first enabled alternative, else stays where it
    // is and is enabled again.
    const struct
    {
        // One row for each button that may hold the choice, with its alternatives in order of
        // preference. VAC comes first wherever it is an alternative.
        QRadioButton* chosen;
        QRadioButton* first;
        QRadioButton* second;
    } moves[] = {{rdbModVAC, rdbModBPMN, rdbModEPC}, {rdbModBPMN, rdbModVAC, rdbModEPC}, {rdbModEPC, rdbModVAC, rdbModBPMN}};
    // Example: VAC is chosen but only type 233 exists. The first row finds VAC disabled and
    // checked, passes over the disabled BPMN and checks EPC, which unchecks VAC. If no type
    // exists, VAC keeps the choice and is enabled again.
    for (const auto& move : moves) {
        if (move.chosen->isEnabled() || !move.chosen->isChecked())
            continue;
        if (move.first->isEnabled())
            move.first->setChecked(true);
        else if (move.second->isEnabled())
            move.second->setChecked(true);
        else
            move.chosen->setEnabled(true);
        // Only one button can hold the choice, so the remaining rows have nothing to move.
        break;
    }
}

void TfrmTemplateGroups::FormActivate()
{
    FCheckAvailability();
    // A chosen model type is enough for Save, so clearing all three dimensions does not turn it
    // off.
    actSave->setEnabled(rdbModVAC->isChecked() || rdbModBPMN->isChecked() || rdbModEPC->isChecked()
                        || FAnyDimensionChecked());
}

// Affects the options for the other objects; the process options stay as they are, because a model
// type remains chosen.
void TfrmTemplateGroups::ckbDim_ORGZClick()
{
    const bool anyDimension = FAnyDimensionChecked();
    FEnableOtherOptions(anyDimension);
    actSave->setEnabled(rdbModVAC->isChecked() || rdbModBPMN->isChecked() || rdbModEPC->isChecked() || anyDimension);
}

// Example: "  sALES " gives "Sales", and "a" gives the empty text. The length is cut here as well
// as in the edit, so the limit also holds for text from elsewhere.
QString TfrmTemplateGroups::FGroupBaseName(const QString& pText) const
{
    const QString name = FTrimmedTo(pText, kGroupsBaseNameLength);
    // Counts UTF-16 code units, so a lone emoji has size 2 and passes. The test also guarantees
    // that front() below has a character to read.
    if (name.size() < 2)
        return QString();
    // The first character may take two code units (an emoji, a letter beyond the first plane).
    const int first = name.front().isHighSurrogate() ? 2 : 1;
    // The default locale decides the case mapping, so the result can differ between language
    // settings.
    const QLocale locale;
    return locale.toUpper(name.left(first)) + locale.toLower(name.mid(first));
}

void TfrmTemplateGroups::actSaveExecute()
{
    const QString projectName = FProjectName(edtProjectName->text());
    const QString baseName = FGroupBaseName(edtGroupName->text());
    // Index 3 gives 4 groups.
    const int groups = cboGroupQuant->currentIndex() + 1;
    const int processQuantity = FProcessQuantity();
    const int otherQuantity = FOtherQuantity();
    try {
        const auto engine = std::make_unique<kClassProjTemplate>();
        // Each step runs only if the one before returned true. The model flags go in the order
        // VAC, BPMN, EPC, the reverse of the order on screen, and the dimension flags follow. A
        // refusal skips the hand over but still closes the dialog through accept.
        if (engine->cSetQuery(TemplateQuery)
            && engine->cSetGroupOptions(rdbModVAC->isChecked(), rdbModBPMN->isChecked(), rdbModEPC->isChecked(),
                                        ckbDim_ORGZ->isChecked(), ckbDim_SYST->isChecked(), ckbDim_DATA->isChecked())
            && engine->cBuildTemplateGroups(projectName, groups, baseName, processQuantity,
                                            ckbProcessCreateIdentifier->isChecked(),
                                            ckbProcessCreateSublevel->isChecked(), otherQuantity,
                                            ckbOtherCreateIdentifier->isChecked(), ckbOtherCreateSublevel->isChecked()))
            FHandOver(*engine);
    } catch (const std::exception& error) {
        // An exception from the engine or the hand over is shown and the dialog stays open with
        // its entries.
        kfgMessageError(kfgCommandStopBox(error));
        return;
    }
    accept();
}
