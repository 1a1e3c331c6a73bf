#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>

class AdoQuery;
class kClassMainServices;

// The process manual of the Welbo edition ("MANUAL DE PROCESSOS") for one subprocess model: the
// dialog, its writer and the section readers that fill the manual's tables. The readers and row
// builders read the repository only; each catches its own failures silently and answers with
// false, empty lists or the "Não se aplica" row.
class TfrmExportManualWelbo : public QDialog
{
    Q_OBJECT

public:
    // The dialog over the main window's services; it borrows their qryAux1 and never frees it.
    explicit TfrmExportManualWelbo(kClassMainServices* pServices, QWidget* pParent = nullptr);
    ~TfrmExportManualWelbo() override;

    // ---- text normaliser and model lookups (FormExportManualWelbo_Lookups.cpp) -------------
    // Trimmed of characters up to code 32; with pOneLine line breaks and tabs become blanks;
    // vertical tabs always do; runs of blanks collapse; with pFullStop a non-empty text that does
    // not end in ".", "?" or "!" gets ".".
    static QString FNormalizeText(const QString& pText, bool pOneLine, bool pFullStop);
    // The parent id of the model (empty for none or no such model) and true; empty and false
    // when the statement fails.
    bool FRead_ModelIDParent(const QString& pModelID, QString& pParentID);
    // The first object whose sub-level model is the model (empty for none) and true; empty and
    // false when the statement fails.
    bool FGetProcessObject(const QString& pModelID, QString& pObjectID);

    // ---- readers over the allocated models (FormExportManualWelbo_ModelSet.cpp) ------------
    // The allocated model of the object behind each occurrence of the model, as stored, once per
    // occurrence; false with an empty list when the statement fails.
    bool FRead_AllocatedModels(const QString& pModelID, QStringList& pModelIDs);
    // Distinct names and descriptions of the objects of the type placed in those models, by
    // name; false with empty lists after a failure, true with empty lists for an empty set.
    bool FRead_ObjectsInAllocatedModels(const QString& pModelID, int pObjectType, QStringList& pNames,
                                        QStringList& pDescriptions);
    // The same with the name of the model of each occurrence.
    bool FRead_ObjectsWithModelInAllocatedModels(const QString& pModelID, int pObjectType, QStringList& pNames,
                                                 QStringList& pDescriptions, QStringList& pModelNames);
    // The same with the three links of each object.
    bool FRead_ObjectsWithLinksInAllocatedModels(const QString& pModelID, int pObjectType, QStringList& pNames,
                                                 QStringList& pDescriptions, QStringList& pLinks1,
                                                 QStringList& pLinks2, QStringList& pLinks3);

    // ---- connected objects in the allocated models (FormExportManualWelbo_Connected.cpp) ---
    // Distinct name and description pairs of the two ends of the connectors of the type: origin
    // first, or destination first with the flag; false with empty lists after a failure.
    bool FReadConnectedPairs(const QString& pModelID, int pConnectorType, QStringList& pFirstNames,
                             QStringList& pFirstDescriptions, QStringList& pSecondNames,
                             QStringList& pSecondDescriptions, bool pDestinationFirst);
    // The carriers joined to an activity (direction 0, inputs) or from one (1, outputs), with
    // the names of their types; objects still named after their type are left out.
    bool FRead_ConnectedObjects(const QString& pModelID, QStringList& pNames, QStringList& pDescriptions,
                                QStringList& pTypeNames, int pDirection);

    // ---- process targets and table rows (FormExportManualWelbo_Tables.cpp) ----------------
    // Objects of the type that connectors placed in the parent model lead to from the process
    // object; false with empty lists when a lookup or the statement fails.
    bool FReadProcessTargets(int pObjectType, QStringList& pNames, QStringList& pDescriptions);
    bool FReadProcessTargetTexts(int pObjectType, QStringList& pNames, QStringList& pDescriptions,
                                 QStringList& pFreeTexts1, QStringList& pFreeTexts2, QStringList& pFreeTexts3);
    // Row builders: numbered rows ("4.3") into the cell list, or the "Não se aplica" row; false,
    // with the list empty, only after an exception inside the builder.
    bool FRows_Objectives(int pSection, int pObjectType, bool pDescription, QStringList& pCells);
    bool FRows_Indicators(int pSection, int pObjectType, QStringList& pCells);
    bool FRows_RolesAuthority(int pSection, int pConnectorType, bool pDestinationFirst, QStringList& pCells);
    bool FRows_ObjectsOfType(int pSection, int pObjectType, bool pModelName, bool pDescription, QStringList& pCells);
    bool FRows_Documents(int pSection, int pObjectType, QStringList& pCells);

    // ---- control texts and name helpers (FormExportManualWelbo_Control.cpp) ---------------
    // ControlText from FreeText01 to FreeText10 of the process object of ModelID (the argument
    // is not used), "Não se aplica" for an empty one; unchanged and false when the lookup of the
    // process object fails; ten "Não se aplica" and false when it has no row or the read fails.
    bool FRead_ControlData(const QString& pModelID);
    // FreeText01 of the process object of ModelID as stored (the argument is not used); empty
    // for none and after a failure.
    QString FGetRevision(const QString& pModelID);
    // The text before the first blank, or its first 20 characters when it has no blank or
    // begins with one.
    static QString FGetProcessNumber(const QString& pText);

    // ---- members ---------------------------------------------------------------------------
    kClassMainServices* Services = nullptr;
    // The main window's qryAux1: every statement of the manual runs on it.
    AdoQuery* Query = nullptr;
    // The source model: the subprocess whose manual is written.
    QString ModelID;
    // FreeText01 to FreeText10 of the process object (element 0 holds FreeText01).
    std::array<QString, 10> ControlText;

private:
    // The distinct ids of the model set of the model, in the order first met; empty when it has
    // none or its read failed.
    QStringList FAllocatedModelSet(const QString& pModelID);
};
