// The texts of the model window that other operations assemble into captions, hints and menus,
// and the occurrence shortcuts of the object pop-up menu.

#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"

#include <QAction>
#include <QMenu>

namespace {

// The Spanish texts of the pattern menus; an entry the window lacks is passed over.
void textsPatternMenus(TfrmModel& pWindow)
{
    // Searches the five menus in the order listed and takes the first action whose object name
    // matches. findChild also descends into submenus, so nested entries are found from the top
    // menu.
    const auto find = [&](const QString& pName) -> QAction* {
        for (QMenu* menu : {pWindow.popVAC, pWindow.popEPC, pWindow.popORG, pWindow.popSYS, pWindow.popBPMN})
            if (menu)
                if (QAction* action = menu->findChild<QAction*>(pName))
                    return action;
        return nullptr;
    };
    // The names are plain Latin letters, but the texts carry accents and are therefore read as
    // UTF-8.
    const auto set = [&](const char* pName, const char* pText) {
        if (QAction* action = find(QLatin1String(pName)))
            action->setText(QString::fromUtf8(pText));
    };
    set("mnuVacLine", "Procesos no conectados");
    set("mnuVacTree", "Procesos con formato de árbol");
    set("mnuVacLadder", "Procesos con formato de letra L");
    set("mnuActivity", "Actividad");
    set("mnuBpmnActivity", "Tarea BPMN");
    set("mnuActivityH", "Horizontal");
    set("mnuActivityV", "Vertical");
    set("mnuActivityPos", "Actividad con Posición");
    set("mnuActivityPosSys", "Actividad con Posición y Sistema");
    set("mnuActivityPosMod", "Actividad con Posición y Modulo");
    set("mnuActivityOrg", "Actividad con Organización");
    set("mnuActivityOrgSys", "Actividad con Organización y Sistema");
    set("mnuActivityOrgMod", "Actividad con Organización y Modulo");
    set("mnuRuleAnd", "Lógica Y");
    set("mnuRuleXor", "Lógica O Exclusivo");
    set("mnuBpmnXorEvent", "Lógica O Exclusivo (con eventos)");
    set("mnuDecision", "Decisión");
    set("mnuOrgOrg", "Jerarquía de Unidades Organizativas");
    set("mnuOrgPos", "Posiciones de una Unidad Organizativa");
    set("mnuPosPos", "Jerarquía de Posiciones");
    set("mnuPesPos", "Personas de una Posición");
    set("mnuSysSys", "Jerarquía de Sistemas");
    set("mnuSysMod", "Módulos de un Sistema");
    set("mnuModFun", "Transacciones de un Módulo");
    // Copies of the texts above.
    const auto copy = [&](const char* pName, const char* pFrom) {
        // Takes the text the source entry has at this moment, so the calls to set above must have
        // run first. If either entry is missing, nothing changes.
        QAction* from = find(QLatin1String(pFrom));
        QAction* to = find(QLatin1String(pName));
        if (from && to)
            to->setText(from->text());
    };
    copy("mnuBpmnAnd", "mnuRuleAnd");
    copy("mnuBpmnXorOnly", "mnuRuleXor");
    // Each of these entries has a horizontal and a vertical variant, named with H or V after the
    // base: mnuVacLine leads to mnuVacLineH and mnuVacLineV.
    for (const char* name : {"mnuVacLine", "mnuVacTree", "mnuVacLadder", "mnuBpmnActivity", "mnuEepcActivity1",
                             "mnuEepcActivity2", "mnuEepcActivity3", "mnuEepcActivity4", "mnuEepcActivity5",
                             "mnuEepcActivity6", "mnuBpmnAnd", "mnuBpmnXorOnly", "mnuBpmnXorEvent", "mnuRuleAnd",
                             "mnuRuleXor", "mnuDecision", "mnuOrgOrg", "mnuOrgPos", "mnuPosPos", "mnuPesPos",
                             "mnuSysSys", "mnuSysMod", "mnuModFun"}) {
        QString base = QLatin1String(name);
        // The six activity patterns carry their number after the orientation letter.
        const bool numbered = base.startsWith(QLatin1String("mnuEepcActivity"));
        // For mnuEepcActivity3 the digit is "3" and the base is cut to mnuEepcActivity, which
        // gives mnuEepcActivityH3 and mnuEepcActivityV3. For the other names the digit stays empty
        // and the base whole.
        const QString digit = numbered ? base.right(1) : QString();
        if (numbered)
            base.chop(1);
        // The temporary byte array lives until the end of the full statement, so the pointer stays
        // valid throughout the call to copy.
        copy((base + QLatin1Char('H') + digit).toLatin1().constData(), "mnuActivityH");
        copy((base + QLatin1Char('V') + digit).toLatin1().constData(), "mnuActivityV");
    }
}

}  // namespace

