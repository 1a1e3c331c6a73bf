// The object pop-up menu of the model window: its entries, the sub-level entries per object
// type, the links of an object and their checks, the occurrence navigation menu and the
// actions wired to the window's operations.
#include "FactoryWorld.h"

#include "support/ObjControlSupport.h"
#include "util/kfgConvert.h"
#include "util/kfgShell.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QUrl>

#include <deque>
#include <vector>

using vimotest::DbBackend;

namespace {

// Answers every confirmation with the given answer and keeps the questions.
class PopupConfirmations : public kConfirmationWindow
{
public:
    // Installs this object through kfgRegisterSystemWindows, and the destructor registers null in
    // both places again. An instance therefore has to live across the call that asks, and two must
    // not overlap, because the end of one would also unregister the other.
    explicit PopupConfirmations(bool pYes) : Yes(pYes) { kfgRegisterSystemWindows(nullptr, this); }
    ~PopupConfirmations() override { kfgRegisterSystemWindows(nullptr, nullptr); }
    // The text is stored when it is set, not when the window is shown, so Asked counts messages
    // handed over; an empty list means that no question was even prepared.
    void FSetMessage(const QString& pText) override { Asked << pText; }
    void FSetButtonsYesNo(bool) override {}
    void FSetButtonsYesNoCancel(bool) override {}
    // Returns at once instead of running a modal loop, so the calling code goes straight on to
    // read the answer and the test cannot hang.
    void cShowModal() override {}
    bool cAnswerYes() const override { return Yes; }
    bool cAnswerCancel() const override { return false; }
    bool Yes;
    QStringList Asked;
};

// Records what would reach the desktop; nothing is launched.
struct PopupShell
{
    // Filled by the hook below, which holds a pointer to this object; a copy of the struct would
    // not receive the URLs.
    QList<QUrl> Opened;
    PopupShell()
    {
        // The first hook stores the URL and reports success. The other two report failure and
        // leave their arguments alone, so a link opened through one of them would not show up in
        // Opened.
        kfgSetShellHooks(kShellHooks{[this](const QUrl& pUrl) {
                                         Opened << pUrl;
                                         return true;
                                     },
                                     [](const QString&, const QStringList&) { return false; },
                                     [](QString&, QString&) { return false; }});
    }
    // The installed lambda captures this, so the hooks have to go before the object does; a later
    // call would otherwise write into a destroyed list.
    ~PopupShell() { kfgResetShellHooks(); }
};

// Creates a one-byte file and returns its absolute path, the form in which the link check reports
// a local target, so that tests can compare the two strings directly.
QString popupWriteFile(const QString& pPath, bool pExecutable = false)
{
    QFile file(pPath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // Adds the owner's execute bit to the permissions the file already has, after it has been
    // written and closed.
    if (pExecutable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return QFileInfo(pPath).absoluteFilePath();
}

}  // namespace

// Gives the tests a window on a repository that also holds models "MC" and "MA", which they use as
// the sub-level and the detailed view of an object. The menu parts are mostly built by direct
// calls such as FSublevelMenuPrepare or FLinkMenuBuild, without a mouse press, so tests set
// CurrentObject, LockHeld and ModelType themselves where an entry depends on them.
class ModelPopup : public FactoryWorld
{
protected:
    void SetUp() override
    {
        // The base goes first, because Services, Query and Window used from here on are set up
        // outside this class.
        FactoryWorld::SetUp();
        // The sub-level types of each object type come from the model-object rules.
        ASSERT_TRUE(Services->Methodology.cLoadModelObjectRules(&Services->qryMethod));
        // The two numbers are model type and level. "MC" is a type 150 model and "MA" a type 21
        // model, which is why the captions of the open and delete entries are later expected to
        // carry typeName(150) and typeName(21).
        ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("MC"), QStringLiteral("G1"), QStringLiteral("M1"),
                                   QStringLiteral("Child"), 150, 2, QString(), QStringLiteral("tester"),
                                   QStringLiteral("bench")));
        ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("MA"), QStringLiteral("G1"), QStringLiteral("M1"),
                                   QStringLiteral("Allocation"), 21, 2, QString(), QStringLiteral("tester"),
                                   QStringLiteral("bench")));
    }

    // A control of the type that is not stored; the sub-level menu only reads its types and ids.
    comTObj* control(eObjType pType)
    {
        // The control is handed to the window, which owns it from then on; the returned pointer is
        // borrowed and ends with the control.
        auto object = std::make_unique<comTObj>(Window.get());
        object->cSetMethodology(&Services->Methodology);
        // Occurrence type and object type get the same value, so a test need not care which of the
        // two a menu reads.
        object->cObjOccType = pType;
        object->SetcObjectType(pType);
        return Window->cAddObject(std::move(object));
    }

    QString typeName(int pModelType)
    {
        // Expected captions take the type name from the repository, so they hold whatever
        // description the methodology data carries.
        return value(QStringLiteral("SELECT Description FROM dbModelType WHERE ModelType=%1").arg(pModelType));
    }

    // Writes the nine link columns of one object from a flat list of address, title and parameter
    // per link. Three empty strings followed by an address, a title and a parameter fill link 2
    // alone. Each call overwrites the nine columns, so links from an earlier call do not survive.
    void setLinks(const QString& pObjectID, const QStringList& pValues)
    {
        QSqlQuery query(Services->Connection->database());
        query.prepare(QStringLiteral("UPDATE dbObject SET Link1=:a1, Link1Title=:t1, Link1Parameter=:p1, Link2=:a2, "
                                     "Link2Title=:t2, Link2Parameter=:p2, Link3=:a3, Link3Title=:t3, "
                                     "Link3Parameter=:p3 WHERE ObjectID=:id"));
        // The order here defines the meaning of a position in pValues: position 3 is the address
        // of link 2 and position 6 that of link 3.
        const QStringList names = {QStringLiteral(":a1"), QStringLiteral(":t1"), QStringLiteral(":p1"),
                                   QStringLiteral(":a2"), QStringLiteral(":t2"), QStringLiteral(":p2"),
                                   QStringLiteral(":a3"), QStringLiteral(":t3"), QStringLiteral(":p3")};
        // A list shorter than nine is allowed. With five values, positions 0 to 4 are taken from
        // the list and 5 to 8 are bound as null strings, which clears those columns.
        for (int i = 0; i < names.size(); ++i)
            query.bindValue(names[i], i < pValues.size() ? pValues[i] : QString());
        query.bindValue(QStringLiteral(":id"), pObjectID);
        // An UPDATE that matches no row also succeeds, so this catches a failing statement but not
        // an unknown object id.
        ASSERT_TRUE(query.exec());
    }
};

