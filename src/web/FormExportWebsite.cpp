/*
 * Builds the dialog that publishes a project's processes as a website and leaves the work itself
 * to two members, Website and WebTheme. The constructor fills the base dialog's blocks, prepares
 * four queries and lends them, with the status controls, to Website. FShowing, cSetSource and
 * actSaveExecute bind the queries to the current connection again before they are used. A
 * publication collects scope, options and styles in FSetPublishOptions, runs in FRunEngine and
 * ends with a refresh of the actions, whose enabled state follows what Website reports about the
 * target site.
 */
#include "web/FormExportWebsite.h"

#include "core/kClassMainServices.h"
#include "explorer/kClassExplorerServices.h"
#include "repository/kfgRecords.h"
#include "util/kfgFolders.h"
#include "util/kfgForms.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgPaths.h"
#include "util/kfgShell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <exception>

namespace {

const QString websiteHeading = QStringLiteral(" PUBLICAR WEBSITE DE PROCESOS ");
const QString websiteQueriesFailed =
    QStringLiteral("Não foi possível preparar as consultas exclusivas para a exportação do website.");

// Runs in the constructor's initialiser list, before the members of this class exist, so it must
// stay a free function that uses no dialog state.
kExportFrameSetup websiteSetup()
{
    kExportFrameSetup setup;
    setup.ObjectName = "frmExportWebsite";
    setup.ResourceCaption = QStringLiteral("   P U B L I S H   W E B S I T E   W I T H   P R O C E S S E S");
    setup.Title = QStringLiteral("Exportar Website de Procesos");
    // The dialog stores nothing; its folders hold for the program run only.
    setup.Subfolder = QStringLiteral("Website/");
    setup.DefaultExt = QStringLiteral("html");
    setup.HelpTopic = 182;
    setup.Heading = websiteHeading;
    setup.SaveCaption = QStringLiteral("Publicar Website");
    setup.OpenCaption = QStringLiteral("Abrir Website Publicado");
    setup.ResultCaption = QStringLiteral("PUBLICAR Y VISUALIZAR");
    setup.Block3Title = QStringLiteral("DEFINIR OPCIONES");
    return setup;
}

QLabel* websiteLabel(QWidget* pParent, const char* pName)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    // Plain text keeps Qt from reading a text with "<" in it as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QCheckBox* websiteCheck(QWidget* pParent, const char* pName, bool pChecked)
{
    auto* box = new QCheckBox(pParent);
    box->setObjectName(QLatin1String(pName));
    box->setChecked(pChecked);
    return box;
}

// A folder box: the publisher writes the folder into it, the user only reads it.
QLineEdit* websiteFolderBox(QWidget* pParent, const char* pName)
{
    auto* box = new QLineEdit(pParent);
    box->setObjectName(QLatin1String(pName));
    box->setReadOnly(true);
    // Read-only alone would still let the box take the keyboard focus.
    box->setFocusPolicy(Qt::NoFocus);
    box->setMinimumWidth(150);
    return box;
}

// The button takes its text, icon, tool tip and enabled state from the action. Code that changes
// one of these later must change the action, as FSetTexts and FRefreshActions do, and not the
// button.
QToolButton* websiteButton(QWidget* pParent, const char* pName, QAction* pAction, bool pBig)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    button->setDefaultAction(pAction);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(24, 24));
    if (pBig) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(40);
    } else {
        button->setAutoRaise(true);
        button->setFixedSize(40, 40);
    }
    return button;
}

// A coloured square with a centred caption: a theme or a shade. Clicks go to the square.
QFrame* websiteSwatch(QWidget* pParent, const QString& pName, const QString& pCaption, int pHeight)
{
    auto* panel = new QFrame(pParent);
    panel->setObjectName(pName);
    panel->setFixedSize(25, pHeight);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Without this a plain frame does not paint its own background colour, and the square would
    // show the panel behind it.
    panel->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(pCaption, panel);
    caption->setAlignment(Qt::AlignCenter);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    return panel;
}

}  // namespace

