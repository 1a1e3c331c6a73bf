// The pattern menus of the canvas, one per family of model types: each pattern opens "Horizontal"
// and "Vertical", each of those the counts. The canvas press chooses the menu and hides what the
// methodology does not offer; the count entries start the pattern builders.

#include "editor/TfrmModel.h"

#include "diagram/kClassMiniObjects.h"
#include "editor/kClassEditorServices.h"
#include "methodology/kClassMethodology.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPainter>

#include <initializer_list>
#include <vector>

namespace {

// A pattern: its entry, its orientation entries and their count entries (names in caption order;
// an empty name leaves the entry unnamed).
struct patternEntry
{
    // An object name, not a visible text: patternSubmenu puts it on both the submenu and its
    // action, and FPopupImagesBuild looks pattern entries up by it. Renaming a pattern here means
    // renaming it in that method's entry table too, or the pattern loses its picture without any
    // error.
    const char* Name;
    const char* Caption;
    // Horizontal and Vertical are object names as well; the visible captions of the two
    // orientation entries are fixed in patternAdd.
    const char* Horizontal;
    const char* Vertical;
    // The length of each list decides how many count entries are made, since patternAdd adds one
    // per name. The lists do not own their strings, and a list written inside a patternAdd call
    // lives only until that call's statement ends, so patternAdd uses them up while it runs and
    // must not keep them for a later click.
    std::initializer_list<const char*> HorizontalCounts;
    std::initializer_list<const char*> VerticalCounts;
};

QMenu* patternSubmenu(QMenu* pParent, const QString& pName, const QString& pCaption)
{
    // The parent given here is what owns the submenu: QMenu::addMenu does not take ownership of a
    // menu passed to it. It also places the submenu in the parent's object tree, which the
    // recursive findChild in FPopupImagesBuild depends on.
    auto* menu = new QMenu(pCaption, pParent);
    menu->setObjectName(pName);
    // The press and the texts find entries as actions by name.
    menu->menuAction()->setObjectName(pName);
    pParent->addMenu(menu);
    return menu;
}

// "&N" gives N; 0 for any other caption.
int patternCount(const QAction* pAction)
{
    // The text after the first ampersand must be a number as a whole. "&3" gives 3, while
    // "&Horizontal" gives 0 because toInt yields 0 when it fails, and a caption without an
    // ampersand gives 0 directly.
    const QString text = pAction->text();
    const int amp = text.indexOf(QLatin1Char('&'));
    return amp < 0 ? 0 : text.mid(amp + 1).toInt();
}

// The submenu pictures: orientation and count entries, and the organisation and position
// patterns under the activity entry.
struct patternLevelIcons
{
    QIcon Horizontal, Vertical, Organisation, Position, CountsHorizontal, CountsVertical;
};

QPixmap patternLevelPicture(const std::function<void(QPainter&)>& pDraw)
{
    // A new QImage holds undefined pixels, so the transparent fill must come before the painter
    // starts. The pen and brush set below are defaults that pDraw may replace.
    QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x3C, 0x3C, 0x3C), 1));
    painter.setBrush(QColor(0x9C, 0xC3, 0xE6));
    pDraw(painter);
    // Painting has to be finished before the image is converted, so the painter is ended
    // explicitly instead of being left to its destructor, which would run after the return value
    // is built.
    painter.end();
    return QPixmap::fromImage(picture);
}

// Three boxes joined in a row or a column.
QPixmap patternOrientationPicture(bool pVertical)
{
    return patternLevelPicture([pVertical](QPainter& pPainter) {
        const auto at = [pVertical](int pStep) {
            // The step of 5.5 leaves a gap of 1.5 between boxes 4 long. Along the growing
            // direction they cover 0.5 to 4.5, 6 to 10 and 11.5 to 15.5, which just fits the 16
            // pixel picture.
            return pVertical ? QRectF(4.5, 0.5 + 5.5 * pStep, 7, 4) : QRectF(0.5 + 5.5 * pStep, 5.5, 4, 5);
        };
        // The joining line is drawn first, from the centre of the first box to that of the last,
        // so the filled boxes drawn afterwards cover it and it shows only in the gaps.
        pPainter.drawLine(at(0).center(), at(2).center());
        for (int step = 0; step < 3; ++step)
            pPainter.drawRect(at(step));
    });
}

