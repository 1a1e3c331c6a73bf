#include "methodeditor/FormCockpitProcess.h"

#include "diagram/kfgSymbolServices.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoTransaction.h"
#include "util/kfgCursors.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QShowEvent>
#include <QStyle>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TfrmCockpitProcess* frmCockpitProcess = nullptr;

namespace {

// The model types of BPMN and of the two EPC notations, in the order they are consulted.
constexpr std::array<int, 3> kBpmnTypes = {150, 235, 236};
constexpr std::array<int, 3> kEpcTypes = {233, 20, 234};
constexpr int kProcessModelTypes[13] = {10, 231, 233, 20, 150, 21, 238, 30, 232, 234, 235, 236, 237};

struct CockpitModelRow
{
    const char* Name;
    const char* Caption;
    int Group;  // 0 macro-processes, 1 detailed processes, 2 allocation
    std::vector<int> ModelTypes;
};

const CockpitModelRow kModelRows[] = {
    {"ckbModelVAC", "Modelo VAC", 0, {10, 231, 232}},      {"ckbModelFT", "Modelo FT", 0, {30}},
    {"ckbModelBPMN", "Modelo BPMN", 1, {150, 235, 236}},   {"ckbModelEPC", "Modelo EPC", 1, {233}},
    {"ckbModelEEPC", "Modelo Extended EPC", 1, {20, 234}}, {"ckbModelSIPOC", "Modelo SIPOC", 2, {238}},
    {"ckbModelFAD", "Modelo FAD", 2, {21, 237}},
};

// An option of the BPMN or EPC model: its object types (the save also takes the extra ones),
// the occurrence type for a rule of one occurrence form (-1: the rule without one; 0: any rule),
// and whether the save hides the types on the toolbar or deletes their rules.
constexpr int kAnyOcc = 0;
constexpr int kPlainOcc = -1;
struct CockpitOptionRow
{
    const char* Name;
    const char* Caption;
    int Group;
    std::vector<int> ObjectTypes;
    std::vector<int> ExtraSaveTypes;
    int OccType;
    bool Hide;
};

// Groups: 0 lanes, 1 tasks, 2 events, 3 special objects, 4 gateways.
const CockpitOptionRow kBpmnRows[] = {
    {"ckbBpmnLaneHorz", "Horizontal", 0, {20}, {}, 146, false},
    {"ckbBpmnLaneVert", "Vertical", 0, {20}, {}, 148, false},
    {"ckbBpmnTaskNone", "Abstracta", 1, {190, 130}, {}, kAnyOcc, true},
    {"ckbBpmnTaskService", "Servicio", 1, {191}, {}, kAnyOcc, false},
    {"ckbBpmnTaskSend", "Envío", 1, {192}, {}, kAnyOcc, false},
    {"ckbBpmnTaskReceive", "Recibo", 1, {193}, {}, kAnyOcc, false},
    {"ckbBpmnTaskUser", "Usuario", 1, {194}, {}, kAnyOcc, false},
    {"ckbBpmnTaskManual", "Manual", 1, {195}, {}, kAnyOcc, false},
    {"ckbBpmnTaskRule", "Regla de negocio", 1, {196}, {}, kAnyOcc, false},
    {"ckbBpmnTaskScript", "Ejecución de script", 1, {197}, {}, kAnyOcc, false},
    {"ckbBpmnProcessStart", "Proceso inicial", 3, {10}, {}, 5, true},
    {"ckbBpmnProcessChevron", "Proceso", 3, {10}, {}, kPlainOcc, true},
    {"ckbBpmnGatewayGeneric", "Genérico", 4, {150}, {}, kAnyOcc, true},
    {"ckbBpmnData", "Datos", 3, {140}, {}, kAnyOcc, false},
    {"ckbBpmnMessage", "Mensaje", 3, {143}, {}, kAnyOcc, false},
    {"ckbBpmnRepository", "Repositoio de datos", 3, {144}, {}, kAnyOcc, false},
    {"ckbBpmnGroup", "Grupo", 3, {142}, {}, kAnyOcc, false},
    {"ckbBpmnGatewayAnd", "AND", 4, {151}, {}, kAnyOcc, false},
    {"ckbBpmnGatewayOr", "OR", 4, {152}, {}, kAnyOcc, false},
    {"ckbBpmnGatewayXor", "XOR", 4, {154}, {}, kAnyOcc, false},
    {"ckbBpmnGatewayEvent", "XOR Eventos", 4, {155}, {}, kAnyOcc, false},
    {"ckbBpmnGatewayComplex", "Complex", 4, {156}, {}, kAnyOcc, false},
    {"ckbBpmnEventNone", "Genérico", 2, {160, 170, 180}, {}, kAnyOcc, true},
    {"ckbBpmnEventMessage", "Mensaje", 2, {161, 171, 181}, {214}, kAnyOcc, false},
    {"ckbBpmnEventTimer", "Temporizador", 2, {162, 172, 182}, {}, kAnyOcc, false},
    {"ckbBpmnEventConditional", "Regla", 2, {166, 176, 186}, {}, kAnyOcc, false},
    {"ckbBpmnEventSignal", "Señal", 2, {205, 208, 211}, {215}, kAnyOcc, false},
    {"ckbBpmnEventMultiple", "Múltiple", 2, {168, 178, 179, 188}, {}, kAnyOcc, false},
    {"ckbBpmnEventParellel", "Paralelo", 2, {206, 209, 212}, {}, kAnyOcc, false},
    {"ckbBpmnEventScallation", "Escalación", 2, {207, 210, 213}, {}, kAnyOcc, false},
    {"ckbBpmnEventLink", "Vínculo", 2, {167, 177, 187}, {216}, kAnyOcc, false},
    {"ckbBpmnEventCancel", "Cancelación", 2, {164, 174, 184}, {}, kAnyOcc, false},
    {"ckbBpmnEventError", "Error", 2, {163, 173, 183}, {}, kAnyOcc, false},
    {"ckbBpmnEventCompensation", "Compensación", 2, {165, 175, 185}, {}, kAnyOcc, false},
    {"ckbBpmnEventTerminate", "Terminación", 2, {189}, {}, kAnyOcc, false},
};

// Groups: 0 lanes, 1 activities, 2 special objects.
const CockpitOptionRow kEpcRows[] = {
    {"ckbEpcLaneHorz", "Horizontal", 0, {20}, {}, 146, false},
    {"ckbEpcLaneVert", "Vertical", 0, {20}, {}, 148, false},
    {"ckbEpcActivityManual", "Manual", 1, {11}, {}, kAnyOcc, false},
    {"ckbEpcActivitySemi", "Semi automática", 1, {16}, {}, kAnyOcc, false},
    {"ckbEpcActivityAutomated", "Automática", 1, {17}, {}, kAnyOcc, false},
    {"ckbEpcProcessStart", "Proceso inicial", 2, {10}, {}, 5, true},
    {"ckbEpcProcessChevron", "Proceso", 2, {10}, {}, kPlainOcc, true},
    {"ckbEpcProcessExternal", "Proceso externo", 2, {7}, {}, kPlainOcc, true},
    {"ckbEpcDecision", "Decisión", 2, {15}, {}, kAnyOcc, false},
};

struct CockpitDimensionRow
{
    const char* Name;
    const char* Caption;
    int Dimension;
    const char* ForcedName;
    int KeyTypes[2];
    bool Basic;
};

const CockpitDimensionRow kDimensionRows[] = {
    {"ckbDimOrganization", "Organización y Personas", 20, "ckbOrganized_Organization", {20, 21}, true},
    {"ckbDimSystem", "Sistemas", 30, "ckbOrganized_System", {30, 31}, true},
    {"ckbDimData", "Información", 40, "ckbOrganized_Data", {59, 58}, true},
    {"ckbDimInfra", "Infraestructura", 90, "ckbOrganized_Infra", {121, 122}, false},
    {"ckbDimSustent", "Sostenibilidad", 62, "ckbOrganized_Sustent", {102, 104}, false},
    {"ckbDimKnowledge", "Competencias", 21, "ckbOrganized_Knowledge", {28, 29}, false},
    {"ckbDimProduct", "Productos y Servicios", 50, "ckbOrganized_Product", {40, 41}, false},
    {"ckbDimStrategy", "Estrategia", 80, "ckbOrganized_Strategy", {201, 203}, false},
    {"ckbDimControl", "Control Operacional", 61, "ckbOrganized_Control", {111, 12}, false},
    {"ckbDimRisk", "Riesgos y Auditoría", 60, "ckbOrganized_Risk", {61, 62}, false},
    {"ckbDimImprovement", "Innovación y Mejoria", 70, "ckbOrganized_Improvement", {71, 73}, false},
};

struct CockpitObjectRow
{
    const char* Name;
    const char* Caption;
    int ObjectType;
};

const CockpitObjectRow kOrganizationRows[] = {
    {"ckbOrgOrgUnit", "Unidad organizacional", 20}, {"ckbOrgPosition", "Puesto", 21},
    {"ckbOrgWorkgroup", "Grupo de trabajo", 220},   {"ckbOrgRole", "Papel", 23},
    {"ckbOrgPerson", "Persona", 22},                {"ckbOrgResponsibility", "Responsabilidad", 24},
    {"ckbOrgExtOrg", "Organización externa", 25},   {"ckbOrgExtPerson", "Persona externa", 26},
};
const CockpitObjectRow kSystemRows[] = {
    {"ckbSysSystem", "Sistema", 30},     {"ckbSysModule", "Módulo", 31}, {"ckbSysTransaction", "Transacción", 32},
    {"ckbSysScreen", "Pantalla", 33},    {"ckbSysField", "Campo", 35},   {"ckbSysInterface", "Interface", 34},
    {"ckbSysMessage", "Mensaje", 36},
};
const CockpitObjectRow kDataRows[] = {
    {"ckbInfoPolicy", "Política", 59},          {"ckbInfoRule", "Regla de negocio", 58},
    {"ckbInfoNormative", "Normativo", 50},      {"ckbInfoRepository", "Repositorio de datos", 144},
    {"ckbInfoConcept", "Concepto", 56},         {"ckbInfoDocument", "Documento", 52},
    {"ckbInfoReport", "Reporte", 57},           {"ckbInfoSpreadsheet", "Planilla", 54},
    {"ckbInfoFile", "Archivo", 51},             {"ckbInfoEmail", "Email", 53},
    {"ckbInfoMedia", "Medio de comunicación", 55},
};

struct CockpitRefused
{
};

// A repository operation of the save; a refusal of the database ends the whole save.
void cockpitRequire(bool pDone)
{
    if (!pDone)
        throw CockpitRefused();
}

QLabel* cockpitCaption(QWidget* pParent, const char* pName, const QString& pText, bool pTitle)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    label->setTextFormat(Qt::PlainText);
    label->setText(pText);
    QFont font = label->font();
    font.setBold(true);
    if (pTitle)
        font.setPointSizeF(font.pointSizeF() + 1);
    label->setFont(font);
    return label;
}

}  // namespace