TfrmExportWebsite::TfrmExportWebsite(kClassMainServices* pServices, QWidget* pParent)
    : TfrmExportDialog(pServices, websiteSetup(), pParent)
{
    resize(965, 586);
    // Website gets a function instead of the connection itself, because a reconnection replaces
    // the connection: each call reads the one that is current then. The lambda holds a copy of the
    // Services pointer, so the services must outlive Website's use of it. Without Services nothing
    // is set here, and FPrepareQueries fails further down.
    if (Services)
        Website.cSetServices([services = Services] { return services->pConnection; }, &Services->Methodology,
                             Services->pImgObjectIcon, Services->pImgObjectStatus);
    // No run button in the menu bar; no stop action, a publication runs to its end.
    btnSave->hide();
    btnView->setObjectName(QStringLiteral("btnOpen"));
    btnAbortBig->hide();
    actAbort->setEnabled(false);

    // The actions come before the panels because websiteButton needs the finished action as the
    // button's default action.
    actDefineSource = kfgWindowAction(this, "actDefineSource", {});
    actApplyTheme = kfgWindowAction(this, "actApplyTheme", {});
    actApplyTemplate = kfgWindowAction(this, "actApplyTemplate", {});
    actViewLinks = kfgWindowAction(this, "actViewLinks", {});
    const QStyle* look = style();
    actDefineSource->setIcon(look->standardIcon(QStyle::SP_DirOpenIcon));
    actApplyTheme->setIcon(look->standardIcon(QStyle::SP_BrowserReload));
    actApplyTemplate->setIcon(look->standardIcon(QStyle::SP_FileDialogDetailedView));
    actViewLinks->setIcon(look->standardIcon(QStyle::SP_FileDialogInfoView));
    connect(actDefineSource, &QAction::triggered, this, [this] { actDefineSourceExecute(); });
    connect(actApplyTheme, &QAction::triggered, this, [this] { actApplyThemeExecute(); });
    connect(actApplyTemplate, &QAction::triggered, this, [this] { actApplyTemplateExecute(); });
    connect(actViewLinks, &QAction::triggered, this, [this] { actViewLinksExecute(); });

    // Block 1: the object information below the scope.
    QGridLayout* objects = FAddPanel(1, QStringLiteral("txtPanel_13"), txtPanel_13, QStringLiteral("pnlPanel_13"), pnlPanel_13);
    // The last argument is the initial tick: properties and occurrences are exported by default,
    // relations only on request. The captions follow in FSetTexts.
    ckbExportObjProp = websiteCheck(pnlPanel_13, "ckbExportObjProp", true);
    ckbExportObjOcc = websiteCheck(pnlPanel_13, "ckbExportObjOcc", true);
    ckbExportObjCxn = websiteCheck(pnlPanel_13, "ckbExportObjCxn", false);
    objects->addWidget(ckbExportObjProp, 0, 0);
    objects->addWidget(ckbExportObjOcc, 1, 0);
    objects->addWidget(ckbExportObjCxn, 2, 0);

    // Block 2: the site's folder in the frame's file panel, then the customisation folder.
    for (QWidget* unused : {static_cast<QWidget*>(txtTargetFile), static_cast<QWidget*>(lblFile),
                            static_cast<QWidget*>(txtTargetPath), static_cast<QWidget*>(lblPath)})
        unused->hide();
    // The cast is unchecked, so the base dialog must have given pnlPanel_21 a grid layout. The new
    // folder box goes into row 4 with btnTarget beside it, and the home page label spans both
    // columns of row 5.
    auto* target = static_cast<QGridLayout*>(pnlPanel_21->layout());
    lblTarget = websiteFolderBox(pnlPanel_21, "lblTarget");
    txtHomepage = websiteLabel(pnlPanel_21, "txtHomepage");
    target->addWidget(lblTarget, 4, 0);
    target->addWidget(btnTarget, 4, 1, Qt::AlignTop);
    target->addWidget(txtHomepage, 5, 0, 1, 2);
    QGridLayout* source = FAddPanel(2, QStringLiteral("txtPanel_22"), txtPanel_22, QStringLiteral("pnlPanel_22"), pnlPanel_22);
    lblSource = websiteFolderBox(pnlPanel_22, "lblSource");
    btnSource = websiteButton(pnlPanel_22, "btnSource", actDefineSource, false);
    txtTemplate_Root = websiteLabel(pnlPanel_22, "txtTemplate_Root");
    txtTemplate_HTML = websiteLabel(pnlPanel_22, "txtTemplate_HTML");
    txtTemplate_Styles = websiteLabel(pnlPanel_22, "txtTemplate_Styles");
    txtTemplate_CSS = websiteLabel(pnlPanel_22, "txtTemplate_CSS");
    txtTemplate_Image = websiteLabel(pnlPanel_22, "txtTemplate_Image");
    valTemplate_HMTL = websiteLabel(pnlPanel_22, "valTemplate_HMTL");
    valTemplate_CSS = websiteLabel(pnlPanel_22, "valTemplate_CSS");
    valTemplate_Image = websiteLabel(pnlPanel_22, "valTemplate_Image");
    // The counters show 0 until Website, which receives them through cSetTemplateLabels, writes
    // other values. The fixed width keeps the captions beside them in line.
    for (QLabel* counter : {valTemplate_HMTL, valTemplate_CSS, valTemplate_Image}) {
        counter->setText(QStringLiteral("0"));
        counter->setFixedWidth(15);
        counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    source->addWidget(lblSource, 0, 0, 1, 2);
    source->addWidget(btnSource, 0, 2, Qt::AlignTop);
    source->addWidget(txtTemplate_Root, 1, 0, 1, 3);
    source->addWidget(valTemplate_HMTL, 2, 0);
    source->addWidget(txtTemplate_HTML, 2, 1, 1, 2);
    source->addWidget(txtTemplate_Styles, 3, 0, 1, 3);
    source->addWidget(valTemplate_CSS, 4, 0);
    source->addWidget(txtTemplate_CSS, 4, 1, 1, 2);
    source->addWidget(valTemplate_Image, 5, 0);
    source->addWidget(txtTemplate_Image, 5, 1, 1, 2);
    source->setColumnStretch(1, 1);
    SkinBoxes << lblTarget << lblSource;

    // Block 3: the general options, the themes and the shades of the selected theme.
    QGridLayout* general = FAddPanel(3, QStringLiteral("txtPanel_31"), txtPanel_31, QStringLiteral("pnlPanel_33"), pnlPanel_33);
    ckbShowLogo_Explorer = websiteCheck(pnlPanel_33, "ckbShowLogo_Explorer", false);
    txtFilesEncoding = websiteLabel(pnlPanel_33, "txtFilesEncoding");
    rdbEncodingAnsi = new QRadioButton(pnlPanel_33);
    rdbEncodingAnsi->setObjectName(QStringLiteral("rdbEncodingAnsi"));
    rdbEncodingUTF8 = new QRadioButton(pnlPanel_33);
    rdbEncodingUTF8->setObjectName(QStringLiteral("rdbEncodingUTF8"));
    // Both radio buttons share one parent, so Qt lets only one of them be checked.
    // FSetPublishOptions therefore reads just this one: checked means ANSI, unchecked means UTF-8.
    rdbEncodingAnsi->setChecked(true);
    general->addWidget(ckbShowLogo_Explorer, 0, 0);
    general->addWidget(txtFilesEncoding, 1, 0);
    general->addWidget(rdbEncodingAnsi, 2, 0);
    general->addWidget(rdbEncodingUTF8, 3, 0);
    connect(ckbShowLogo_Explorer, &QCheckBox::clicked, this, [this] { ckbShowLogo_ExplorerClick(); });
    // Mouse events on the message panel go to eventFilter, which lets the user drag the whole
    // window by it.
    pnlMessage->installEventFilter(this);

    QGridLayout* themes = FAddPanel(3, QStringLiteral("txtPanel_32"), txtPanel_32, QStringLiteral("pnlPanel_31"), pnlPanel_31);
    themes->setHorizontalSpacing(4);
    for (int n = 1; n <= kClassWebTheme::ThemeCount; ++n) {
        // The names count from 1 with two digits, as in pnlTheme01. The last square shows "?" and
        // stands for the user's own colours.
        QFrame* panel = websiteSwatch(pnlPanel_31, QStringLiteral("pnlTheme%1").arg(n, 2, 10, QLatin1Char('0')),
                                      n == kClassWebTheme::ThemeCount ? QStringLiteral("?") : QString(), 25);
        panel->installEventFilter(this);
        // The array counts from 0: theme 5 is element 4 and lands in row 1, column 1.
        pnlTheme[size_t(n - 1)] = panel;
        // Theme n in column (n - 1) div 3, row (n - 1) mod 3.
        themes->addWidget(panel, (n - 1) % 3, (n - 1) / 3);
    }
    QGridLayout* shades = FAddPanel(3, QStringLiteral("txtPanel_33"), txtPanel_33, QStringLiteral("pnlPanel_32"), pnlPanel_32);
    shades->setHorizontalSpacing(4);
    // One letter for each shade: the index n - 1 below stays inside this array only while
    // ShadeCount is at most seven.
    const QString previewCaptions[] = {QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("E"), QStringLiteral("V"),
                                       QStringLiteral("I"), QStringLiteral("E"), QStringLiteral("W")};
    for (int n = 1; n <= kClassWebTheme::ShadeCount; ++n) {
        QFrame* panel = websiteSwatch(pnlPanel_32, QStringLiteral("pnlPreview%1").arg(n, 2, 10, QLatin1Char('0')),
                                      previewCaptions[n - 1], 24);
        panel->setFrameStyle(QFrame::NoFrame);
        pnlPreview[size_t(n - 1)] = panel;
        shades->addWidget(panel, 0, n - 1);
    }

    // The login fields: on a panel that is never shown, so every publication goes without login.
    pnlPanel_32_OLD = new QFrame(pnlBlock[2]);
    pnlPanel_32_OLD->setObjectName(QStringLiteral("pnlPanel_32_OLD"));
    auto* login = new QGridLayout(pnlPanel_32_OLD);
    // The fields must exist although their panel stays hidden, because FRunEngine reads all three
    // for every publication.
    ckbLogin = websiteCheck(pnlPanel_32_OLD, "ckbLogin", false);
    ckbLogin->setText(QStringLiteral("Require Username and Password"));
    edtUsername = new QLineEdit(pnlPanel_32_OLD);
    edtUsername->setObjectName(QStringLiteral("edtUsername"));
    edtUsername->setMaxLength(30);
    edtPassword = new QLineEdit(pnlPanel_32_OLD);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setMaxLength(30);
    edtPassword->setEchoMode(QLineEdit::Password);
    login->addWidget(ckbLogin, 0, 0, 1, 2);
    login->addWidget(new QLabel(QStringLiteral("Username"), pnlPanel_32_OLD), 1, 0);
    login->addWidget(edtUsername, 1, 1);
    login->addWidget(new QLabel(QStringLiteral("Password"), pnlPanel_32_OLD), 2, 0);
    login->addWidget(edtPassword, 2, 1);
    pnlPanel_32_OLD->hide();

    // Block 4: publish and open (the frame's panel), change the published site, its links.
    QGridLayout* change = FAddPanel(4, QStringLiteral("txtPanel_42"), txtPanel_42, QStringLiteral("pnlPanel_42"), pnlPanel_42);
    btnThemeBig = websiteButton(pnlPanel_42, "btnThemeBig", actApplyTheme, true);
    SpeedButton1 = websiteButton(pnlPanel_42, "SpeedButton1", actApplyTemplate, true);
    change->addWidget(btnThemeBig, 0, 0);
    change->addWidget(SpeedButton1, 1, 0);
    QGridLayout* links = FAddPanel(4, QStringLiteral("txtPanel_43"), txtPanel_43, QStringLiteral("pnlPanel_43"), pnlPanel_43);
    btnLinkAnalysis = websiteButton(pnlPanel_43, "btnLinkAnalysis", actViewLinks, true);
    lblLinkAnalysis = websiteLabel(pnlPanel_43, "lblLinkAnalysis");
    lblLinkAnalysis->setText(QStringLiteral("Valid links: 0 / 0"));
    lblLinkAnalysis->setAlignment(Qt::AlignCenter);
    links->addWidget(btnLinkAnalysis, 0, 0);
    links->addWidget(lblLinkAnalysis, 1, 0);

    // The dialog owns the colour dialog as its parent; WebTheme only gets the pointer, further
    // down.
    dlgColor = new QColorDialog(this);
    dlgColor->setObjectName(QStringLiteral("dlgColor"));

    pQryWork1 = std::make_unique<AdoQuery>();
    pQryWork2 = std::make_unique<AdoQuery>();
    pQryWork3 = std::make_unique<AdoQuery>();
    pQryKeepAlive = std::make_unique<AdoQuery>();

    // Creation: the folders, the publisher's controls and the theme; without the queries the
    // resource's texts stay.
    const QString folder = kfgAddBackslash(kfgProgramFolder()) + kClassWebsite::WebsiteFolder + u'/';
    if (!FPrepareQueries()) {
        // The constructor returns normally with CreateFailed set. In this state Website has no
        // controls or queries, WebTheme has no panels and no selected theme, and FSetTexts has not
        // run.
        CreateFailed = true;
        FQueriesFailed();
        return;
    }
    FLendQueries();
    Website.cSetControls(lblSource, lblTarget, pnlMessage, barExecution);
    Website.cSetTemplateLabels(valTemplate_HMTL, valTemplate_CSS, valTemplate_Image, lblLinkAnalysis);
    Website.cSetLogoCheckBox(ckbShowLogo_Explorer);
    Website.FSetDir_Source(folder);
    // Source and target start as the same folder. FRefreshActions keeps actApplyTemplate disabled
    // while both boxes show the same text, so customisations can be applied only after one of the
    // folders has been changed.
    Website.FSetDir_Target(folder);
    WebTheme.cColorDialog_Set(dlgColor);
    WebTheme.cThemePanels_Set(pnlTheme);
    WebTheme.cShadePanels_Set(pnlPreview);
    // Element 1 is the second square, pnlTheme02, which makes it the initial theme. It is selected
    // after WebTheme has received its colour dialog and both sets of panels.
    WebTheme.cTheme_Select(pnlTheme[1]);
    FSetTexts();
}

TfrmExportWebsite::~TfrmExportWebsite() = default;

void TfrmExportWebsite::FQueriesFailed()
{
    kfgMessageError(websiteQueriesFailed);
}

void TfrmExportWebsite::FLendQueries()
{
    // Website gets raw pointers while the dialog keeps ownership. FPrepareQueries reuses existing
    // query objects instead of replacing them, so pointers lent earlier stay valid when the
    // connection changes.
    Website.cSetDatasets(pQryWork1.get(), pQryWork2.get(), pQryWork3.get(), pQryKeepAlive.get());
}

// Makes the four queries ready on the current connection and can be called any number of times. It
// returns false without services, without a connection or after a standard exception, and shows no
// message itself: cSetSource just passes the false on, while the other callers report it through
// FQueriesFailed.
bool TfrmExportWebsite::FPrepareQueries()
{
    try {
        if (!Services || !Services->pConnection)
            return false;
        // The three work queries get 120 seconds for a command, the keep-alive query only 3.
        const struct
        {
            std::unique_ptr<AdoQuery>* Query;
            int Seconds;
        } queries[] = {{&pQryWork1, 120}, {&pQryWork2, 120}, {&pQryWork3, 120}, {&pQryKeepAlive, 3}};
        for (const auto& entry : queries) {
            if (!*entry.Query)
                *entry.Query = std::make_unique<AdoQuery>();
            AdoQuery& query = **entry.Query;
            // Closing comes before the change of connection and gives up whatever result an
            // earlier use left open.
            query.Close();
            // A reconnection replaces the main window's connection: bound anew each time.
            query.SetConnection(Services->pConnection);
            query.SetReadOnly(true);
            query.SetCommandTimeout(entry.Seconds);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Writes the captions from two tables, one for actions and one for controls. It reaches into every
// block, so the constructor calls it last, when all the controls exist.
void TfrmExportWebsite::FSetTexts()
{
    const struct
    {
        QAction* Action;
        const char16_t* Text;
    } actions[] = {{actSave, u"Publicar Website"},
                   {actOpen, u"Abrir Website Publicado"},
                   {actHelp, u"Ayuda"},
                   {actClose, u"Cerrar"},
                   {actApplyTheme, u"Aplicar Tema de Colores"},
                   {actApplyTemplate, u"Aplicar Customizaciones"},
                   {actViewLinks, u"Ver Análisis"}};
    for (const auto& entry : actions)
        entry.Action->setText(QString::fromUtf16(entry.Text));
    const struct
    {
        QWidget* Control;
        const char16_t* Text;
    } texts[] = {{pnlTitle[0], u"DEFINIR CONTENIDO"},
                 {txtPanel_11, u"ALCANCE DE LA EXPORTACIÓN"},
                 {rdbDatabase, u"Proyecto completo (recomendado)"},
                 {rdbGroup, u"Grupo y todo su contenido"},
                 {rdbModelList, u"Modelo y todos sus subniveles"},
                 {rdbModelSingle, u"Solo modelo seleccionado"},
                 {txtPanel_13, u"INFORMACIÓN DE LOS OBJETOS"},
                 {ckbExportObjProp, u"Propiedades"},
                 {ckbExportObjOcc, u"Ocurrencias"},
                 {ckbExportObjCxn, u"Relaciones"},
                 {pnlTitle[1], u"DEFINIR CARPETAS"},
                 {txtPanel_21, u"CARPETA PARA EL NUEVO WEBSITE"},
                 {txtHomepage, u"Página de inicio: Index.html"},
                 {txtPanel_22, u"CARPETA CON CUSTOMIZACIONES"},
                 {txtTemplate_Root, u"Contenido en raíz de la carpeta"},
                 {txtTemplate_HTML, u"Archivos .HTML (páginas)"},
                 {txtTemplate_Styles, u"Contenido subcarpeta VIMO_Styles"},
                 {txtTemplate_CSS, u"Archivos .CSS (estilos)"},
                 {txtTemplate_Image, u"Archivos .PNG (imágenes)"},
                 {pnlTitle[2], u"DEFINIR OPCIONES"},
                 {txtPanel_31, u"OPCIONES GENERALES"},
                 {ckbShowLogo_Explorer, u"Mostrar logotipo en el Website"},
                 {txtFilesEncoding, u"Codificación de los archivos HTML"},
                 {rdbEncodingAnsi, u"ANSI"},
                 {rdbEncodingUTF8, u"UTF-8"},
                 {txtPanel_32, u"SELECCIONAR TEMA DE COLORES"},
                 {txtPanel_33, u"COLORES DEL TEMA SELECCIONADO"},
                 {pnlTitle[3], u"EXPORTAR WEBSITE"},
                 {txtPanel_41, u"PUBLICAR Y VISUALIZAR"},
                 {txtPanel_42, u"CAMBIAR WEBSITE PUBLICADO"},
                 {txtPanel_43, u"VALIDACIÓN DE LINKS DEL WEBSITE"}};
    for (const auto& entry : texts) {
        const QString text = QString::fromUtf16(entry.Text);
        // Check boxes and radio buttons both count as QAbstractButton. A control that is neither a
        // label nor a button is passed over silently, so a new kind of control in the table needs
        // its own branch here.
        if (auto* label = qobject_cast<QLabel*>(entry.Control))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(entry.Control))
            button->setText(text);
    }
    // With an empty text the button shows its icon alone. The tool tip must then be set
    // explicitly, because an action without one of its own offers its text.
    actDefineTarget->setText(QString());
    actDefineTarget->setToolTip(QStringLiteral("Cambiar carpeta"));
    actDefineSource->setToolTip(QStringLiteral("Cambiar carpeta"));
    pnlTheme.back()->setToolTip(QStringLiteral("Personalizar tema de colores"));
    // Runs after the texts are set, since it copies them. The two folder actions are left out
    // because they have just received tool tips of their own.
    for (QAction* action : {actSave, actOpen, actHelp, actClose, actApplyTheme, actApplyTemplate, actViewLinks})
        action->setToolTip(action->text());
}

// Takes over the explorer's selection and enables the scopes it allows. False means that the
// queries could not be prepared or that no database was given; the second case is reported to the
// user here.
bool TfrmExportWebsite::cSetSource(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID, int pLevel)
{
    if (!FPrepareQueries())
        return false;
    FLendQueries();
    // One query serves the three name lookups below, which run one after another.
    AdoQuery* names = pQryWork2.get();
    if (pDatabaseID.isEmpty()) {
        DatabaseID.clear();
        DatabaseName.clear();
        rdbDatabase->setEnabled(false);
        kfgMessageError(websiteHeading + QStringLiteral("\r\n \r\n Sistema no puede \r\n \r\n exportar sin una fuente "));
        return false;
    }
    DatabaseID = pDatabaseID;
    DatabaseName = kfgGetDatabaseName(names, DatabaseID);
    rdbDatabase->setEnabled(true);
    // The level limits how deep the scope may go. With all IDs given, level -1 allows the group
    // but clears the model, level 0 allows both, and level -2 leaves only the whole project.
    const bool group = !pGroupID.isEmpty() && pLevel >= -1;
    GroupID = group ? pGroupID : QString();
    GroupName = group ? kfgGetGroupName(names, GroupID) : QString();
    rdbGroup->setEnabled(group);
    const bool model = !pModelID.isEmpty() && pLevel >= 0;
    // A model that is not allowed is cleared and not just disabled, so no ID from an earlier
    // selection remains.
    ModelID = model ? pModelID : QString();
    ModelName = model ? kfgGetModelName(names, ModelID) : QString();
    rdbModelSingle->setEnabled(model);
    rdbModelList->setEnabled(model);
    return true;
}

void TfrmExportWebsite::FShowing()
{
    if (!FPrepareQueries()) {
        FQueriesFailed();
        return;
    }
    FLendQueries();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    pnlMessage->clear();
    lblLinkAnalysis->clear();
    // Every showing starts with the whole project, whatever the explorer's selection.
    rdbDatabase->setChecked(true);
    // setChecked sends no clicked signal, so the handler is called by hand to bring the scope in
    // line with the button.
    rdbDatabaseClick();
    Website.FCustomFiles_Check();
    FRefreshActions();
    QApplication::restoreOverrideCursor();
}

// ---- action states and the busy switch ----------------------------------------------------------

void TfrmExportWebsite::FRefreshActions()
{
    // The two ticks are passed along because they take part in the question whether the site is
    // complete. A change of either can therefore change the answer for the same folder.
    const bool site = Website.cSiteFiles_Exist(ckbExportObjProp->isChecked(), ckbShowLogo_Explorer->isChecked());
    actOpen->setEnabled(site);
    actApplyTheme->setEnabled(site);
    // Applying customisations needs a published site and a source other than the target. The
    // folders are compared as the texts in the two boxes, so case counts.
    actApplyTemplate->setEnabled(site && lblSource->text() != lblTarget->text());
    actViewLinks->setEnabled(Website.cLinksReport_Exists());
}

void TfrmExportWebsite::FRefreshAfterRun()
{
    FRefreshActions();
    QString index;
    // Replaces the state that FRefreshActions has just given actOpen, so it must come second.
    // After a run the index file alone decides whether the site can be opened, until the next
    // FRefreshActions.
    actOpen->setEnabled(Website.cIndexFile_Get(index));
}

// Switches the dialog between busy and idle. The calls come in pairs, false before the work and
// true after it, because each busy call puts one wait cursor on the application's stack and each
// idle call takes one off.
void TfrmExportWebsite::FSetIdle(bool pIdle)
{
    // Disabling a block also disables everything inside it, so the single controls keep their own
    // state and come back with it.
    for (QWidget* control : {static_cast<QWidget*>(pnlMenu), static_cast<QWidget*>(pnlBlock[0]),
                             static_cast<QWidget*>(pnlBlock[1]), static_cast<QWidget*>(pnlBlock[2]),
                             static_cast<QWidget*>(pnlBlock[3])})
        control->setEnabled(pIdle);
    for (QAction* action : {actHelp, actClose, actSave})
        action->setEnabled(pIdle);
    if (pIdle) {
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        // The four site actions are not enabled here, because their state depends on the files of
        // the site. The caller has to run FRefreshActions afterwards.
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QAction* action : {actOpen, actApplyTheme, actApplyTemplate, actViewLinks})
        action->setEnabled(false);
    lblLinkAnalysis->clear();
}

// Hands Website everything a run needs: scope, object options, encoding, logo and styles. On false
// the caller must not go on, since some settings may already have been passed and others not.
bool TfrmExportWebsite::FSetPublishOptions()
{
    try {
        QTreeWidgetItem *project = nullptr, *group = nullptr, *model = nullptr;
        if (const kClassExplorerServices* services = kfgExplorerServices()) {
            const kClassProcessExplorer& explorer = services->ProcessExplorer;
            project = explorer.cFindNodeByID(DatabaseID);
            // The comparisons rely on the order of the scope values: group is looked up from
            // eExportGroup upwards and model from eExportModelSingle upwards. Below these values
            // the pointers stay null, and a new scope must be placed in the enum accordingly.
            if (SourceScope >= eExportGroup)
                group = explorer.cFindNodeByID(GroupID);
            if (SourceScope >= eExportModelSingle)
                model = explorer.cFindNodeByID(ModelID);
        }
        // Reached with null when there are no explorer services or the project is not in the tree.
        // Neither case can be published.
        if (!project)
            return false;
        Website.cSetScope(SourceScope, DatabaseID, GroupID, ModelID, project, group, model);
        // Each box's own state: its block is disabled while the dialog publishes.
        const auto ticked = [](const QCheckBox* pBox) {
            // isEnabled() would be false for all three boxes during a publication, because
            // FSetIdle(false) disables the block around them. This attribute is set only when the
            // box itself was disabled.
            return !pBox->testAttribute(Qt::WA_ForceDisabled) && pBox->isChecked();
        };
        Website.cSetObjectOptions(ticked(ckbExportObjProp), ticked(ckbExportObjOcc), ticked(ckbExportObjCxn));
        Website.cSetEncoding(rdbEncodingAnsi->isChecked());
        // No state is passed, because Website received the check box itself in the constructor.
        Website.cSetShowLogo();
        QString model_, explorerCss, report, welcome, highlight;
        WebTheme.cStyleModel_Get(model_);
        WebTheme.cStyleExplorer_Get(explorerCss);
        WebTheme.cStyleReport_Get(report);
        WebTheme.cStyleWelcome_Get(welcome);
        // Without a script colour the run is called off before any style reaches Website.
        if (!WebTheme.cScriptColor_Get(highlight))
            return false;
        Website.cSetStyles(model_, explorerCss, report, welcome, highlight);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- the actions --------------------------------------------------------------------------------

void TfrmExportWebsite::actDefineTargetExecute()
{
    QString folder = Website.TargetDir;
    // The variable goes in with the current folder and is read back afterwards. No result is
    // checked, so whatever it holds then is set as the target.
    kfgSelectFolder(folder);
    Website.FSetDir_Target(folder);
    FRefreshActions();
}

void TfrmExportWebsite::actDefineSourceExecute()
{
    QString folder = Website.SourceDir;
    kfgSelectFolder(folder);
    Website.FSetDir_Source(folder);
    // The new source may now equal the target or differ from it, which decides whether
    // actApplyTemplate is enabled.
    FRefreshActions();
}

// False means that the options could not be collected and nothing was published. True means only
// that cPublish returned; whether there is a site to open is found out by FRefreshAfterRun.
bool TfrmExportWebsite::FRunEngine()
{
    if (!FSetPublishOptions())
        return false;
    Website.cPublish(ckbLogin->isChecked(), edtUsername->text(), edtPassword->text());
    FRefreshAfterRun();
    return true;
}

void TfrmExportWebsite::actSaveExecute()
{
    // FSetIdle(false) disables actSave, so a second call during a running publication ends here.
    if (!actSave->isEnabled())
        return;
    if (!FPrepareQueries()) {
        FQueriesFailed();
        return;
    }
    FLendQueries();
    // Both the hook and the timer it returns may be missing, so each later use tests the pointer
    // first.
    QTimer* autosave = MainHooks.AutosaveTimer ? MainHooks.AutosaveTimer() : nullptr;
    QTimer* ping = MainHooks.ServerPingTimer ? MainHooks.ServerPingTimer() : nullptr;
    // The running state is noted before the timers are stopped. A timer that was off before the
    // publication then stays off after it.
    const bool autosaveOn = autosave && autosave->isActive();
    const bool pingOn = ping && ping->isActive();
    // The timers and the controls come back whatever the publication does.
    auto restore = [&] {
        if (autosave && autosaveOn)
            autosave->start();
        if (ping && pingOn)
            ping->start();
        FSetIdle(true);
    };
    FSetIdle(false);
    if (autosave)
        autosave->stop();
    if (ping)
        ping->stop();
    QString failure;
    try {
        FRunEngine();
    } catch (const std::exception& error) {
        // The text is only kept for now; a message box opened here would appear over a disabled
        // dialog with the wait cursor still on.
        failure = kfgErrorText(error);
    } catch (...) {
        failure = QStringLiteral("Error desconocido");
    }
    restore();
    // Qt's event loop carries no exceptions: the failure is shown here, after the restore.
    if (!failure.isEmpty())
        kfgMessageError(failure);
    // Needed after success and failure alike, because FSetIdle(true) leaves the four site actions
    // disabled.
    FRefreshActions();
}

void TfrmExportWebsite::FFileMissing(const QString& pPath)
{
    kfgMessageError(websiteHeading + QStringLiteral("\r\n \r\n Sistema no puede \r\n \r\n encontrar el archivo \r\n \r\n ")
                    + pPath);
}

void TfrmExportWebsite::actOpenExecute()
{
    QString path;
    // The file is looked up again at the click, since it may have gone since the action was
    // enabled. In that case the expected path is shown to the user.
    if (Website.cIndexFile_Get(path))
        kfgShellOpen(path, QString());
    else
        FFileMissing(Website.TargetDir + QStringLiteral("Index.html"));
}

void TfrmExportWebsite::actViewLinksExecute()
{
    QString path;
    if (Website.cLinksReport_Get(path))
        kfgShellOpen(path, QString());
    else
        FFileMissing(Website.TargetDataDir + QStringLiteral("@Website_Links.html"));
}

void TfrmExportWebsite::actApplyThemeExecute()
{
    // The colours of the selected theme reach Website only through FSetPublishOptions, so it must
    // run before the theme is applied, although no content is published here.
    if (!FSetPublishOptions())
        return;
    Website.cTheme_Apply();
    FRefreshAfterRun();
}

void TfrmExportWebsite::actApplyTemplateExecute()
{
    // A failure has been shown by the publisher; the site's files may have changed either way.
    Website.cCustomization_Apply();
    FRefreshActions();
}

void TfrmExportWebsite::ckbShowLogo_ExplorerClick()
{
    // The logo tick is one of the two that FRefreshActions passes to the site check, so the
    // actions may change with it.
    FRefreshActions();
}

// Does two jobs: it moves the window when the message panel is dragged, and it selects a theme
// when one of the squares is clicked. Returning true ends the handling of an event; everything
// else goes on to the base dialog.
bool TfrmExportWebsite::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    if (pWatched == pnlMessage
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(pEvent);
        switch (type) {
        case QEvent::MouseButtonPress:
            if (mouse->button() != Qt::LeftButton)
                break;
            // The distance from the window's corner to the pointer stays constant during a drag.
            // With the pointer at (500, 300) and the window at (420, 260) it is (80, 40), so a
            // pointer at (530, 310) puts the window at (450, 270).
            MessageDragOffset = mouse->globalPosition().toPoint() - window()->pos();
            // The window system is asked to do the move first. Only when there is no window handle
            // or the request is refused does MessageDragging become true, and the two cases below
            // then move the window by hand.
            MessageDragging = !(window()->windowHandle() && window()->windowHandle()->startSystemMove());
            return true;
        case QEvent::MouseMove:
            // The button state is tested as well, so that a release that never arrived here does
            // not leave the window following the pointer.
            if (!MessageDragging || !(mouse->buttons() & Qt::LeftButton))
                break;
            window()->move(mouse->globalPosition().toPoint() - MessageDragOffset);
            return true;
        case QEvent::MouseButtonRelease:
            if (mouse->button() != Qt::LeftButton || !MessageDragging)
                break;
            MessageDragging = false;
            return true;
        default:
            break;
        }
    }
    // The type is tested before the cast, because only then is the event known to be a mouse
    // event. Selecting on release means that pressing the button alone changes nothing.
    if (pEvent->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
        for (QFrame* panel : pnlTheme)
            if (pWatched == panel) {
                // The squares count as clicked wherever the release falls, as its position is not
                // tested.
                WebTheme.cTheme_Select(panel);
                return true;
            }
    }
    return TfrmExportDialog::eventFilter(pWatched, pEvent);
}