TEST_P(ModelPopup, EntriesStandInTheirOrderWithTheSpanishTexts)
{
    ASSERT_NE(Window->popObject, nullptr);
    QStringList names;
    // Turns the menu into a list of names: a separator becomes "-", a sub-menu gives the name of
    // its QMenu and a plain entry the name of its action. The sub-menu has to be asked for its own
    // name, since the action that represents it is a different object.
    for (QAction* action : Window->popObject->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->menu() ? action->menu()->objectName()
                                                                               : action->objectName());
    // The comparison covers the complete list, so an entry added, moved or removed anywhere in the
    // menu fails here. Hidden entries are included, because actions() does not look at visibility.
    EXPECT_EQ(names, (QStringList{QStringLiteral("mnuObjectShortcut"), QStringLiteral("actObjEditName"),
                                  QStringLiteral("actObjEditProperties"), QStringLiteral("-"),
                                  QStringLiteral("actObjBringToFront"), QStringLiteral("actObjSendToBack"),
                                  QStringLiteral("-"), QStringLiteral("actObjOpenLink1"),
                                  QStringLiteral("actObjOpenLink2"), QStringLiteral("actObjOpenLink3"),
                                  QStringLiteral("-"), QStringLiteral("mnuOccurrences"),
                                  QStringLiteral("actModelOpenChild"), QStringLiteral("actModelOpenAlloc"),
                                  QStringLiteral("-"), QStringLiteral("actObjDeleteOcc"), QStringLiteral("-"),
                                  QStringLiteral("actCreateSublevelType1"), QStringLiteral("actCreateSublevelType2"),
                                  QStringLiteral("actCreateSublevelType3"), QStringLiteral("actCreateSublevelType4"),
                                  QStringLiteral("actCreateSublevelType5"), QStringLiteral("-"),
                                  QStringLiteral("actObjDeleteChild"), QStringLiteral("actObjDeleteAlloc")}));
    QStringList shortcuts;
    for (QAction* item : Window->mnuObjectShortcut->actions())
        shortcuts << item->objectName() + QStringLiteral("=") + item->text();
    // The two ends of the sub-menu are checked; names and captions count from 1 while positions in
    // actions() count from 0.
    EXPECT_EQ(shortcuts.first(), QStringLiteral("mnuObjShortcut_1=Control + 1"));
    EXPECT_EQ(shortcuts.last(), QStringLiteral("mnuObjShortcut_9=Control + 9"));

    // The action arrays count from 0 and the captions from 1: actObjOpenLink[0] reads "# 1" and
    // actCreateSublevelType[4] reads "Type 5". These are the texts before an object has been
    // prepared; FSublevelMenuPrepare and FLinkMenuBuild replace several of them.
    const struct { QAction* action; const char* text; } texts[] = {
        {Window->actObjEditName, "Editar nombre del objeto"},
        {Window->actObjEditProperties, "Editar todas propiedades del objeto"},
        {Window->actModelOpenChild, "Abrir sub-nivel"},
        {Window->actModelOpenAlloc, "Abrir visión detallada"},
        {Window->actObjBringToFront, "Traer al frente"},
        {Window->actObjSendToBack, "Enviar al fondo"},
        {Window->actObjDeleteOcc, "Borrar ocurrencia del objeto"},
        {Window->actObjOpenLink[0], "Abrir link # 1"},
        {Window->actObjOpenLink[1], "Abrir link # 2"},
        {Window->actObjOpenLink[2], "Abrir link # 3"},
        {Window->actObjDeleteChild, "Delete Child Model"},
        {Window->actObjDeleteAlloc, "Delete FAD Model"},
        {Window->actCreateSublevelType[4], "Create Sublevel Type 5"},
    };
    for (const auto& t : texts) {
        // A missing action ends the test here, before the next lines would dereference it.
        ASSERT_NE(t.action, nullptr) << t.text;
        // The table holds UTF-8 text with accents, as in "visión", so a Latin-1 conversion would
        // give a different string.
        EXPECT_EQ(t.action->text(), QString::fromUtf8(t.text));
        EXPECT_EQ(t.action->toolTip(), QString::fromUtf8(t.text)) << "the hint follows the caption";
    }
    EXPECT_EQ(Window->mnuOccurrences->title(), QStringLiteral("Navegar a la ocurrencia del objeto en"));
    EXPECT_EQ(Window->mnuObjectShortcut->title(), QStringLiteral("Estabelecer atajo para occurrencia del objeto"));
    EXPECT_EQ(Window->actObjEditName->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(Window->actObjEditProperties->shortcut(), QKeySequence(Qt::Key_F3));
}

TEST_P(ModelPopup, ShortcutEntryStoresTheCurrentOccurrence)
{
    comTObj* object = place(QStringLiteral("Task"), 300, 300);
    ASSERT_NE(object, nullptr);
    // The entry works on CurrentObject. No press precedes it here, so the test sets the object by
    // hand.
    Window->CurrentObject = object;
    // Empties the slots first, so that a value found afterwards can only come from the entry
    // triggered below.
    Services->LinkSlots.fill(QString());
    // Position 3 in the sub-menu fills slot 3. The empty slot 2 shows that the index is not
    // shifted by one.
    Window->mnuObjectShortcut->actions().at(3)->trigger();
    EXPECT_EQ(Services->LinkSlots[3], object->cObjectOccID);
    EXPECT_TRUE(Services->LinkSlots[2].isEmpty());
}

// Runs FSublevelMenuPrepare over a table of model type, object type, existing links and lock. An
// existing sub-level removes the sub-level types from the offer, an existing detailed view removes
// the detailed ones, and what remains moves up to the first slots.
TEST_P(ModelPopup, SublevelEntriesFollowTheRuleOfTheObjectType)
{
    // The id value that means no linked model; hasChild and hasAlloc below compare against it.
    const QString none = QStringLiteral("xxVIMOxx");
    const struct Case {
        int modelType;
        eObjType objectType;
        QString child;
        QString alloc;
        bool lock;
        // Types expected in slot order. Slots past the end of the list must be hidden, so an empty
        // list means that none of the five entries shows.
        std::vector<int> offered;
    } cases[] = {
        // A BPMN task: its process sub-level, then its detailed view, in the rule's order.
        {150, 190, none, none, true, {150, 21}},
        {20, 11, none, none, true, {20, 150, 21}},
        {10, 5, none, none, true, {231, 150, 233, 20, 238}},
        // An event has no sub-level types.
        {150, 170, none, none, true, {}},
        // Once the detailed view exists only the sub-level is offered, in the first slot.
        {150, 190, none, QStringLiteral("MA"), true, {150}},
        {150, 190, QStringLiteral("MC"), none, true, {21}},
        {10, 5, QStringLiteral("MC"), none, true, {238}},
        {150, 190, QStringLiteral("MC"), QStringLiteral("MA"), true, {}},
        // Without the lock nothing may be created.
        {150, 190, none, none, false, {}},
    };
    // The cases share one window, so each also checks that the previous state is replaced: after
    // the case that fills five slots, the event case has to hide them again.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("model %1 object %2 child %3 alloc %4 lock %5")
                         .arg(c.modelType)
                         .arg(c.objectType)
                         .arg(c.child, c.alloc)
                         .arg(c.lock)
                         .toStdString());
        // Model type and lock are read during preparation, so both have to be set before
        // FSublevelMenuPrepare runs.
        Window->ModelType = c.modelType;
        Window->LockHeld = c.lock;
        comTObj* object = control(c.objectType);
        object->cChildModelID = c.child;
        object->cAllocModelID = c.alloc;
        Window->FSublevelMenuPrepare(object);
        for (size_t slot = 0; slot < 5; ++slot) {
            QAction* action = Window->actCreateSublevelType[slot];
            // For {150, 21}, slot 0 is expected to offer type 150 and slot 1 type 21, while slots
            // 2 to 4 are checked for being hidden and nothing else.
            if (slot >= c.offered.size()) {
                EXPECT_FALSE(action->isVisible()) << slot;
                continue;
            }
            const int type = c.offered[slot];
            // Types 21 and 238 count as detailed views and the other offered types as sub-levels.
            // That explains why model type 10 with object type 5 keeps just 238 once a child
            // exists.
            const bool detail = type == 21 || type == 238;
            const QString caption = (detail ? QStringLiteral("Crear vista detallada") : QStringLiteral("Crear sub-nivel"))
                                    + QStringLiteral("  ( ") + typeName(type) + QStringLiteral(" )");
            EXPECT_TRUE(action->isVisible()) << slot;
            EXPECT_TRUE(action->isEnabled()) << slot;
            EXPECT_EQ(action->text(), caption) << slot;
            EXPECT_EQ(action->toolTip(), caption) << slot;
            // The picture number travels as a dynamic property of the action: 11 for a detailed
            // view, 10 for a sub-level.
            EXPECT_EQ(action->property("ImageIndex").toInt(), detail ? 11 : 10) << slot;
            // SublevelTypes runs parallel to the five actions and keeps the model type shown in
            // each visible slot.
            EXPECT_EQ(Window->SublevelTypes[slot], type) << slot;
        }
        const bool hasChild = c.child != none;
        const bool hasAlloc = c.alloc != none;
        EXPECT_EQ(Window->actModelOpenChild->isVisible(), hasChild);
        EXPECT_EQ(Window->actModelOpenAlloc->isVisible(), hasAlloc);
        if (hasChild) {
            EXPECT_EQ(Window->actModelOpenChild->text(),
                      QStringLiteral("Navegar al sub-nivel  ( ") + typeName(150) + QStringLiteral(" )"));
            // The hint of this entry keeps its fixed text although the caption names the type,
            // unlike the detailed view's entry below, where both are the same string.
            EXPECT_EQ(Window->actModelOpenChild->toolTip(), QStringLiteral("Abrir sub-nivel"));
            EXPECT_EQ(Window->actObjDeleteChild->text(),
                      QStringLiteral("Borrar sub-nivel  ( ") + typeName(150) + QStringLiteral(" )"));
        }
        if (hasAlloc) {
            const QString open = QStringLiteral("Navegar a vista detallada  ( ") + typeName(21) + QStringLiteral(" )");
            EXPECT_EQ(Window->actModelOpenAlloc->text(), open);
            EXPECT_EQ(Window->actModelOpenAlloc->toolTip(), open);
            EXPECT_EQ(Window->actObjDeleteAlloc->text(),
                      QStringLiteral("Borrar vista detallada  ( ") + typeName(21) + QStringLiteral(" )"));
        }
    }
}