TfrmCockpitProcess::TfrmCockpitProcess(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmCockpitProcess"));
    setModal(true);
    FBuildWindow();
    frmCockpitProcess = this;
    FormCreate();
}

TfrmCockpitProcess::~TfrmCockpitProcess()
{
    if (frmCockpitProcess == this)
        frmCockpitProcess = nullptr;
}

QFrame* TfrmCockpitProcess::FPanel(const char* pName, const QString& pTitle)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QLatin1String(pName));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);
    layout->setSpacing(2);
    layout->addWidget(cockpitCaption(panel, (QByteArray(pName) + "_Title").constData(), pTitle, true));
    return panel;
}

QCheckBox* TfrmCockpitProcess::FAddBox(QWidget* pParent, const char* pName, const QString& pCaption)
{
    auto* box = new QCheckBox(pCaption, pParent);
    box->setObjectName(QLatin1String(pName));
    connect(box, &QCheckBox::clicked, this, [this] { ckbModelVACClick(); });
    FBoxes.push_back(box);
    FBoxByName.insert(QLatin1String(pName), box);
    return box;
}

void TfrmCockpitProcess::FBuildWindow()
{
    resize(904, 635);
    actSave = new QAction(this);
    actSave->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+S"))});
    actClose = new QAction(this);
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    actHelp = new QAction(this);
    for (QAction* action : {actSave, actClose, actHelp}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });

    auto* outer = new QVBoxLayout(this);
    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 2, 4, 2);
    top->addStretch(1);
    const auto barButton = [this](const char* pName) {
        auto* button = new QToolButton(pnlTop);
        button->setObjectName(QLatin1String(pName));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    btnHelp = barButton("btnHelp");
    // Help and close have no caption of their own: their buttons show pictures and the hints.
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnSave = barButton("btnSave");
    btnSave->setText(QStringLiteral("Save changes"));
    // Not bound to actSave: the button always saves, whatever the boxes' changes.
    connect(btnSave, &QToolButton::clicked, this, [this] { actSaveExecute(); });
    btnClose = barButton("btnClose");
    btnClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(btnClose, &QToolButton::clicked, actClose, &QAction::trigger);
    top->addWidget(btnHelp);
    top->addWidget(btnSave);
    top->addWidget(btnClose);
    outer->addWidget(pnlTop);

    auto* grid = new QGridLayout();
    outer->addLayout(grid, 1);

    pnlProcess = FPanel("pnlProcess", QStringLiteral("DIMENSIÓN PROCESOS"));
    const char* const processGroups[3] = {"MACROPROCESOS", "PROCESOS DETALLADOS", "ASIGNACIÓN"};
    const char* const processLabels[3] = {"lblProcessMacro", "lblProcessDetailed", "lblProcessAllocation"};
    for (int group = 0; group < 3; ++group) {
        pnlProcess->layout()->addWidget(cockpitCaption(pnlProcess, processLabels[group], QString::fromUtf8(processGroups[group]), false));
        for (const CockpitModelRow& row : kModelRows)
            if (row.Group == group)
                pnlProcess->layout()->addWidget(FAddBox(pnlProcess, row.Name, QString::fromUtf8(row.Caption)));
    }
    static_cast<QVBoxLayout*>(pnlProcess->layout())->addStretch(1);

    const auto optionPanel = [this](const char* pName, const QString& pTitle, const CockpitOptionRow* pRows, size_t pCount,
                                    const std::vector<std::pair<const char*, const char*>>& pGroups, int pColumns) {
        QFrame* panel = FPanel(pName, pTitle);
        auto* body = new QGridLayout();
        int column = 0, row = 0;
        for (size_t group = 0; group < pGroups.size(); ++group) {
            auto* box = new QVBoxLayout();
            box->setSpacing(1);
            box->addWidget(cockpitCaption(panel, pGroups[group].first, QString::fromUtf8(pGroups[group].second), false));
            for (size_t i = 0; i < pCount; ++i)
                if (pRows[i].Group == int(group))
                    box->addWidget(FAddBox(panel, pRows[i].Name, QString::fromUtf8(pRows[i].Caption)));
            box->addStretch(1);
            body->addLayout(box, row, column);
            if (++column == pColumns) {
                column = 0;
                ++row;
            }
        }
        static_cast<QVBoxLayout*>(panel->layout())->addLayout(body);
        static_cast<QVBoxLayout*>(panel->layout())->addStretch(1);
        return panel;
    };
    pnlBPMN = optionPanel("pnlBPMN", QStringLiteral("MODELO BPMN - OPCIONES"), kBpmnRows, std::size(kBpmnRows),
                          {{"lblBpmnLanes", "LANES"}, {"lblBpmnTasks", "TAREAS"}, {"lblBpmnEvents", "EVENTOS"},
                           {"lblBpmnSpecial", "ESPECIALES"}, {"lblBpmnGateways", "GATEWAYS"}},
                          3);
    pnlEPC = optionPanel("pnlEPC", QStringLiteral("MODELO EPC - OPCIONES"), kEpcRows, std::size(kEpcRows),
                         {{"lblEpcLanes", "LANES"}, {"lblEpcActivities", "ACTIVIDADES"}, {"lblEpcSpecial", "ESPECIALES"}},
                         3);

    pnlDimensions = FPanel("pnlDimensions", QStringLiteral("DIMENSIONES ADICIONALES"));
    auto* dimensions = new QGridLayout();
    lblForceOrganizedFad = cockpitCaption(pnlDimensions, "lblForceOrganizedFad", QStringLiteral("FCO"), false);
    lblForceOrganizedFad->setToolTip(QStringLiteral("Forzar creación organizada"));
    dimensions->addWidget(cockpitCaption(pnlDimensions, "lblDimBasic", QStringLiteral("BÁSICO"), false), 0, 0);
    dimensions->addWidget(lblForceOrganizedFad, 0, 1);
    int line = 1;
    std::vector<QCheckBox*> forced;
    for (const CockpitDimensionRow& row : kDimensionRows) {
        if (!row.Basic && line == 4)
            dimensions->addWidget(cockpitCaption(pnlDimensions, "lblDimAdvanced", QStringLiteral("AVANZADO"), false), line++, 0);
        dimensions->addWidget(FAddBox(pnlDimensions, row.Name, QString::fromUtf8(row.Caption)), line, 0);
        auto* box = new QCheckBox(pnlDimensions);
        box->setObjectName(QLatin1String(row.ForcedName));
        box->setToolTip(QStringLiteral("Forzar creación organizada"));
        connect(box, &QCheckBox::clicked, this, [this] { ckbModelVACClick(); });
        FBoxByName.insert(QLatin1String(row.ForcedName), box);
        forced.push_back(box);
        dimensions->addWidget(box, line++, 1);
    }
    FBoxes.insert(FBoxes.end(), forced.begin(), forced.end());
    static_cast<QVBoxLayout*>(pnlDimensions->layout())->addLayout(dimensions);
    static_cast<QVBoxLayout*>(pnlDimensions->layout())->addStretch(1);

    const auto objectPanel = [this](const char* pName, const QString& pTitle, const char* pLabel,
                                    const CockpitObjectRow* pRows, size_t pCount) {
        QFrame* panel = FPanel(pName, pTitle);
        panel->layout()->addWidget(cockpitCaption(panel, pLabel, QStringLiteral("OBJETOS"), false));
        for (size_t i = 0; i < pCount; ++i)
            panel->layout()->addWidget(FAddBox(panel, pRows[i].Name, QString::fromUtf8(pRows[i].Caption)));
        static_cast<QVBoxLayout*>(panel->layout())->addStretch(1);
        return panel;
    };
    pnlOrganization = objectPanel("pnlOrganization", QStringLiteral("ORGANIZACIÓN Y PERSONAS"), "lblOrganizationObjects",
                                  kOrganizationRows, std::size(kOrganizationRows));
    pnlSystem = objectPanel("pnlSystem", QStringLiteral("SISTEMAS"), "lblSystemObjects", kSystemRows, std::size(kSystemRows));
    pnlData = objectPanel("pnlData", QStringLiteral("INFORMACIÓN"), "lblDataObjects", kDataRows, std::size(kDataRows));

    grid->addWidget(pnlProcess, 0, 0);
    grid->addWidget(pnlDimensions, 1, 0);
    grid->addWidget(pnlBPMN, 0, 1, 1, 2);
    grid->addWidget(pnlEPC, 1, 1);
    grid->addWidget(pnlOrganization, 1, 2);
    grid->addWidget(pnlSystem, 0, 3);
    grid->addWidget(pnlData, 1, 3);

    ckbModelBPMN = cBox(QStringLiteral("ckbModelBPMN"));
    ckbModelEPC = cBox(QStringLiteral("ckbModelEPC"));
    ckbModelEEPC = cBox(QStringLiteral("ckbModelEEPC"));
    ckbDimOrganization = cBox(QStringLiteral("ckbDimOrganization"));
    ckbDimSystem = cBox(QStringLiteral("ckbDimSystem"));
    ckbDimData = cBox(QStringLiteral("ckbDimData"));
}