// Dots running the way the pattern grows, ending in an arrow head.
QPixmap patternCountPicture(bool pVertical)
{
    return patternLevelPicture([pVertical](QPainter& pPainter) {
        pPainter.setBrush(QColor(0x3C, 0x3C, 0x3C));
        // Works in coordinates along and across the growing direction, so one set of numbers
        // serves both pictures. For the arrow tip, point(15, 0) becomes (15, 8) when horizontal
        // and (8, 15) when vertical.
        const auto point = [pVertical](double pAlong, double pAcross) {
            return pVertical ? QPointF(8 + pAcross, pAlong) : QPointF(pAlong, 8 + pAcross);
        };
        for (double along : {2.5, 6.5})
            pPainter.drawEllipse(point(along, 0), 1.5, 1.5);
        pPainter.drawPolygon(QPolygonF({point(10, -3.5), point(15, 0), point(10, 3.5)}));
    });
}

// Fills both lists for the caller and returns icons made from the same pictures. The returned
// values are matched to the fields of patternLevelIcons by position, so a field that is added or
// moved there needs the same change in the return statement, and the indexes must follow the order
// in which the lists are filled.
patternLevelIcons patternLevelsBuild(QList<QPixmap>& pLevel2, QList<QPixmap>& pLevel3)
{
    pLevel2 = {patternOrientationPicture(false), patternOrientationPicture(true),
               // An organisational unit: an oval with its stroke.
               patternLevelPicture([](QPainter& pPainter) {
                   pPainter.setBrush(QColor(0xFF, 0xF2, 0xB3));
                   pPainter.drawEllipse(QRectF(0.5, 3.5, 15, 9));
                   pPainter.drawLine(QPointF(4, 4), QPointF(4, 12));
               }),
               // A position: head and shoulders.
               patternLevelPicture([](QPainter& pPainter) {
                   pPainter.setBrush(QColor(0xFF, 0xF2, 0xB3));
                   pPainter.drawEllipse(QRectF(5, 1.5, 6, 6));
                   // Qt measures these angles in sixteenths of a degree, so 180 * 16 is the upper
                   // half of the ellipse. Its rectangle reaches from 8.5 to 21.5, below the
                   // picture, but the flat edge of the half lies at 15 and stays visible.
                   pPainter.drawChord(QRectF(2, 8.5, 12, 13), 0, 180 * 16);
               })};
    pLevel3 = {patternCountPicture(false), patternCountPicture(true)};
    return {QIcon(pLevel2[0]), QIcon(pLevel2[1]), QIcon(pLevel2[2]),
            QIcon(pLevel2[3]), QIcon(pLevel3[0]), QIcon(pLevel3[1])};
}