// Can run before the menus exist: the plain texts are always assigned, while missing actions and
// menus are passed over. FViewInstall calls it early for those texts; a later call fills in
// entries built since then, and repeating it merely assigns the same texts again.
void TfrmModel::FSetSpanishCaptions()
{
    CaptionLevel = QStringLiteral("Nivel");
    // Ends in a space because the number of the link is appended directly.
    CaptionOpenLink = QStringLiteral("Abrir link # ");
    CaptionOpenSublevel = QStringLiteral("Navegar al sub-nivel");
    CaptionCreateSublevel = QStringLiteral("Crear sub-nivel");
    CaptionDeleteSublevel = QStringLiteral("Borrar sub-nivel");
    CaptionOpenDetail = QStringLiteral("Navegar a vista detallada");
    CaptionCreateDetail = QStringLiteral("Crear vista detallada");
    CaptionDeleteDetail = QStringLiteral("Borrar vista detallada");
    StatusSaving = QStringLiteral("Guardando cambios en el modelo");
    StatusSaved = QStringLiteral("Modelo cambiado");
    // The entries of the object pop-up, once it is built; each hint follows its caption.
    const auto caption = [](QAction* pAction, const QString& pText) {
        if (pAction) {
            pAction->setText(pText);
            pAction->setToolTip(pText);
        }
    };
    caption(actCxnEditProperties, QStringLiteral("Editar propiedades del relación"));
    caption(actObjEditName, QStringLiteral("Editar nombre del objeto"));
    caption(actObjEditProperties, QStringLiteral("Editar todas propiedades del objeto"));
    caption(actModelOpenChild, QStringLiteral("Abrir sub-nivel"));
    caption(actModelOpenAlloc, QStringLiteral("Abrir visión detallada"));
    caption(actObjBringToFront, QStringLiteral("Traer al frente"));
    caption(actObjSendToBack, QStringLiteral("Enviar al fondo"));
    caption(actObjDeleteOcc, QStringLiteral("Borrar ocurrencia del objeto"));
    // The array counts from 0 and the captions from 1, so actObjOpenLink[0] reads "Abrir link # 1"
    // and the last one "Abrir link # 3". CaptionOpenLink must be set before this loop.
    for (int link = 0; link < 3; ++link)
        caption(actObjOpenLink[link], CaptionOpenLink + QString::number(link + 1));
    // A submenu appears in its parent through its menuAction, so the hint is put on that action
    // rather than on the menu.
    if (mnuOccurrences) {
        mnuOccurrences->setTitle(QStringLiteral("Navegar a la ocurrencia del objeto en"));
        mnuOccurrences->menuAction()->setToolTip(mnuOccurrences->title());
    }
    if (mnuObjectShortcut)
        mnuObjectShortcut->setTitle(QStringLiteral("Estabelecer atajo para occurrencia del objeto"));
    textsPatternMenus(*this);
}

// Slots count from 1 to 9 and the array from 0, so slot 3 is stored at index 2. The range check
// comes before the cast, as slot 0 would otherwise turn into a huge index. What is kept is the ID
// of the occurrence, not its pointer, and a new choice overwrites the slot's former content.
void TfrmModel::mnuObjShortcutClick(int pSlot)
{
    if (!CurrentObject || pSlot < 1 || pSlot > 9)
        return;
    // The slots belong to the main window, so they outlive this model window.
    if (kClassMainServices* services = kfgMainServices())
        services->LinkSlots[size_t(pSlot - 1)] = CurrentObject->cObjectOccID;
}