QCheckBox* TfrmCockpitProcess::cBox(const QString& pName) const
{
    return FBoxByName.value(pName, nullptr);
}

void TfrmCockpitProcess::FormCreate()
{
    FSetTexts();
}

void TfrmCockpitProcess::FSetTexts()
{
    setWindowTitle(QStringLiteral(" C A M B I A R   M E T O D O L O G Í A   D E L   S I S T E M A"));
    actSave->setToolTip(QStringLiteral("Guardar cambios"));
    actClose->setToolTip(QStringLiteral("Cerrar"));
    actHelp->setToolTip(QStringLiteral("Ayuda"));
    btnClose->setToolTip(actClose->toolTip());
    btnHelp->setToolTip(actHelp->toolTip());
}

void TfrmCockpitProcess::FSetConnection(AdoConnection* pConnection, AdoQuery* pQuery)
{
    VimoDatabase.cSetConnection(pConnection, pQuery);
}

void TfrmCockpitProcess::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (!pEvent->spontaneous())
        FormShow();
}

void TfrmCockpitProcess::FormShow()
{
    FLoadFromRepository();
    FTakeSnapshot();
    actSave->setEnabled(false);
    FMethodologyChanged = false;
    LastFailure.clear();
}

template <typename Row, size_t N, typename Test>
void TfrmCockpitProcess::FLoadRows(QFrame* pPanel, bool pPanelEnabled, const Row (&pRows)[N], Test pTest)
{
    pPanel->setEnabled(pPanelEnabled);
    for (const Row& row : pRows) {
        QCheckBox* box = cBox(QLatin1String(row.Name));
        box->setChecked(pPanelEnabled && pTest(row));
        box->setEnabled(box->isChecked());
    }
}