// An object whose child is the model already on screen gets no open entry, since that would lead
// back to the same window, yet the child still takes part in the choice of types to create.
TEST_P(ModelPopup, ChildThatIsTheOpenModelIsNotOffered)
{
    comTObj* object = control(190);
    object->cChildModelID = QStringLiteral("M1");
    Window->FSublevelMenuPrepare(object);
    EXPECT_FALSE(Window->actModelOpenChild->isVisible());
    // It still counts as the object's child: only the detailed view may be created.
    EXPECT_TRUE(Window->actCreateSublevelType[0]->isVisible());
    // The rule {150, 21} of the table above loses 150 because a child exists, so 21 moves up to
    // slot 0 and slot 1 is hidden.
    EXPECT_EQ(Window->SublevelTypes[0], 21);
    EXPECT_FALSE(Window->actCreateSublevelType[1]->isVisible());
}

TEST_P(ModelPopup, LinkEntriesShowTheLinksOfTheObject)
{
    comTObj* object = place(QStringLiteral("Linked"), 300, 300);
    comTObj* other = place(QStringLiteral("Other"), 600, 300);
    ASSERT_TRUE(object && other);
    // The first three values are empty, so this object has link 2 and neither link 1 nor link 3.
    setLinks(object->cObjectID, {QString(), QString(), QString(), QStringLiteral("https://example.org/a"),
                                 QStringLiteral("Manual"), QStringLiteral("page=2")});
    setLinks(other->cObjectID, {QStringLiteral("/srv/docs/plan.odt"), QString(), QStringLiteral("p1")});

    Window->FLinkMenuBuild(object);
    EXPECT_FALSE(Window->actObjOpenLink[0]->isVisible());
    EXPECT_TRUE(Window->actObjOpenLink[1]->isVisible());
    EXPECT_FALSE(Window->actObjOpenLink[2]->isVisible());
    EXPECT_EQ(Window->actObjOpenLink[1]->text(), QStringLiteral("Abrir link # 2 (Manual)"));
    // The window's link arrays count from 0, so link 2 sits at index 1. FLinkRead and
    // actObjOpenLinkExecute take the number from 1 instead.
    EXPECT_EQ(Window->LinkAddress[1], QStringLiteral("https://example.org/a"));
    EXPECT_EQ(Window->LinkParameter[1], QStringLiteral("page=2"));
    EXPECT_EQ(Window->LinkTitle[1], QStringLiteral("Manual"));

    // Another object replaces the members; an empty title shows the address.
    Window->FLinkMenuBuild(other);
    EXPECT_TRUE(Window->actObjOpenLink[0]->isVisible());
    EXPECT_FALSE(Window->actObjOpenLink[1]->isVisible());
    // No title was stored for this link, so the address takes the title's place between the
    // brackets.
    EXPECT_EQ(Window->actObjOpenLink[0]->text(), QStringLiteral("Abrir link # 1 (/srv/docs/plan.odt)"));
    EXPECT_EQ(Window->LinkPresent[0], true);
    // Link 2 of the previous object must not linger, or a click could open the address of another
    // object.
    EXPECT_EQ(Window->LinkPresent[1], false);
    EXPECT_EQ(Window->LinkParameter[0], QStringLiteral("p1"));

    // An object without a row hides all three.
    comTObj* loose = control(190);
    // This id has no row in dbObject, so the query for the links finds nothing.
    loose->cObjectID = QStringLiteral("O-none");
    Window->FLinkMenuBuild(loose);
    for (QAction* action : Window->actObjOpenLink)
        EXPECT_FALSE(action->isVisible());

    // A marker click reads one link.
    EXPECT_TRUE(Window->FLinkRead(object, 2));
    // The result tells whether the link has an address: link 1 of this object is empty, so the
    // read fails and its LinkPresent entry is false.
    EXPECT_FALSE(Window->FLinkRead(object, 1));
    EXPECT_FALSE(Window->LinkPresent[0]);
    // A number beyond the three links, and a null object, are answered with false.
    EXPECT_FALSE(Window->FLinkRead(object, 4));
    EXPECT_FALSE(Window->FLinkRead(nullptr, 2));
}

