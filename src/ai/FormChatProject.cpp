#include "ai/FormChatProject.h"

#include "ai/kCompanyContext.h"
#include "ai/kfgChatService.h"
#include "ai/kfgChatWindows.h"
#include "diagram/kfgSymbolServices.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Example profiles of made-up companies: short name, sector, then the ten company texts.
struct ProjectExample
{
    const char16_t* shortName;
    const char16_t* sector;
    const char16_t* texts[10];
};

const ProjectExample projectExamples[] = {
    {u"Andina Foods", u"[Alimentos / Perú]", {u"Andina Foods S.A.", u"www.andinafoods.example", u"Llevar alimentos andinos a la mesa del mundo", u"Industria alimentaria", u"Quinua, cereales, snacks", u"Exportación, maquila", u"Perú, América Latina", u"DIGESA, SENASA", u"Alicorp, Gloria", u"SAP S/4HANA"}},
    {u"Banco Litoral", u"[Banca]", {u"Banco Litoral", u"www.bancolitoral.example", u"Servir a las familias y empresas del litoral", u"Banca comercial", u"Cuentas, créditos, tarjetas", u"Banca digital, seguros", u"Ecuador", u"Superintendencia de Bancos", u"Banco Pichincha, Produbanco", u"Temenos T24"}},
    {u"Cobre Sur", u"[Minería / Chile]", {u"Cobre Sur SpA", u"www.cobresur.example", u"Extraer cobre de forma segura y sostenible", u"Minería", u"Cátodos de cobre, concentrado", u"Logística minera", u"Chile", u"SERNAGEOMIN, SMA", u"Codelco, Antofagasta Minerals", u"SAP ECC"}},
    {u"Delta Seguros", u"[Seguros]", {u"Delta Seguros", u"www.deltaseguros.example", u"Proteger lo que más importa", u"Seguros", u"Seguros de vida, auto y hogar", u"Asesoría de riesgos", u"México", u"CNSF", u"GNP, AXA", u"Guidewire"}},
    {u"Energía Viva", u"[Energía]", {u"Energía Viva S.A.", u"www.energiaviva.example", u"Energía limpia para todos", u"Generación eléctrica", u"Energía solar y eólica", u"Mantenimiento de parques", u"Colombia", u"CREG", u"Celsia, Enel Colombia", u"Oracle EBS"}},
    {u"Farmacia Plus", u"[Farmacéutico]", {u"Farmacia Plus", u"www.farmaciaplus.example", u"Cuidar la salud de cada barrio", u"Comercio farmacéutico", u"Medicamentos, cosméticos", u"Entrega a domicilio", u"Argentina", u"ANMAT", u"Farmacity", u"Microsoft Dynamics 365"}},
    {u"Grupo Horizonte", u"[Construcción]", {u"Grupo Horizonte", u"www.grupohorizonte.example", u"Construir ciudades mejores", u"Construcción civil", u"Edificios, infraestructura", u"Gestión de obras", u"España", u"Ministerio de Transportes", u"ACS, Ferrovial", u"SAP S/4HANA"}},
    {u"Hospital Aurora", u"[Salud]", {u"Hospital Aurora", u"www.hospitalaurora.example", u"Atención médica humana y de calidad", u"Salud", u"Consultas, cirugías", u"Urgencias, laboratorio", u"Uruguay", u"MSP", u"Hospital Británico", u"TOTVS"}},
    {u"Logística Ágil", u"[Logística]", {u"Logística Ágil", u"www.logisticaagil.example", u"Entregar a tiempo, siempre", u"Transporte y logística", u"Transporte de carga", u"Almacenaje, distribución", u"Centroamérica", u"Ministerio de Transporte", u"DHL, Ransa", u"Odoo"}},
    {u"Moda Urbana", u"[Textil]", {u"Moda Urbana", u"www.modaurbana.example", u"Vestir con estilo y responsabilidad", u"Confección textil", u"Ropa casual", u"Tiendas en línea", u"Perú, Chile", u"INDECOPI", u"Zara, Falabella", u"Microsoft Dynamics"}},
    {u"Nube Andina", u"[Tecnología]", {u"Nube Andina", u"www.nubeandina.example", u"Llevar la nube a las pymes", u"Servicios de TI", u"Hosting, software", u"Soporte, consultoría", u"Bolivia", u"ATT", u"Entel, Tigo", u"NetSuite"}},
    {u"Oro Verde", u"[Agroindustria]", {u"Oro Verde", u"www.oroverde.example", u"Cultivar café de excelencia", u"Agroindustria", u"Café verde y tostado", u"Exportación", u"Honduras", u"IHCAFE", u"Nestlé, Starbucks", u"SAP Business One"}},
    {u"Puerto Azul", u"[Portuario]", {u"Puerto Azul", u"www.puertoazul.example", u"Conectar el país con el mundo", u"Operación portuaria", u"Terminal de contenedores", u"Almacenaje, aduanas", u"Panamá", u"AMP", u"APM Terminals", u"Navis N4"}},
    {u"Química Andes", u"[Químico]", {u"Química Andes", u"www.quimicaandes.example", u"Química segura para la industria", u"Industria química", u"Solventes, resinas", u"Asistencia técnica", u"Colombia", u"ANLA, INVIMA", u"BASF, Dow", u"SAP ECC"}},
    {u"Retail Sol", u"[Comercio]", {u"Retail Sol", u"www.retailsol.example", u"Precios bajos todos los días", u"Comercio minorista", u"Abarrotes, electrodomésticos", u"Venta en línea", u"Paraguay", u"SEDECO", u"Walmart, Carrefour", u"Oracle Retail"}},
    {u"Telco Norte", u"[Telecomunicaciones]", {u"Telco Norte", u"www.telconorte.example", u"Conectar a cada persona", u"Telecomunicaciones", u"Telefonía móvil, internet", u"Televisión por cable", u"Venezuela", u"CONATEL", u"Movistar, Digitel", u"Amdocs"}},
    {u"Universidad Abierta", u"[Educación]", {u"Universidad Abierta", u"www.uabierta.example", u"Educación de calidad al alcance de todos", u"Educación superior", u"Carreras de grado, posgrado", u"Cursos en línea", u"Costa Rica", u"CONESUP", u"UCR, TEC", u"Banner"}},
};

}  // namespace