bool TfrmCockpitProcess::FAnyOnToolbar(const std::vector<int>& pObjectTypes, const std::array<int, 3>& pModelTypes)
{
    for (int objectType : pObjectTypes)
        for (int modelType : pModelTypes)
            if (VimoDatabase.cModObjOnToolbar(objectType, modelType))
                return true;
    return false;
}

bool TfrmCockpitProcess::FDimensionCreatableInProcess(int pDimensionType)
{
    for (const CockpitDimensionRow& row : kDimensionRows) {
        if (row.Dimension != pDimensionType)
            continue;
        for (int objectType : row.KeyTypes)
            for (int modelType : {10, 231, 20, 238, 21})
                if (VimoDatabase.cModObjGetCanCreateDef(modelType, objectType))
                    return true;
        return false;
    }
    return false;
}

void TfrmCockpitProcess::FLoadFromRepository()
{
    kWaitCursor wait;
    pnlProcess->setEnabled(true);
    for (const CockpitModelRow& row : kModelRows) {
        bool used = false;
        for (int modelType : row.ModelTypes)
            used = used || VimoDatabase.cModTypeInUse(modelType);
        cBox(QLatin1String(row.Name))->setChecked(used);
    }
    for (const CockpitDimensionRow& row : kDimensionRows)
        cBox(QLatin1String(row.ForcedName))->setChecked(!FDimensionCreatableInProcess(row.Dimension));
    for (const CockpitModelRow& row : kModelRows) {
        QCheckBox* box = cBox(QLatin1String(row.Name));
        box->setEnabled(box->isChecked());
    }
    const auto optionTest = [this](const std::array<int, 3>& pModelTypes) {
        return [this, pModelTypes](const CockpitOptionRow& pRow) {
            if (pRow.OccType == kAnyOcc)
                return FAnyOnToolbar(pRow.ObjectTypes, pModelTypes);
            for (int objectType : pRow.ObjectTypes)
                for (int modelType : pModelTypes)
                    if (VimoDatabase.cModObjOnToolbarWithOcc(objectType, pRow.OccType, modelType))
                        return true;
            return false;
        };
    };
    FLoadRows(pnlBPMN, ckbModelBPMN->isEnabled(), kBpmnRows, optionTest(kBpmnTypes));
    FLoadRows(pnlEPC, ckbModelEPC->isEnabled() || ckbModelEEPC->isEnabled(), kEpcRows, optionTest(kEpcTypes));
    for (const CockpitDimensionRow& row : kDimensionRows) {
        QCheckBox* box = cBox(QLatin1String(row.Name));
        box->setChecked(VimoDatabase.cDimensionTypeInUse(row.Dimension));
        box->setEnabled(box->isChecked());
    }
    const auto objectTest = [this](const CockpitObjectRow& pRow) { return VimoDatabase.cObjectTypeInUse(pRow.ObjectType); };
    FLoadRows(pnlOrganization, ckbDimOrganization->isEnabled(), kOrganizationRows, objectTest);
    FLoadRows(pnlSystem, ckbDimSystem->isEnabled(), kSystemRows, objectTest);
    FLoadRows(pnlData, ckbDimData->isEnabled(), kDataRows, objectTest);
}