// Feeds addresses to the static FLinkTargetCheck and compares verdict, resolved target and reason.
// Web, mail and document addresses pass, while other schemes, programs, scripts, missing files and
// paths leading out of the home folder do not.
TEST_P(ModelPopup, LinkTargetsAreCheckedBeforeOpening)
{
    const QString folder = vimotest::newTempDir();
    const QString document = popupWriteFile(folder + QStringLiteral("/minutes.odt"));
    const QString script = popupWriteFile(folder + QStringLiteral("/setup.sh"));
    // Two ways to be refused: this file has the execute bit but no extension, whereas setup.sh
    // lacks the bit and is refused all the same.
    const QString program = popupWriteFile(folder + QStringLiteral("/tool"), true);
    // Relative addresses are resolved against the home folder, so "docs/guide.txt" must come out
    // as this folder plus that path. cleanPath normalises the expected text.
    const QString home = QDir::cleanPath(vimotest::homeDir());
    QDir(home).mkpath(QStringLiteral("docs"));
    const QString inside = popupWriteFile(home + QStringLiteral("/docs/guide.txt"));
    const struct { QString address; bool allowed; QString target; } cases[] = {
        {QStringLiteral("http://example.org/page"), true, QStringLiteral("http://example.org/page")},
        {QStringLiteral(" https://example.org/a?b=1 "), true, QStringLiteral("https://example.org/a?b=1")},
        {QStringLiteral("mailto:someone@example.org"), true, QStringLiteral("mailto:someone@example.org")},
        {QStringLiteral("www.example.org"), true, QStringLiteral("www.example.org")},
        {document, true, document},
        {QUrl::fromLocalFile(document).toString(), true, document},
        {QStringLiteral("docs/guide.txt"), true, inside},
        {QStringLiteral("javascript:alert(1)"), false, QString()},
        {QStringLiteral("JavaScript:alert(1)"), false, QString()},
        {QStringLiteral("smb://server/share"), false, QString()},
        {QStringLiteral("https://"), false, QString()},
        {script, false, QString()},
        {program, false, QString()},
        {QUrl::fromLocalFile(program).toString(), false, QString()},
        {QStringLiteral("/bin/sh"), false, QString()},
        {folder + QStringLiteral("/missing.odt"), false, QString()},
        {QStringLiteral("../outside.txt"), false, QString()},
        {QStringLiteral("docs/../../etc/passwd"), false, QString()},
        {QString(), false, QString()},
    };
    for (const auto& c : cases) {
        // Fresh strings for each address, so a result left by the previous row cannot satisfy the
        // comparison.
        QString target;
        QString reason;
        EXPECT_EQ(TfrmModel::FLinkTargetCheck(c.address, target, reason), c.allowed) << c.address.toStdString();
        EXPECT_EQ(target, c.target) << c.address.toStdString();
        // A reason is given exactly when the address is refused, and the target is then empty.
        EXPECT_EQ(reason.isEmpty(), c.allowed) << c.address.toStdString();
    }
}