// Builds the pattern's entries with counts pFirst.. under "&Horizontal" and "&Vertical". pBuild
// receives (count, vertical), the count read from the entry's caption or, with pCountFromTag,
// from the count the entry carries; null leaves the count entries disabled.
QMenu* patternAdd(QMenu* pMenu, const patternLevelIcons& pIcons, const patternEntry& pEntry, int pFirst,
                  const std::function<void(int, bool)>& pBuild, bool pCountFromTag = false)
{
    // Captions are decoded as UTF-8 because they contain accented letters; the object names are
    // plain ASCII, for which Latin-1 is enough.
    QMenu* pattern = patternSubmenu(pMenu, QLatin1String(pEntry.Name), QString::fromUtf8(pEntry.Caption));
    for (bool vertical : {false, true}) {
        QMenu* orientation =
            patternSubmenu(pattern, QLatin1String(vertical ? pEntry.Vertical : pEntry.Horizontal),
                           vertical ? QStringLiteral("&Vertical") : QStringLiteral("&Horizontal"));
        orientation->menuAction()->setIcon(vertical ? pIcons.Vertical : pIcons.Horizontal);
        // Numbering starts at pFirst and follows the list order. Seven names from 2 give "&2" to
        // "&8", and eight names from 1 give "&1" to "&8", so every caption keeps a single digit
        // that also works as its keyboard shortcut. Reordering the names moves them to other
        // counts.
        int count = pFirst;
        for (const char* name : vertical ? pEntry.VerticalCounts : pEntry.HorizontalCounts) {
            QAction* item = orientation->addAction(vertical ? pIcons.CountsVertical : pIcons.CountsHorizontal,
                                                   QStringLiteral("&%1").arg(count));
            item->setObjectName(QLatin1String(name));
            // The task line reads its count from here rather than from the caption.
            item->setData(count);
            // The lambda holds its own copy of pBuild, which is needed because the callers pass a
            // temporary that is gone long before the user clicks. The item pointer stays usable
            // because pMenu is the connection's context and the item's ancestor. The count is read
            // at the click, not stored at build time.
            if (pBuild)
                QObject::connect(item, &QAction::triggered, pMenu, [item, vertical, pBuild, pCountFromTag] {
                    pBuild(pCountFromTag ? item->data().toInt() : patternCount(item), vertical);
                });
            else
                item->setEnabled(false);
            ++count;
        }
    }
    // Returning the pattern's submenu lets a caller give its action a picture, as the organisation
    // and position patterns do.
    return pattern;
}

// The pattern entries' pictures: one thumbnail cell of an object type.
const QSize kPatternImageSize(kClassMiniObjects::CellWidth, kClassMiniObjects::CellHeight);

// Eight unnamed count entries.
constexpr std::initializer_list<const char*> kPatternEight = {"", "", "", "", "", "", "", ""};

}  // namespace