void TfrmCockpitProcess::FTakeSnapshot()
{
    for (size_t i = 0; i < FBoxes.size() && i < FSnapshot.size(); ++i)
        FSnapshot[i] = FBoxes[i]->isChecked();
}

bool TfrmCockpitProcess::FHasChanges() const
{
    for (size_t i = 0; i < FBoxes.size() && i < FSnapshot.size(); ++i)
        if (FBoxes[i]->isChecked() != FSnapshot[i])
            return true;
    return false;
}

void TfrmCockpitProcess::ckbModelVACClick()
{
    actSave->setEnabled(FHasChanges());
}

bool TfrmCockpitProcess::FApplyForcedCreation()
{
    // The eleven boxes are read once; a box ticked forbids new definitions of its dimension.
    QHash<int, bool> allowed;
    for (const CockpitDimensionRow& row : kDimensionRows)
        allowed.insert(row.Dimension, !cBox(QLatin1String(row.ForcedName))->isChecked());
    kClassVimoDatabase& db = VimoDatabase;
    const auto dimension = [&db](int pModelType, int pDimension, bool pFlag) {
        cockpitRequire(db.cModObjSetCanCreateDefDimension(pModelType, pDimension, pFlag));
    };
    for (int modelType : kProcessModelTypes)
        for (const CockpitDimensionRow& row : kDimensionRows)
            dimension(modelType, row.Dimension, allowed.value(row.Dimension));
    for (int modelType : kBpmnTypes)
        cockpitRequire(db.cModObjSetCanCreateDef(modelType, 144, true));
    for (int modelType : {30, 150, 233, 20, 234, 235, 236})
        dimension(modelType, 10, true);
    dimension(40, 61, allowed.value(61));
    dimension(239, 61, allowed.value(61));
    for (int d : {20, 40, 50, 80, 61, 60, 70})
        dimension(111, d, allowed.value(d));
    dimension(42, 40, allowed.value(40));
    dimension(70, 20, allowed.value(20));
    dimension(160, 10, true);
    for (int d : {20, 30, 40, 90})
        dimension(160, d, allowed.value(d));
    cockpitRequire(db.cModObjSetCanCreateDef(160, 203, allowed.value(80)));
    dimension(120, 10, true);
    for (int d : {70, 61, 60, 62})
        dimension(120, d, allowed.value(d));
    for (int d : {80, 61})
        dimension(110, d, allowed.value(d));
    return true;
}