// Opening a link passes three stages in order: is there a link, may its target be opened, does the
// user agree. The test stops the sequence at each stage and checks that nothing later happens.
TEST_P(ModelPopup, LinkOpensOnlyAfterTheUserSawTheTarget)
{
    PopupShell shell;
    // The link members are set directly, in place of FLinkMenuBuild reading them from an object.
    Window->LinkPresent[0] = true;
    Window->LinkAddress[0] = QStringLiteral("https://example.org/handbook");
    {
        // The block ends the registration of this window before the next one registers; otherwise
        // its destructor would remove its successor.
        PopupConfirmations no(false);
        Window->actObjOpenLinkExecute(1);
        // Guards the access to Asked[0] in the next line.
        ASSERT_EQ(no.Asked.size(), 1);
        EXPECT_TRUE(no.Asked[0].contains(QStringLiteral("https://example.org/handbook")));
        EXPECT_TRUE(shell.Opened.isEmpty());
    }
    {
        PopupConfirmations yes(true);
        // Same link as above, this time through the menu action: index 0 of the array is link
        // number 1 of the handler.
        Window->actObjOpenLink[0]->trigger();
        ASSERT_EQ(shell.Opened.size(), 1);
        EXPECT_EQ(shell.Opened[0], QUrl(QStringLiteral("https://example.org/handbook")));
    }
    EXPECT_TRUE(Messages.isEmpty());

    // A refused target is named and nothing is asked or opened.
    Window->LinkPresent[1] = true;
    // The confirmation installed below would answer yes, so an empty Asked proves that the target
    // is checked before the user is asked.
    Window->LinkAddress[1] = QStringLiteral("javascript:alert(1)");
    {
        PopupConfirmations yes(true);
        Window->actObjOpenLinkExecute(2);
        EXPECT_TRUE(yes.Asked.isEmpty());
    }
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("Sistema no puede abrir el link")));
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("javascript:alert(1)")));
    // Still the single URL from the accepted link above.
    EXPECT_EQ(shell.Opened.size(), 1);

    // A blank link says so.
    Messages.clear();
    // The presence flag decides here, and the user gets a message in place of a question.
    Window->LinkPresent[2] = false;
    Window->actObjOpenLinkExecute(3);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral(" GERENCIAMENTO DEL OBJETO \r\n \r\n Sistema no puede abrir link en blanco ")));
}