void TfrmModel::FPatternMenusInstall()
{
    // The form owns the five menus as their parent. Each run creates a new set and replaces the
    // pointers while the previous menus would remain children of the form, so this belongs in the
    // form's one-time setup.
    popVAC = new QMenu(this);
    popVAC->setObjectName(QStringLiteral("popVAC"));
    popEPC = new QMenu(this);
    popEPC->setObjectName(QStringLiteral("popEPC"));
    popORG = new QMenu(this);
    popORG->setObjectName(QStringLiteral("popORG"));
    popSYS = new QMenu(this);
    popSYS->setObjectName(QStringLiteral("popSYS"));
    popBPMN = new QMenu(this);
    popBPMN->setObjectName(QStringLiteral("popBPMN"));
    // Only the five top menus are connected, so popEPCPopup runs when a pattern menu is about to
    // open and not again for each submenu the user moves through.
    for (QMenu* menu : {popVAC, popEPC, popORG, popSYS, popBPMN})
        connect(menu, &QMenu::aboutToShow, this, &TfrmModel::popEPCPopup);
    const patternLevelIcons levels = patternLevelsBuild(imgPopLevel2, imgPopLevel3);

    // The value-chain patterns take the process type of the moment as every type they need.
    patternAdd(popVAC, levels,
               {"mnuVacLine", "Processo não conectado", "mnuVacLineH", "mnuVacLineV",
                {"N120", "MenuItem17", "MenuItem18", "MenuItem25", "MenuItem26", "MenuItem27", "MenuItem28",
                 "MenuItem29"},
                {"N121", "MenuItem32", "MenuItem33", "MenuItem34", "MenuItem35", "MenuItem36", "MenuItem37",
                 "MenuItem38"}},
               1, [this](int pCount, bool pVertical) {
                   // The default type is asked for inside the lambda, at the click. Reading it
                   // while the menus are built would freeze the type that was current at that
                   // moment.
                   FPatternLine(pCount, pVertical, FDefaultVacProcessType(), false);
               });
    patternAdd(popVAC, levels,
               {"mnuVacTree", "Processo com formato árvore", "mnuVacTreeH", "mnuVacTreeV",
                {"N122", "MenuItem42", "MenuItem43", "MenuItem44", "MenuItem45", "MenuItem46", "MenuItem47",
                 "MenuItem48"},
                {"N123", "MenuItem51", "MenuItem52", "MenuItem53", "MenuItem54", "MenuItem55", "MenuItem56",
                 "MenuItem57"}},
               1, [this](int pCount, bool pVertical) {
                   // Asked once and passed twice, so both type arguments of the tree are certain
                   // to be equal.
                   const int type = FDefaultVacProcessType();
                   FPatternTree(pCount, pVertical, type, type);
               });
    patternAdd(popVAC, levels,
               {"mnuVacLadder", "Processo com formato letra L", "mnuVacLadderH", "mnuVacLadderV",
                {"N124", "MenuItem61", "MenuItem62", "MenuItem63", "MenuItem64", "MenuItem65", "MenuItem66",
                 "MenuItem67"},
                {"N125", "MenuItem70", "MenuItem71", "MenuItem72", "MenuItem73", "MenuItem74", "MenuItem75",
                 "MenuItem76"}},
               1, [this](int pCount, bool pVertical) {
                   const int type = FDefaultVacProcessType();
                   FPatternLShape(pCount, pVertical, type, type);
               });

    // The task line's entries share one handler per orientation, which reads the entry's count.
    patternAdd(popBPMN, levels, {"mnuBpmnActivity", "Tarefa", "mnuBpmnActivityH", "mnuBpmnActivityV", kPatternEight,
                         kPatternEight}, 1, [this](int pCount, bool pVertical) {
                   FPatternLine(pCount, pVertical, FDefaultBpmnTaskType(), true);
               }, true);
    // The branch patterns start at 2 and have seven names per orientation, so they offer 2 to 8.
    // The type number in the lambda, here 151, is repeated in the types list of FPopupImagesBuild,
    // which draws the entry's picture; change both together.
    patternAdd(popBPMN, levels,
               {"mnuBpmnAnd", "Lógica E", "mnuBpmnAndH", "mnuBpmnAndV",
                {"N217", "N317", "N417", "N517", "N69", "N79", "N89"},
                {"N218", "N318", "N418", "N518", "N610", "N710", "N810"}},
               2, [this](int pCount, bool pVertical) {
                   FTemplateBranches(pCount, pVertical, 151, FDefaultBpmnTaskType());
               });
    patternAdd(popBPMN, levels,
               {"mnuBpmnXorOnly", "Lógica OU Exclusivo", "mnuBpmnXorOnlyH", "mnuBpmnXorOnlyV",
                {"N219", "N319", "N419", "N519", "N622", "N722", "N824"},
                {"N220", "N320", "N420", "N520", "N623", "N723", "N825"}},
               2, [this](int pCount, bool pVertical) {
                   FTemplateBranches(pCount, pVertical, 154, FDefaultBpmnTaskType());
               });
    patternAdd(popBPMN, levels,
               {"mnuBpmnXorEvent", "Lógica OU Exclusivo (com evento)", "mnuBpmnXorEventH", "mnuBpmnXorEventV",
                {"N221", "N321", "N421", "N521", "N624", "N724", "N826"},
                {"N222", "N322", "N422", "N522", "N625", "N725", "N827"}},
               2, [this](int pCount, bool pVertical) {
                   // Uses the same 154 as the pattern above, so both entries share one picture in
                   // FPopupImagesBuild. The difference is the builder and the extra type 170 it
                   // receives.
                   FTemplateEventBranches(pCount, pVertical, 154, 170, FDefaultBpmnTaskType());
               });

    // "&Atividade" holds, besides its own orientations, the organisation and position patterns.
    QMenu* activity = patternSubmenu(popEPC, QStringLiteral("mnuActivity"), QStringLiteral("&Atividade"));
    {
        // Adds an orientation directly under the activity entry, where patternAdd would put in one
        // more pattern level. It captures by reference, which is fine because it is only called
        // within this block; the click handler inside captures its count and orientation by value
        // because it outlives the block.
        const auto counts = [&](const char* pName, const char* pCaption,
                                std::initializer_list<const char*> pNames) {
            QMenu* orientation = patternSubmenu(activity, QLatin1String(pName), QString::fromUtf8(pCaption));
            // The orientation is derived from the caption, so the text passed in must be exactly
            // "&Vertical"; any other caption gives a horizontal pattern with horizontal pictures.
            const bool vertical = orientation->title() == QStringLiteral("&Vertical");
            orientation->menuAction()->setIcon(vertical ? levels.Vertical : levels.Horizontal);
            int count = 1;
            for (const char* name : pNames) {
                QAction* item = orientation->addAction(vertical ? levels.CountsVertical : levels.CountsHorizontal,
                                                       QStringLiteral("&%1").arg(count));
                item->setObjectName(QLatin1String(name));
                item->setData(count);
                connect(item, &QAction::triggered, this, [this, count, vertical] {
                    FPatternLine(count, vertical, FDefaultEpcFunctionType(), true);
                });
                ++count;
            }
        };
        // The organisation and position patterns: (system type, organisation type) fixed, the
        // activity the function type of the moment.
        const auto assigned = [this](int pSystemType, int pOrganisationType) {
            // The inner lambda copies both types, since the parameters of the outer one are gone
            // when a count entry is clicked. In the calls below, 30 goes with the captions naming
            // a Sistema, 31 with those naming a Módulo, and 0 with those naming neither; 20 and 21
            // separate Organização from Cargo.
            return [this, pSystemType, pOrganisationType](int pCount, bool pVertical) {
                FPatternLineAssigned(pCount, pVertical, pSystemType, pOrganisationType, FDefaultEpcFunctionType());
            };
        };
        counts("mnuActivityH", "&Horizontal",
               {"N101", "mnuActivityH2", "mnuActivityH3", "mnuActivityH4", "mnuActivityH5", "mnuActivityH6",
                "mnuActivityH7", "N817"});
        counts("mnuActivityV", "&Vertical",
               {"N117", "mnuActivityV2", "mnuActivityV3", "mnuActivityV4", "mnuActivityV5", "mnuActivityV6",
                "mnuActivityV7", "N818"});
        activity->addSeparator();
        // The picture set at the end of this statement is permanent: FPopupImagesBuild renews only
        // the top entries of popEPC and does not list the patterns nested here.
        patternAdd(activity, levels,
                   {"mnuActivityOrg", "Atividade com Organização", "mnuEepcActivityH1", "mnuEepcActivityV1",
                    {"mnuActivityOrg1", "mnuActivityOrg2", "mnuActivityOrg3", "mnuActivityOrg4", "mnuActivityOrg5",
                     "N626", "N726", "N828"},
                    {"N620", "N720", "N822", "N424", "N524", "N627", "N727", "N829"}},
                   1, assigned(0, 20))->menuAction()->setIcon(levels.Organisation);
        patternAdd(activity, levels,
                   {"mnuActivityOrgSys", "Atividade com Organização e Sistema", "mnuEepcActivityH2",
                    "mnuEepcActivityV2", {"N11", "N223", "N323", "N428", "N528", "N628", "N728", "N830"},
                    {"N12", "N224", "N324", "N429", "N529", "N629", "N729", "N831"}},
                   1, assigned(30, 20))->menuAction()->setIcon(levels.Organisation);
        patternAdd(activity, levels,
                   {"mnuActivityOrgMod", "Atividade com Organização e Módulo", "mnuEepcActivityH3",
                    "mnuEepcActivityV3",
                    {"mnuActivityOrgSys1", "mnuActivityOrgSys2", "mnuActivityOrgSys3", "mnuActivityOrgSys4",
                     "mnuActivityOrgSys5", "N630", "N730", "N832"},
                    {"N621", "N721", "N823", "N427", "N527", "N631", "N731", "N833"}},
                   1, assigned(31, 20))->menuAction()->setIcon(levels.Organisation);
        activity->addSeparator();
        patternAdd(activity, levels,
                   {"mnuActivityPos", "Atividade com Cargo", "mnuEepcActivityH4", "mnuEepcActivityV4",
                    {"mnuActivityPos1", "mnuActivityPos2", "mnuActivityPos3", "mnuActivityPos4", "mnuActivityPos5",
                     "N632", "N732", "N834"},
                    {"N617", "N717", "N819", "N423", "N523", "N633", "N733", "N835"}},
                   1, assigned(0, 21))->menuAction()->setIcon(levels.Position);
        patternAdd(activity, levels,
                   {"mnuActivityPosSys", "Atividade com Cargo e Sistema", "mnuEepcActivityH5", "mnuEepcActivityV5",
                    {"mnuActivityPosSys1", "mnuActivityPosSys2", "mnuActivityPosSys3", "mnuActivityPosSys4",
                     "mnuActivityPosSys5", "N634", "N734", "N836"},
                    {"N618", "N718", "N820", "N425", "N525", "N635", "N735", "N837"}},
                   1, assigned(30, 21))->menuAction()->setIcon(levels.Position);
        patternAdd(activity, levels,
                   {"mnuActivityPosMod", "Atividade com Cargo e Módulo", "mnuEepcActivityH6", "mnuEepcActivityV6",
                    {"mnuActivityPosMod1", "mnuActivityPosMod2", "mnuActivityPosMod3", "mnuActivityPosMod4",
                     "mnuActivityPosMod5", "N636", "N736", "N838"},
                    {"N619", "N719", "N821", "N426", "N526", "N637", "N737", "N839"}},
                   1, assigned(31, 21))->menuAction()->setIcon(levels.Position);
    }
    patternAdd(popEPC, levels,
               {"mnuRuleAnd", "Lógica E", "mnuRuleAndH", "mnuRuleAndV",
                {"mnuRuleAndH2", "mnuRuleAndH3", "mnuRuleAndH4", "mnuRuleAndH5", "N638", "N738", "N840"},
                {"mnuRuleAndV2", "mnuRuleAndV3", "mnuRuleAndV4", "mnuRuleAndV5", "N639", "N739", "N841"}},
               2, [this](int pCount, bool pVertical) {
                   FTemplateBranches(pCount, pVertical, 90, FDefaultEpcFunctionType());
               });
    patternAdd(popEPC, levels,
               {"mnuRuleXor", "Lógica OU Exclusivo", "mnuRuleXorH", "mnuRuleXorV",
                {"mnuRuleXorH2", "mnuRuleXorH3", "mnuRuleXorH4", "mnuRuleXorH5", "N640", "N740", "N842"},
                {"mnuRuleXorV2", "mnuRuleXorV3", "mnuRuleXorV4", "mnuRuleXorV5", "N641", "N741", "N843"}},
               2, [this](int pCount, bool pVertical) {
                   // Unlike "Lógica E" above, this goes through the event builder, with 13 as the
                   // additional type. As with 90 above, 92 also appears in the types list that
                   // supplies the pictures.
                   FTemplateEventBranches(pCount, pVertical, 92, 13, FDefaultEpcFunctionType());
               });
    // "Decisão" has no count level: its orientations build two branches.
    QMenu* decision = patternSubmenu(popEPC, QStringLiteral("mnuDecision"), QStringLiteral("Decisão"));
    for (bool vertical : {false, true}) {
        // These entries are themselves the commands, so they carry the arrow pictures of the count
        // level instead of the three boxes used for orientation submenus.
        QAction* item = decision->addAction(vertical ? levels.CountsVertical : levels.CountsHorizontal,
                                            vertical ? QStringLiteral("&Vertical") : QStringLiteral("&Horizontal"));
        item->setObjectName(vertical ? QStringLiteral("mnuDecisionV") : QStringLiteral("mnuDecisionH"));
        connect(item, &QAction::triggered, this,
                [this, vertical] { FTemplateBranches(2, vertical, 15, FDefaultEpcFunctionType()); });
    }

    // The system and organisation trees pass fixed type pairs instead of asking for a default.
    // Here the pairs step down from 30, 30 through 30, 31 to 31, 32, and FPopupImagesBuild shows
    // the second type of each pair as the entry's picture.
    patternAdd(popSYS, levels,
               {"mnuSysSys", "Hierarquia de Sistemas", "mnuSysSysH", "mnuSysSysV",
                {"N111", "N212", "N312", "N412", "N512", "N612", "N712", "N812"},
                {"N112", "N211", "N311", "N411", "N511", "N611", "N711", "N811"}},
               1, [this](int pCount, bool pVertical) { FPatternTree(pCount, pVertical, 30, 30); });
    patternAdd(popSYS, levels,
               {"mnuSysMod", "Módulos de um Sistema", "mnuSysModH", "mnuSysModV",
                {"N113", "N214", "N314", "N414", "N514", "N614", "N714", "N814"},
                {"N114", "N213", "N313", "N413", "N513", "N613", "N713", "N813"}},
               1, [this](int pCount, bool pVertical) { FPatternTree(pCount, pVertical, 30, 31); });
    patternAdd(popSYS, levels,
               {"mnuModFun", "Funcionalidades de um Módulo", "mnuModFunH", "mnuModFunV",
                {"N115", "N216", "N316", "N416", "N516", "N616", "N716", "N816"},
                {"N116", "N215", "N315", "N415", "N515", "N615", "N715", "N815"}},
               1, [this](int pCount, bool pVertical) { FPatternTree(pCount, pVertical, 31, 32); });

    patternAdd(popORG, levels,
               {"mnuOrgOrg", "Hierarquia de Unidades Organizacionais", "mnuOrgOrgH", "mnuOrgOrgV",
                {"N13", "N22", "N32", "N42", "N52", "N62", "N72", "N82"},
                {"N14", "N21", "N31", "N41", "N51", "N61", "N71", "N81"}},
               1, [this](int pCount, bool pVertical) { FPatternTree(pCount, pVertical, 20, 20); });
    patternAdd(popORG, levels,
               {"mnuOrgPos", "Cargos de uma Unidade Organizacional", "mnuOrgPosH", "mnuOrgPosV",
                {"N15", "N24", "N34", "N44", "N54", "N64", "N74", "N84"},
                {"N16", "N23", "N33", "N43", "N53", "N63", "N73", "N83"}},
               1, [this](int pCount, bool pVertical) { FPatternTree(pCount, pVertical, 20, 21); });
    patternAdd(popORG, levels,
               {"mnuPosPos", "Hierarquia de Cargos", "mnuPosPosH", "mnuPosPosV",
                {"N17", "N26", "N36", "N46", "N56", "N66", "N76", "N86"},
                {"N18", "N25", "N35", "N45", "N55", "N65", "N75", "N85"}},
               1, [this](int pCount, bool pVertical) { FPatternTree(pCount, pVertical, 21, 21); });
    // The organisation menu follows the same rule: the pair 21, 22 takes the picture of 22, which
    // is index 2 in its types list.
    patternAdd(popORG, levels,
               {"mnuPesPos", "Pessoas de um Cargo", "mnuPesPosH", "mnuPesPosV",
                {"N19", "N28", "N38", "N48", "N58", "N68", "N78", "N88"},
                {"N110", "N27", "N37", "N47", "N57", "N67", "N77", "N87"}},
               1, [this](int pCount, bool pVertical) { FPatternTree(pCount, pVertical, 21, 22); });
}