bool TfrmCockpitProcess::FApplyChanges()
{
    kWaitCursor wait;
    kClassVimoDatabase& db = VimoDatabase;
    const auto offAndEnabled = [this](const char* pName) {
        const QCheckBox* box = cBox(QLatin1String(pName));
        return box->isEnabled() && !box->isChecked();
    };
    try {
        for (const CockpitModelRow& row : kModelRows)
            if (offAndEnabled(row.Name))
                for (int modelType : row.ModelTypes)
                    cockpitRequire(db.cModTypeDelete(modelType));
        FApplyForcedCreation();
        // An option acts only when it was on at load (enabled) and the user has unticked it: an
        // option already off is left alone, where its rules were taken away before.
        const auto applyOptions = [&](const CockpitOptionRow* pRows, size_t pCount, const std::array<int, 3>& pModelTypes) {
            for (size_t i = 0; i < pCount; ++i) {
                const CockpitOptionRow& row = pRows[i];
                if (!offAndEnabled(row.Name))
                    continue;
                std::vector<int> types = row.ObjectTypes;
                types.insert(types.end(), row.ExtraSaveTypes.begin(), row.ExtraSaveTypes.end());
                for (int objectType : types)
                    for (int modelType : pModelTypes) {
                        if (row.OccType == kAnyOcc)
                            cockpitRequire(row.Hide ? db.cModObjHideOnToolbar(objectType, modelType)
                                                    : db.cModObjDelete(objectType, modelType));
                        else
                            cockpitRequire(row.Hide ? db.cModObjHideOnToolbarWithOcc(objectType, row.OccType, modelType)
                                                    : db.cModObjDeleteWithOcc(objectType, row.OccType, modelType));
                    }
            }
        };
        if (pnlEPC->isEnabled())
            applyOptions(kEpcRows, std::size(kEpcRows), kEpcTypes);
        if (pnlBPMN->isEnabled())
            applyOptions(kBpmnRows, std::size(kBpmnRows), kBpmnTypes);
        for (const CockpitDimensionRow& row : kDimensionRows)
            if (offAndEnabled(row.Name))
                cockpitRequire(db.cDimensionTypeDelete(row.Dimension));
        const auto applyObjects = [&](QFrame* pPanel, const CockpitObjectRow* pRows, size_t pCount) {
            if (!pPanel->isEnabled())
                return;
            for (size_t i = 0; i < pCount; ++i)
                if (offAndEnabled(pRows[i].Name))
                    cockpitRequire(db.cModObjDeleteAll(pRows[i].ObjectType));
        };
        applyObjects(pnlOrganization, kOrganizationRows, std::size(kOrganizationRows));
        applyObjects(pnlSystem, kSystemRows, std::size(kSystemRows));
        applyObjects(pnlData, kDataRows, std::size(kDataRows));
        return true;
    } catch (const CockpitRefused&) {
        kfgLogError(QStringLiteral("TfrmCockpitProcess: ") + db.LastError);
        LastFailure = db.LastReason.isEmpty() ? kfgCommandStopReason() : db.LastReason;
        return false;
    }
}