TEST_P(ModelPopup, OpenModelEntriesGoThroughTheMainWindow)
{
    QStringList opened;
    // Replaces the main window's part and records the requested ids. It captures a local list by
    // reference, so it is valid only while this test body runs.
    Window->OnOpenModel = [&opened](const QString& pModelID) {
        opened << pModelID;
        return true;
    };
    comTObj* object = place(QStringLiteral("Parent"), 300, 300);
    ASSERT_NE(object, nullptr);
    // The ids are set on the control alone and not written to the repository, so the open handlers
    // must take them from the control.
    object->cChildModelID = QStringLiteral("MC");
    object->cAllocModelID = QStringLiteral("MA");

    Window->CurrentObject = object;
    Window->actModelOpenChild->trigger();
    // Opening clears CurrentObject, which is why it has to be set again before the second entry.
    EXPECT_EQ(Window->CurrentObject, nullptr);
    Window->CurrentObject = object;
    Window->actModelOpenAllocExecute();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("MC"), QStringLiteral("MA")}));

    // Not stored yet, or without a model: nothing.
    comTObj* loose = control(190);
    // This control has a child id but no stored object, so the handler stops before it calls
    // OnOpenModel.
    loose->cObjectID = QStringLiteral("O-none");
    loose->cChildModelID = QStringLiteral("MC");
    Window->CurrentObject = loose;
    Window->actModelOpenChildExecute();
    comTObj* plain = place(QStringLiteral("Plain"), 600, 300);
    Window->CurrentObject = plain;
    Window->actModelOpenAllocExecute();
    // With no current object the handler has to return without touching one.
    Window->CurrentObject = nullptr;
    Window->actModelOpenChildExecute();
    // The count is unchanged from the two models opened above, so none of the three calls got
    // through.
    EXPECT_EQ(opened.size(), 2);
}

TEST_P(ModelPopup, OccurrenceMenuListsEveryModelOfTheObject)
{
    // The models are inserted out of name order and their ids sort differently from the positions
    // expected below, so the list can only come out right if it is sorted by model name: Alpha,
    // Model, Zeta.
    ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("MZ"), QStringLiteral("G1"), QStringLiteral("0"),
                               QStringLiteral("Zeta"), 150, 1, QString(), QStringLiteral("tester"),
                               QStringLiteral("bench")));
    ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("MB"), QStringLiteral("G1"), QStringLiteral("0"),
                               QStringLiteral("Alpha"), 20, 3, QString(), QStringLiteral("tester"),
                               QStringLiteral("bench")));
    // A model of a type the methodology does not know is not listed.
    ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("MX"), QStringLiteral("G1"), QStringLiteral("0"),
                               QStringLiteral("Beta"), 9999, 1, QString(), QStringLiteral("tester"),
                               QStringLiteral("bench")));
    comTObj* object = place(QStringLiteral("Shared"), 300, 300);
    ASSERT_NE(object, nullptr);
    const QString id = object->cObjectID;
    // Together with the occurrence that place() stored on "M1" this makes five occurrences. The
    // one on "MX" is left out because its type is unknown, which leaves four entries, two of them
    // on "M1".
    for (const auto& [occ, model] : {std::pair{"S-Z", "MZ"}, std::pair{"S-M", "M1"}, std::pair{"S-B", "MB"},
                                     std::pair{"S-X", "MX"}})
        ASSERT_TRUE(kfgInsertObjOcc(Query, QLatin1String(occ), 190, id, QLatin1String(model), 50, 50, 100, 60, 0, 0, 0, 0,
                                    QStringLiteral("tester"), QStringLiteral("bench"), 0, 0));

    // The second argument is the occurrence that was clicked; the result tells whether there is
    // anything to navigate to.
    ASSERT_TRUE(Window->FOccurrenceMenuBuild(id, object->cObjectOccID));
    EXPECT_TRUE(Window->mnuOccurrences->menuAction()->isVisible());
    const QList<QAction*> entries = Window->mnuOccurrences->actions();
    ASSERT_EQ(entries.size(), 4);
    // An entry consists of model name, type description and level. Entry 2 is not compared, since
    // it belongs to the same model as entry 1.
    EXPECT_EQ(entries[0]->text(), QStringLiteral("  Alpha   |   ") + typeName(20) + QStringLiteral("   |   Nivel 3"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("  Model   |   ") + typeName(150) + QStringLiteral("   |   Nivel 1"));
    EXPECT_EQ(entries[3]->text(), QStringLiteral("  Zeta   |   ") + typeName(150) + QStringLiteral("   |   Nivel 1"));
    EXPECT_EQ(Window->OccMenuModelIDs,
              (QStringList{QStringLiteral("MB"), QStringLiteral("M1"), QStringLiteral("M1"), QStringLiteral("MZ")}));
    // The clicked occurrence is listed, greyed; the other one on the same model is not.
    for (int i = 0; i < 4; ++i) {
        // Each action carries its position in the two parallel id lists, which is how a click
        // finds its model and occurrence.
        EXPECT_EQ(entries[i]->data().toInt(), i);
        EXPECT_EQ(entries[i]->isEnabled(), Window->OccMenuOccIDs[i] != object->cObjectOccID) << i;
    }
    EXPECT_TRUE(Window->OccMenuOccIDs.contains(QStringLiteral("S-M")));

    QStringList navigated;
    Window->OnNavigateToOccurrence = [&navigated](const QString& pModelID, const QString& pOccID) {
        navigated << pModelID + QStringLiteral("/") + pOccID;
        return true;
    };
    // Position 3 leads to "MZ" in the model list and "S-Z" in the occurrence list, and both reach
    // the callback.
    entries[3]->trigger();
    EXPECT_EQ(navigated, QStringList{QStringLiteral("MZ/S-Z")});

    // Building again replaces the entries.
    ASSERT_TRUE(Window->FOccurrenceMenuBuild(id, QStringLiteral("S-Z")));
    // Entries that were appended instead of replaced would give eight here.
    EXPECT_EQ(Window->mnuOccurrences->actions().size(), 4);

    // An object occurring once has no sub-menu at all.
    comTObj* single = place(QStringLiteral("Single"), 600, 300);
    EXPECT_FALSE(Window->FOccurrenceMenuBuild(single->cObjectID, single->cObjectOccID));
    // A sub-menu is shown in its parent through its menuAction, so hiding that action removes the
    // whole row.
    EXPECT_FALSE(Window->mnuOccurrences->menuAction()->isVisible());
}