TfrmChatProject::TfrmChatProject(AdoQuery* pQuery, QWidget* pParent) : QDialog(pParent), Query(pQuery)
{
    setObjectName(QStringLiteral("frmChatProject"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    resize(963, 608);
    for (int i = 0; i < 21; ++i)
        ProfileDescriptions << QString();
    QVBoxLayout* form = nullptr;
    QHBoxLayout* menu = kfgChatFrame(this, pnlForm, pnlMenu, lblFormTitle, form);
    btnHelp = new QPushButton(pnlMenu);
    btnSave = new QPushButton(pnlMenu);
    btnClose = new QPushButton(pnlMenu);
    for (QPushButton* button : {btnHelp, btnSave, btnClose}) {
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        menu->addWidget(button);
    }
    pnlMenu->installEventFilter(this);
    lblFormTitle->installEventFilter(this);

    pnlCompany = new QFrame(pnlForm);
    auto* company = new QVBoxLayout(pnlCompany);
    titleCompany = kfgChatLabel(pnlCompany, true);
    company->addWidget(titleCompany);
    pnlInformation = new QFrame(pnlCompany);
    auto* information = new QFormLayout(pnlInformation);
    const int lengths[] = {80, 150, 200, 200, 200, 200, 200, 200, 200, 200};
    for (int i = 0; i < 10; ++i) {
        lblFreeText[i] = kfgChatLabel(pnlInformation);
        edtFreeText[i] = new QLineEdit(pnlInformation);
        edtFreeText[i]->setObjectName(QStringLiteral("edtFreeText%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        edtFreeText[i]->setMaxLength(lengths[i]);
        information->addRow(lblFreeText[i], edtFreeText[i]);
    }
    // The four texts the request needs are captioned red.
    for (int required : {0, 1, 3, 8}) {
        QPalette palette = lblFreeText[required]->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        lblFreeText[required]->setPalette(palette);
    }
    company->addWidget(pnlInformation);
    form->addWidget(pnlCompany, 1);

    auto* lower = new QHBoxLayout;
    pnlIntelligence = new QFrame(pnlForm);
    auto* intelligence = new QVBoxLayout(pnlIntelligence);
    titleIntelligence = kfgChatLabel(pnlIntelligence, true);
    intelligence->addWidget(titleIntelligence);
    pnlParameters = new QFrame(pnlIntelligence);
    auto* parameters = new QFormLayout(pnlParameters);
    lblModel = kfgChatLabel(pnlParameters);
    lblTokens = kfgChatLabel(pnlParameters);
    lblTemperature = kfgChatLabel(pnlParameters);
    lblLanguage = kfgChatLabel(pnlParameters);
    cboModel = new QComboBox(pnlParameters);
    cboTokens = new QComboBox(pnlParameters);
    cboTemperature = new QComboBox(pnlParameters);
    cboLanguage = new QComboBox(pnlParameters);
    for (QComboBox* list : {cboModel, cboTokens, cboTemperature, cboLanguage})
        list->setFocusPolicy(Qt::ClickFocus);
    parameters->addRow(lblModel, cboModel);
    parameters->addRow(lblTokens, cboTokens);
    parameters->addRow(lblTemperature, cboTemperature);
    parameters->addRow(lblLanguage, cboLanguage);
    intelligence->addWidget(pnlParameters);
    lower->addWidget(pnlIntelligence, 2);
    pnlService = new QFrame(pnlForm);
    auto* service = new QVBoxLayout(pnlService);
    titleService = kfgChatLabel(pnlService, true);
    service->addWidget(titleService);
    pnlServiceFields = new QFrame(pnlService);
    auto* serviceFields = new QFormLayout(pnlServiceFields);
    lblServiceAddress = kfgChatLabel(pnlServiceFields);
    edtServiceAddress = new QLineEdit(pnlServiceFields);
    edtServiceAddress->setObjectName(QStringLiteral("edtServiceAddress"));
    edtServiceAddress->setMaxLength(200);
    lblServiceKey = kfgChatLabel(pnlServiceFields);
    edtServiceKey = new QLineEdit(pnlServiceFields);
    edtServiceKey->setObjectName(QStringLiteral("edtServiceKey"));
    edtServiceKey->setMaxLength(400);
    // The key is typed blind and never read back into the field; a password field also refuses
    // copying and dragging its text.
    edtServiceKey->setEchoMode(QLineEdit::Password);
    // Tab keeps moving through the ten company texts only.
    edtServiceAddress->setFocusPolicy(Qt::ClickFocus);
    edtServiceKey->setFocusPolicy(Qt::ClickFocus);
    serviceFields->addRow(lblServiceAddress, edtServiceAddress);
    serviceFields->addRow(lblServiceKey, edtServiceKey);
    service->addWidget(pnlServiceFields);
    lower->addWidget(pnlService, 2);
    pnlExample = new QFrame(pnlForm);
    auto* example = new QVBoxLayout(pnlExample);
    titleExample = kfgChatLabel(pnlExample, true);
    example->addWidget(titleExample);
    pnlPredefined = new QFrame(pnlExample);
    auto* predefined = new QFormLayout(pnlPredefined);
    lblPredefined = kfgChatLabel(pnlPredefined);
    cboExamples = new QComboBox(pnlPredefined);
    cboExamples->setFont(QFont(QStringLiteral("Consolas")));
    predefined->addRow(lblPredefined, cboExamples);
    example->addWidget(pnlPredefined);
    lower->addWidget(pnlExample, 1);
    form->addLayout(lower);
    pnlExample->hide();

    actHelp = new QAction(QStringLiteral("&Help"), this);
    actHelp->setShortcut(Qt::Key_F1);
    actSave = new QAction(QStringLiteral("&Save"), this);
    actSave->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+S"))});
    actClose = new QAction(QStringLiteral("&Close"), this);
    actClose->setShortcut(Qt::Key_Escape);
    for (QAction* action : {actHelp, actSave, actClose})
        addAction(action);
    connect(actHelp, &QAction::triggered, this, &TfrmChatProject::actHelpExecute);
    connect(actSave, &QAction::triggered, this, &TfrmChatProject::actSaveExecute);
    connect(actClose, &QAction::triggered, this, &TfrmChatProject::actCloseExecute);
    kfgChatBindButton(btnHelp, actHelp);
    kfgChatBindButton(btnSave, actSave);
    kfgChatBindButton(btnClose, actClose);
    connect(cboTemperature, &QComboBox::currentIndexChanged, this, &TfrmChatProject::cboTemperatureChange);
    connect(cboExamples, &QComboBox::activated, this, &TfrmChatProject::cboExamplesChange);

    ChatCombo.cSetCombos(cboModel, cboTemperature, cboTokens, cboLanguage);
    ChatCombo.cSetLabels(lblModel, lblTemperature, lblTokens, lblLanguage);
    ChatCombo.cSetFieldNames(QStringLiteral("FreeText11"), QStringLiteral("FreeValue01"), QStringLiteral("FreeValue02"),
                             QStringLiteral("FreeValue03"));
    FInitControls();
}

void TfrmChatProject::FInitControls()
{
    actHelp->setToolTip(QStringLiteral("Ayuda"));
    actSave->setToolTip(QStringLiteral("Grabar y salir"));
    actClose->setToolTip(QStringLiteral("Salir sin grabar"));
    TitlePrefix = QStringLiteral("PERFIL DEL PROYECTO");
    setWindowTitle(QStringLiteral("PROFILE FOR PROJECT"));
    titleCompany->setText(QStringLiteral("INFORMACIÓN SOBRE LA EMPRESA"));
    const char16_t* captions[] = {u"Nombre", u"Sitio web", u"Misión", u"Ramo de actividad", u"Productos", u"Servicios",
                                  u"Región atendida", u"Órganos reguladores", u"Empresas de referencia", u"Sistema ERP"};
    for (int i = 0; i < 10; ++i)
        lblFreeText[i]->setText(QString::fromUtf16(captions[i]));
    titleIntelligence->setText(QStringLiteral("PARÁMETROS PARA INTELIGENCIA ARTIFICIAL"));
    titleExample->setText(QStringLiteral("EJEMPLOS PREDEFINIDOS"));
    lblPredefined->setText(QStringLiteral("Empresa"));
    titleService->setText(QStringLiteral("SERVICIO DE INTELIGENCIA ARTIFICIAL"));
    lblServiceAddress->setText(QStringLiteral("Dirección del servicio"));
    lblServiceKey->setText(QStringLiteral("Clave del servicio"));
    ChatCombo.cFillModel(QStringLiteral("gpt-4o-mini"));
    ChatCombo.cFillProfile(ProfileDescriptions);
    ChatCombo.cFillTokens();
    ChatCombo.cFillLanguage();
    FFillExamples();
}

bool TfrmChatProject::cPrepare(QTreeWidgetItem* pNode, const QString& pDatabaseID, bool pAllowEdit)
{
    if (!pNode || !pAllowEdit || pDatabaseID.isEmpty())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    actSave->setEnabled(pAllowEdit);
    AllowEdit = pAllowEdit;
    DatabaseID = pDatabaseID;
    try {
        Loaded = FLoadProfile();
        FShowService();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    return Loaded;
}

bool TfrmChatProject::FLoadProfile()
{
    if (!kfgQueryOpen(Query,
                      QStringLiteral("SELECT GroupID, FreeText01, FreeText02, FreeText03, FreeText04, FreeText05, FreeText06,"
                                     " FreeText07, FreeText08, FreeText09, FreeText10, FreeText11, FreeValue01, FreeValue02,"
                                     " FreeValue03 FROM dbGroup WHERE DatabaseID = :DatabaseID AND Name = :Name"),
                      {{QStringLiteral("DatabaseID"), DatabaseID}, {QStringLiteral("Name"), QStringLiteral("VIMO_Objects_Repository")}}))
        throw std::runtime_error("The profile of the project cannot be read.");
    if (Query->RecordCount() != 1)
        return false;
    GroupID = Query->Fields(0)->AsString();
    for (int i = 0; i < 10; ++i) {
        QString text;
        try {
            text = Query->Fields(i + 1)->AsString();
        } catch (...) {
            text.clear();
        }
        edtFreeText[i]->setText(text == QLatin1String("0") ? QString() : text);
    }
    const QString model = Query->Fields(11)->IsNull() ? QStringLiteral("gpt-4o-mini") : Query->Fields(11)->AsString();
    const int profile = Query->Fields(12)->IsNull() ? 5 : Query->Fields(12)->AsInteger();
    const int tokens = Query->Fields(13)->IsNull() ? -1 : Query->Fields(13)->AsInteger();
    const int language = Query->Fields(14)->IsNull() ? 13 : Query->Fields(14)->AsInteger();
    ChatCombo.cSelectValues(model, profile, tokens, language);
    return true;
}

void TfrmChatProject::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (parentWidget())
        kfgCenterForm(this, parentWidget()->window());
    cboExamples->setCurrentIndex(-1);
    actSave->setEnabled(AllowEdit && Loaded);
    FShowProjectTitle();
    edtFreeText[0]->setFocus();
    edtFreeText[0]->end(false);
}

bool TfrmChatProject::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if ((pWatched == pnlMenu || pWatched == lblFormTitle) && pEvent->type() == QEvent::MouseButtonPress)
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmChatProject::FShowProjectTitle()
{
    try {
        if (kfgQueryOpen(Query, QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID = :DatabaseID"),
                         {{QStringLiteral("DatabaseID"), DatabaseID}}) &&
            Query->RecordCount() == 1)
            lblFormTitle->setText((QStringLiteral("   ") + TitlePrefix + QStringLiteral(" ") + Query->Fields(0)->AsString()).toUpper());
        else
            lblFormTitle->setText(QString());
    } catch (...) {
    }
}

QString TfrmChatProject::FDropTrailingPeriod(const QString& pText)
{
    return pText.endsWith(QLatin1Char('.')) ? pText.chopped(1) : pText;
}

bool TfrmChatProject::FSaveProfile()
{
    QString assignments;
    kSqlParams params;
    for (int i = 0; i < 10; ++i) {
        const QString column = QStringLiteral("FreeText%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        const QString value = FDropTrailingPeriod(edtFreeText[i]->text().trimmed());
        assignments += (i > 0 ? QStringLiteral(", ") : QStringLiteral(" ")) + column + QStringLiteral("=:") + column;
        params.append({column, value.isEmpty() ? QVariant() : QVariant(value)});
    }
    QList<QPair<QString, QVariant>> settings;
    assignments += ChatCombo.cGetUpdateFields(settings);
    for (const auto& setting : settings)
        params.append({setting.first, setting.second});
    assignments += QStringLiteral(", LastChangeUser=:LastChangeUser, LastChangeMachine=:LastChangeMachine,"
                                  " LastChangeDate=:LastChangeDate");
    params.append({QStringLiteral("LastChangeUser"), UserName});
    params.append({QStringLiteral("LastChangeMachine"), MachineName});
    params.append({QStringLiteral("LastChangeDate"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
    params.append({QStringLiteral("GroupID"), GroupID});
    const int changed = kfgSQLUpdate(Query, QStringLiteral("dbGroup"), assignments, QStringLiteral("GroupID = :GroupID"), params);
    if (changed < 0) {
        kfgMessageError(QStringLiteral("The AI profile of the project could not be saved."));
        return false;
    }
    if (changed == 0)
        kfgMessageWarning(QStringLiteral(" EXCEPCIÓN DE SISTEMA \r\n \r\n Sistema no puede \r\n \r\n grabar las modificaciones "));
    return true;
}

void TfrmChatProject::FShowService()
{
    edtServiceAddress->setText(kfgChatServiceAddress());
    edtServiceKey->clear();
    edtServiceKey->setPlaceholderText(kfgChatServiceHasKey() ? QStringLiteral("(clave guardada)") : QString());
}

bool TfrmChatProject::FCheckService()
{
    if (kfgIsChatServiceAddress(edtServiceAddress->text()))
        return true;
    kfgMessageError(QStringLiteral(" DIRECCIÓN DEL SERVICIO NO ACEPTADA \r\n \r\n La dirección debe comenzar con https:// "));
    return false;
}

bool TfrmChatProject::FSaveService()
{
    bool ok = kfgSetChatServiceAddress(edtServiceAddress->text());
    // An empty field keeps the stored key: it is never shown, so the user cannot retype it.
    if (ok && !edtServiceKey->text().trimmed().isEmpty())
        ok = kfgSetChatServiceKey(edtServiceKey->text());
    edtServiceKey->clear();
    if (!ok)
        kfgMessageError(QStringLiteral(" EXCEPCIÓN DE SISTEMA \r\n \r\n Sistema no puede \r\n \r\n grabar la configuración del servicio "));
    return ok;
}

void TfrmChatProject::actSaveExecute()
{
    if (!actSave->isEnabled())
        return;
    if (!FCheckService())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = FSaveProfile() && FSaveService();
    QApplication::restoreOverrideCursor();
    if (saved)
        close();
}

void TfrmChatProject::actCloseExecute()
{
    edtServiceKey->clear();
    close();
}

void TfrmChatProject::actHelpExecute()
{
    kfgShowHelpTopic(151);
}

void TfrmChatProject::cboTemperatureChange()
{
    const int index = cboTemperature->currentIndex();
    if (index < 0 || index > 20 || index >= ProfileDescriptions.size() || ProfileDescriptions[index].isEmpty())
        return;
    cboTemperature->setToolTip(ProfileDescriptions[index]);
    if (isVisible())
        QToolTip::showText(QCursor::pos(), ProfileDescriptions[index], cboTemperature);
}

void TfrmChatProject::FFillExamples()
{
    cboExamples->clear();
    for (const ProjectExample& example : projectExamples)
        cboExamples->addItem(QString::fromUtf16(example.shortName).leftJustified(16) + QString::fromUtf16(example.sector));
}

void TfrmChatProject::cboExamplesChange()
{
    FApplyExample(cboExamples->currentIndex());
}

void TfrmChatProject::FApplyExample(int pIndex)
{
    const int count = int(std::size(projectExamples));
    const ProjectExample& example = projectExamples[pIndex >= 0 && pIndex < count - 1 ? pIndex : count - 1];
    kCompanyContext context;
    QString* members[] = {&context.Name,     &context.Website,   &context.Mission,    &context.Industry,    &context.Products,
                          &context.Services, &context.Geography, &context.Regulatory, &context.Competitors, &context.ErpSystem};
    for (int i = 0; i < 10; ++i)
        *members[i] = QString::fromUtf16(example.texts[i]);
    for (int i = 0; i < 10; ++i)
        edtFreeText[i]->setText(*members[i]);
    ChatCombo.cSelectValues(QStringLiteral("gpt-4o-mini"), 5, -1, 13);
}

void TfrmChatProject::cApplySkin(const kSkinColors& pSkin)
{
    kfgChatPaint(this, kfgSkinColor(pSkin, 1));
    kfgChatPaint(pnlMenu, kfgSkinColor(pSkin, 3));
    kfgSkinTextOn(lblFormTitle, kfgSkinColor(pSkin, 3));
    for (QWidget* pane : {pnlForm, pnlCompany, pnlIntelligence, pnlExample, pnlService})
        kfgChatPaint(pane, kfgSkinColor(pSkin, 7));
    for (QWidget* inner : {pnlInformation, pnlParameters, pnlPredefined, pnlServiceFields})
        kfgChatPaint(inner, kfgSkinColor(pSkin, 5));
    for (QLineEdit* edit : edtFreeText)
        kfgChatPaint(edit, kfgSkinColor(pSkin, 10));
    for (QLineEdit* edit : {edtServiceAddress, edtServiceKey})
        kfgChatPaint(edit, kfgSkinColor(pSkin, 10));
    for (QComboBox* list : {cboModel, cboTemperature, cboTokens, cboLanguage, cboExamples})
        kfgChatPaint(list, kfgSkinColor(pSkin, 10));
}