// Serves all five pattern menus despite its name, through their aboutToShow signals, so the
// pictures are renewed before the menu appears.
void TfrmModel::popEPCPopup()
{
    // Hiding the floating object is optional here: an exception from it is swallowed so that the
    // deselection, the pictures and the repaint below still take place.
    try {
        if (kClassEditorServices* editor = kfgEditorServices())
            editor->ObjFloating.cHide();
    } catch (...) {
    }
    FDeselectAll();
    // The result is ignored on purpose of opening the menu anyway: if the pictures cannot be
    // built, the entries still work with whatever icons they have.
    FPopupImagesBuild();
    cInvalidate();
}

// Rebuilds the pictures for the menu that belongs to the current ModelType, whichever menu is
// opening. It runs at each opening because several types come from defaults that can change
// between openings. Returns false for a model type without a pattern menu, without a methodology,
// or when a picture fails.
bool TfrmModel::FPopupImagesBuild()
{
    // Per model-type family: the list, its menu, the thumbnail types in list order, and each
    // pattern entry with the index of its picture.
    struct entryImage
    {
        const char* Name;
        // A position in the types list of the same case, not a type number. In the organisation
        // case, index 1 is type 21, so mnuOrgPos and mnuPosPos both show it. Inserting a type in
        // the middle of a list shifts the indexes after it.
        int Index;
    };
    QList<QPixmap>* list = nullptr;
    QMenu* menu = nullptr;
    std::vector<int> types;
    std::vector<entryImage> entries;
    switch (ModelType) {
    case 10:
    case 231:
    case 232:
        list = &imgPopVAC;
        menu = popVAC;
        types = {FDefaultVacProcessType()};
        entries = {{"mnuVacLine", 0}, {"mnuVacTree", 0}, {"mnuVacLadder", 0}};
        break;
    case 20:
    case 233:
    case 234:
        list = &imgPopEPC;
        menu = popEPC;
        types = {FDefaultEpcFunctionType(), 90, 92, 15};
        entries = {{"mnuActivity", 0}, {"mnuRuleAnd", 1}, {"mnuRuleXor", 2}, {"mnuDecision", 3}};
        break;
    case 40:
    case 239:
        list = &imgPopORG;
        menu = popORG;
        types = {20, 21, 22};
        entries = {{"mnuOrgOrg", 0}, {"mnuOrgPos", 1}, {"mnuPosPos", 1}, {"mnuPesPos", 2}};
        break;
    case 50:
    case 240:
        list = &imgPopSYS;
        menu = popSYS;
        types = {30, 31, 32};
        entries = {{"mnuSysSys", 0}, {"mnuSysMod", 1}, {"mnuModFun", 2}};
        break;
    case 150:
    case 235:
    case 236:
        list = &imgPopBPMN;
        menu = popBPMN;
        types = {FDefaultBpmnTaskType(), 151, 154};
        entries = {{"mnuBpmnActivity", 0}, {"mnuBpmnAnd", 1}, {"mnuBpmnXorOnly", 2}, {"mnuBpmnXorEvent", 2}};
        break;
    default:
        return false;
    }
    try {
        const kClassMethodology* methodology = cMethodology();
        if (!methodology)
            return false;
        // The list is emptied first because the indexes count from its start; pictures left from
        // an earlier opening would shift them. The methodology is checked before this, so without
        // one the old pictures are kept.
        list->clear();
        kClassMiniObjects painter(*methodology, ImageListIcon ? *ImageListIcon : QList<QImage>());
        // Preparing selects the type and adding stores its picture, so the order matters. The
        // first failure returns before any icon is assigned: the list may then be partly filled,
        // while the menu keeps its earlier icons.
        for (int type : types)
            if (!painter.cPrepareImage(type) || !painter.cAddToImageList(*list, kPatternImageSize))
                return false;
        if (menu)
            for (const entryImage& entry : entries)
                if (auto* action = menu->findChild<QAction*>(QLatin1String(entry.Name)))
                    if (entry.Index < list->size())
                        action->setIcon(QIcon(list->at(entry.Index)));
        return true;
    } catch (...) {
        return false;
    }
}