TEST_P(ModelPopup, OccurrenceMenuStopsAtFiveHundredEntries)
{
    comTObj* object = place(QStringLiteral("Everywhere"), 300, 300);
    ASSERT_NE(object, nullptr);
    const QString id = object->cObjectID;
    // One transaction around the inserts, because committing 599 rows one by one would be slow in
    // SQLite. The lambda returns false at the first insert that fails.
    ASSERT_TRUE(kfgRunInTransaction(Query, [&] {
        // The 599 rows plus the one stored by place() give 600 occurrences, well above the limit.
        // Ids are padded to four digits, from "S-0000" to "S-0598".
        for (int i = 0; i < 599; ++i)
            if (!kfgInsertObjOcc(Query, QStringLiteral("S-%1").arg(i, 4, 10, QLatin1Char('0')), 190, id,
                                 QStringLiteral("M1"), 50, 50, 100, 60, 0, 0, 0, 0, QStringLiteral("tester"),
                                 QStringLiteral("bench"), 0, 0))
                return false;
        return true;
    }));
    ASSERT_TRUE(Window->FOccurrenceMenuBuild(id, object->cObjectOccID));
    EXPECT_EQ(Window->mnuOccurrences->actions().size(), 500);
    // The id lists must stop at the same length as the menu, since an entry's position is used as
    // an index into both.
    EXPECT_EQ(Window->OccMenuModelIDs.size(), 500);
    EXPECT_EQ(Window->OccMenuOccIDs.size(), 500);
}

TEST_P(ModelPopup, ModelTitleOfTheTypeAndLevel)
{
    // With type 0 the middle part is left out together with its separator, so just the name and
    // the level remain.
    EXPECT_EQ(Window->FModelTitle(QStringLiteral("Ventas"), 0, 2), QStringLiteral("  Ventas   |   Nivel 2"));
    EXPECT_EQ(Window->FModelTitle(QStringLiteral("Ventas"), 150, 1),
              QStringLiteral("  Ventas   |   ") + typeName(150) + QStringLiteral("   |   Nivel 1"));
    // Without a methodology the code's built-in name stands.
    kfgSetMainServices(nullptr);
    EXPECT_EQ(Window->FModelTitle(QStringLiteral("Ventas"), 20, 3),
              QStringLiteral("  Ventas   |   Proceso detallado   |   Nivel 3"));
    // Puts the fixture's services back, so that code running after the test body, such as the
    // tear-down, finds them again.
    kfgSetMainServices(Services.get());
}

TEST_P(ModelPopup, OrderEntriesRestackWithinTheLayerAsOneUndoStep)
{
    comTObj* first = place(QStringLiteral("First"), 300, 300);
    // Placed after the first one, so it has the higher index and lies in front, which the
    // assertion below confirms.
    comTObj* second = place(QStringLiteral("Second"), 320, 320);
    ASSERT_TRUE(first && second);
    ASSERT_LT(Window->cIndexOf(first), Window->cIndexOf(second));
    Window->CurrentObject = first;
    first->SetcSelected(true);
    const int before = EditorServices->UndoStack.cGetCount();
    Window->actObjBringToFront->trigger();
    EXPECT_GT(Window->cIndexOf(first), Window->cIndexOf(second));
    EXPECT_GT(first->cZOrder, second->cZOrder);
    EXPECT_FALSE(first->cSelected());
    // The command adds two snapshots to the history, so a test that expects a growth of one would
    // fail.
    EXPECT_EQ(EditorServices->UndoStack.cGetCount(), before + 2);
    // By now the first object is no longer selected, and the command still moves it behind the
    // second one.
    Window->actObjSendToBack->trigger();
    EXPECT_LT(Window->cIndexOf(first), Window->cIndexOf(second));
    EXPECT_LT(first->cZOrder, second->cZOrder);
}