void TfrmCockpitProcess::actSaveExecute()
{
    LastFailure.clear();
    VimoDatabase.LastReason.clear();
    bool saved = false;
    try {
        AdoConnection* connection = VimoDatabase.pConnection;
        if (!connection)
            throw AdoError(QStringLiteral("no connection"));
        // One save is one unit of work: the removals run as parts of it.
        AdoTransaction unit(*connection);
        if (FApplyChanges()) {
            unit.cCommit();
            saved = true;
        }
    } catch (const AdoError& error) {
        kfgLogError(QStringLiteral("TfrmCockpitProcess: ") + error.message());
        LastFailure = kfgCommandStopReason(error);
    }
    if (!saved) {
        if (LastFailure.isEmpty())
            LastFailure = QStringLiteral("el repositorio no pudo completar la operación");
        kfgMessageError(QStringLiteral("Los cambios de la metodología no pudieron ser grabados: ") + LastFailure
                        + QStringLiteral(".\r\n\r\nLa metodología no fue cambiada."));
        return;
    }
    // Committed: a Cancelar that came as the commit's answer was on its way came too late.
    kfgCommandToldDone();
    FLoadFromRepository();
    FTakeSnapshot();
    actSave->setEnabled(false);
    FMethodologyChanged = true;
}

void TfrmCockpitProcess::actCloseExecute()
{
    QDialog::reject();
}

void TfrmCockpitProcess::reject()
{
    actCloseExecute();
}

void TfrmCockpitProcess::actHelpExecute()
{
    kfgShowHelpTopic(123);
}