TEST_P(ModelPopup, DeleteOccurrenceEntryDeletesTheSelection)
{
    comTObj* keep = place(QStringLiteral("Keep"), 300, 300);
    comTObj* gone = place(QString(), 600, 300);
    ASSERT_TRUE(keep && gone);
    // Copied before the deletion, because the control that the pointer refers to does not outlive
    // it.
    const QString goneOcc = gone->cObjectOccID;
    gone->SetcSelected(true);
    const int before = EditorServices->UndoStack.cGetCount();
    Window->actObjDeleteOcc->trigger();
    EXPECT_EQ(Window->cObjects().size(), 1u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(goneOcc)), 0);
    EXPECT_EQ(EditorServices->UndoStack.cGetCount(), before + 2);
    // The undo step gives the occurrence back.
    EditorServices->UndoStack.cUndo(Window.get());
    // After the undo just the repository is checked; pointers to controls taken before it are not
    // used again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(goneOcc)), 1);
}

TEST_P(ModelPopup, DeletingTheChildModelClearsItOnEveryOccurrence)
{
    comTObj* object = place(QStringLiteral("Parent"), 300, 300);
    ASSERT_NE(object, nullptr);
    // A second occurrence of the same object in the same model. Both get the same two links below,
    // so the test can see whether the one that was not clicked is updated too.
    comTObj* again = Window->FOccurrenceCreate(object->cObjectID, 190, QPoint(600, 300), 0, 0, 0,
                                               TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(again, nullptr);
    for (comTObj* o : {object, again}) {
        o->cChildModelID = QStringLiteral("MC");
        o->cAllocModelID = QStringLiteral("MA");
    }
    QStringList asked;
    bool answer = false;
    // Receives the parent model and the model to delete; its result decides whether the object's
    // link is cleared. The answer variable is captured by reference, so the test can switch from
    // refusal to consent.
    Window->OnSublevelDelete = [&](const QString& pParent, const QString& pChild) {
        asked << pParent + QStringLiteral(">") + pChild;
        return answer;
    };
    Window->CurrentObject = object;
    Window->actObjDeleteChild->trigger();
    EXPECT_EQ(again->cChildModelID, QStringLiteral("MC")) << "refused: the link stays";
    answer = true;
    Window->actObjDeleteChild->trigger();
    Window->actObjDeleteAlloc->trigger();
    // "MC" appears twice: once for the refused attempt and once for the accepted one.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("M1>MC"), QStringLiteral("M1>MC"), QStringLiteral("M1>MA")}));
    // Only one occurrence was current, yet both lose their links, since the links belong to the
    // object they share.
    for (comTObj* o : {object, again}) {
        EXPECT_TRUE(kfgIsNullID(o->cChildModelID));
        EXPECT_TRUE(kfgIsNullID(o->cAllocModelID));
    }
}

TEST_P(ModelPopup, PreparedMenuShowsOnlyTheEntriesOfTheObject)
{
    comTObj* object = place(QStringLiteral("Pictured"), 300, 300);
    ASSERT_NE(object, nullptr);
    setLinks(object->cObjectID, {QString(), QString(), QString(), QStringLiteral("https://example.org/a"),
                                 QStringLiteral("Manual")});
    // Prepares the three variable parts of the menu for the object, then draws the menu into an
    // image without opening it and stores a copy in the picture folder.
    const auto picture = [this](comTObj* pObject, const QString& pName) {
        Window->FSublevelMenuPrepare(pObject);
        Window->FLinkMenuBuild(pObject);
        Window->FOccurrenceMenuBuild(pObject->cObjectID, pObject->cObjectOccID);
        // The menu has not been shown, so its size has to be worked out again after entries were
        // switched on or off; the grab would otherwise use the previous size.
        Window->popObject->adjustSize();
        const QImage image = Window->popObject->grab().toImage();
        image.save(QDir(objtest::pictureDir()).filePath(pName));
        return image;
    };
    const QImage plain = picture(object, QStringLiteral("object-popup.png"));
    ASSERT_FALSE(plain.isNull());
    object->cAllocModelID = QStringLiteral("MA");
    setLinks(object->cObjectID, {QStringLiteral("/a"), QString(), QString(), QStringLiteral("/b"), QString(), QString(),
                                 QStringLiteral("/c")});
    const QImage fuller = picture(object, QStringLiteral("object-popup-links.png"));
    // Two more links and the allocated model's open entry take rows; the create entry of the
    // detailed view gives its row up.
    EXPECT_GT(fuller.height(), plain.height());
    const QColor background = Window->popObject->palette().color(QPalette::Base);
    // A point three pixels from the right edge at half height is expected to show plain menu
    // background.
    EXPECT_EQ(plain.pixelColor(plain.width() - 3, plain.height() / 2).rgb(), background.rgb());
}

// Runs each test above once, on SQLite; the lambda puts the backend's name into the test name.
INSTANTIATE_TEST_SUITE_P(Backends, ModelPopup, ::testing::Values(DbBackend::SQLite),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
