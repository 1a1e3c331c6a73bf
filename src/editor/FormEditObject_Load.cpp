/*
 * Fills the object dialog from the repository. FObjectLoad reads the one dbObject row for
 * RecObjectID into the Rec fields, shows the creation and change data, then loads the picture and
 * sets up the status and subtype lists. FTypeListFill separately builds the list of types the
 * object may change to, starting from the methodology's alternatives and removing those that the
 * model, the child model or the connected objects rule out. Both work through the shared FQuery,
 * so values must be taken from an open result before another call reuses it.
 */
#include "editor/FormEditObject.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgSymbolServices.h"
#include "editor/TfrmModel.h"
#include "export/kClassStream.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgFields.h"
#include "util/kfgMessages.h"

#include <QComboBox>
#include <QDateTime>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <stdexcept>
#include <vector>

namespace {

// Number columns are read as text with "." as the decimal mark.
QString editObjNumberText(const QVariant& pValue)
{
    // The comma is replaced wherever it stands, so "1234,5" becomes "1234.5"; the text is expected
    // to carry no thousands separators.
    QString text = kfgVariantToString(pValue);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

}  // namespace

// Reports trouble in two ways: it throws when there is no query or the statement cannot be opened,
// and returns false when the id does not match exactly one row. On both paths the Rec fields keep
// their earlier values, because none is assigned before these checks.
bool TfrmEditObject::FObjectLoad()
{
    if (!FQuery)
        throw std::runtime_error("TfrmEditObject::FObjectLoad: no query");
    QString release = QStringLiteral("Release");
    kfgFieldNameRelease(release);
    // "Release" is a reserved word in MariaDB, whose repositories name the column "ReleaseData".
    if (FQuery && FQuery->Connection() && FQuery->Connection()->Driver() == AdoDriver::MariaDB)
        release = QStringLiteral("ReleaseData");

    QString sql = QStringLiteral("SELECT Name,NamePosition,Identifier,Description,Subtype,Status,Author,"
                                 "PersonResponsible,Link1,Link1Title,Link1Parameter,Link2,Link2Title,"
                                 "Link2Parameter,Link3,Link3Title,Link3Parameter,ExternSystem,LNCTitle,");
    sql += release + QLatin1Char(',');
    sql += QStringLiteral("Keyword,Bench1Unit,Bench2Unit,Bench3Unit,Bench4Unit,Bench1Desc,Bench2Desc,Bench3Desc,"
                          "Bench4Desc,");
    for (const QString& column : FFreeTextColumns)
        sql += column + QLatin1Char(',');
    sql += QStringLiteral("FrequencyMonthly,VolumeValue,TimeUnit,CostUnit,CreationUser,CreationMachine,CreationDate,"
                          "LastChangeUser,LastChangeMachine,LastChangeDate,");
    // Each of these columns is selected under an alias with "str" in front, such as strBench1Value
    // for Bench1Value. The number helper below adds the same prefix, so a column read through it
    // must also stand in this list.
    static const char* const numberColumns[] = {
        "Bench1Value",   "Bench2Value",     "Bench3Value",    "Bench4Value",     "TimeWait",
        "TimeOrientation", "TimeProcessing", "TimeThroughput", "CostMaterial",   "CostPersonnel",
        "CostOperating", "CostEnergy",      "CostOverhead",   "CostMaintenance", "CostFinancial",
        "CostOthers",    "CostTotal"};
    for (const char* column : numberColumns)
        sql += QLatin1String(column) + QStringLiteral(" AS str") + QLatin1String(column) + QStringLiteral(", ");
    // The free value columns follow the same alias rule; their names come from a member list, as
    // the free text columns do.
    for (const QString& column : FFreeValueColumns)
        sql += column + QStringLiteral(" AS str") + column + QLatin1Char(',');
    // The id is bound, never pasted into the statement.
    sql += QStringLiteral("BlobImage FROM dbObject WHERE ObjectID = :ObjectID");
    if (!kfgQueryOpen(FQuery, sql, {{QStringLiteral("ObjectID"), RecObjectID}}))
        throw std::runtime_error("TfrmEditObject::FObjectLoad: the object could not be read");
    // No row at all and more than one row are treated alike.
    if (FQuery->RecordCount() != 1)
        return false;

    // Looks the field up by name in the current row, so these helpers are valid only while FQuery
    // still holds this result.
    const auto value = [this](const QString& pColumn) { return FQuery->FieldByName(pColumn)->Value(); };
    const auto text = [&](const char* pColumn) { return kfgVariantToString(value(QLatin1String(pColumn))); };
    // Takes the plain column name and reads its "str" alias, with the decimal comma turned into a
    // point.
    const auto number = [&](const char* pColumn) {
        return editObjNumberText(value(QStringLiteral("str") + QLatin1String(pColumn)));
    };
    RecName = text("Name");
    RecIdentifier = text("Identifier");
    RecDescription = text("Description");
    RecStatus = kfgVariantToInt(value(QStringLiteral("Status")));
    RecSubtype = kfgVariantToInt(value(QStringLiteral("Subtype")));
    RecPersonResponsible = text("PersonResponsible");
    RecLink1 = text("Link1");
    RecLink2 = text("Link2");
    RecLink3 = text("Link3");
    RecLink1Title = text("Link1Title");
    RecLink2Title = text("Link2Title");
    RecLink3Title = text("Link3Title");
    RecLink1Parameter = text("Link1Parameter");
    RecLink2Parameter = text("Link2Parameter");
    RecLink3Parameter = text("Link3Parameter");
    RecExternSystem = text("ExternSystem");
    RecLNCTitle = text("LNCTitle");
    // Read through the variable, since the column's name depends on the database driver.
    RecRelease = kfgVariantToString(value(release));
    RecKeyword = text("Keyword");
    RecBench1Unit = text("Bench1Unit");
    RecBench2Unit = text("Bench2Unit");
    RecBench3Unit = text("Bench3Unit");
    RecBench4Unit = text("Bench4Unit");
    RecBench1Desc = text("Bench1Desc");
    RecBench2Desc = text("Bench2Desc");
    RecBench3Desc = text("Bench3Desc");
    RecBench4Desc = text("Bench4Desc");
    // Slot i of the record belongs to entry i of the column list, so both column lists need at
    // least FreeSlots entries, in the order of the slots.
    for (std::size_t i = 0; i < FreeSlots; ++i)
        RecFreeText[i] = kfgVariantToString(value(FFreeTextColumns[i]));
    RecFrequencyMonthly = text("FrequencyMonthly");
    RecVolumeValue = text("VolumeValue");
    RecTimeUnit = text("TimeUnit");
    RecBench1Value = number("Bench1Value");
    RecBench2Value = number("Bench2Value");
    RecBench3Value = number("Bench3Value");
    RecBench4Value = number("Bench4Value");
    RecTimeWait = number("TimeWait");
    RecTimeOrientation = number("TimeOrientation");
    RecTimeProcessing = number("TimeProcessing");
    RecTimeThroughput = number("TimeThroughput");
    RecCostMaterial = number("CostMaterial");
    RecCostPersonnel = number("CostPersonnel");
    RecCostOperating = number("CostOperating");
    RecCostEnergy = number("CostEnergy");
    RecCostOverhead = number("CostOverhead");
    RecCostMaintenance = number("CostMaintenance");
    RecCostFinancial = number("CostFinancial");
    RecCostOthers = number("CostOthers");
    RecCostTotal = number("CostTotal");
    for (std::size_t i = 0; i < FreeSlots; ++i)
        RecFreeValue[i] = editObjNumberText(value(QStringLiteral("str") + FFreeValueColumns[i]));

    edtCreationUser->setText(text("CreationUser"));
    edtCreationMachine->setText(text("CreationMachine"));
    edtLastChangeUser->setText(text("LastChangeUser"));
    edtLastChangeMachine->setText(text("LastChangeMachine"));
    edtCreationDate->setText(FDateText(value(QStringLiteral("CreationDate"))));
    edtLastChangeDate->setText(FDateText(value(QStringLiteral("LastChangeDate"))));

    // Stays after the last field read: it passes the same FQuery on to load the picture, and the
    // row read above may no longer be there afterwards.
    FImageLoad(RecObjectID);

    // Entry i shows picture i: the status markers the model window draws, and the subtype marks.
    const QList<QImage>* statusPictures = FObjControl ? FObjControl->cImageListStatus : nullptr;
    for (int i = 0; i < cboStatus->count(); ++i)
        cboStatus->setItemIcon(i, statusPictures && i < statusPictures->size()
                                      ? QIcon(QPixmap::fromImage(statusPictures->at(i)))
                                      : QIcon());
    for (int i = 0; i < cboSubtype->count(); ++i)
        cboSubtype->setItemIcon(i, i < imgTaskSubtype.size() ? QIcon(imgTaskSubtype.at(i)) : QIcon());
    // A stored status outside the list falls back to entry 0: with 5 entries, 4 is selected as it
    // is, while 5 or a negative number selects 0.
    cboStatus->setCurrentIndex(RecStatus >= 1 && RecStatus < cboStatus->count() ? RecStatus : 0);
    cboSubtype->setVisible(FObjControl && FHasSubtype(FObjControl->cObjectType()));
    // isHidden reads the flag that setVisible has just set, whereas isVisible would also be false
    // while the dialog is not yet on screen.
    if (!cboSubtype->isHidden())
        cboSubtype->setCurrentIndex(RecSubtype >= 1 && RecSubtype < cboSubtype->count() ? RecSubtype : 0);
    lblSubtype->setVisible(!cboSubtype->isHidden());
    return true;
}

QString TfrmEditObject::FDateText(const QVariant& pValue) const
{
    const QDateTime moment = kfgVariantToDateTime(pValue);
    // An empty or unreadable date gives an empty text instead of a made-up one.
    if (!moment.isValid())
        return QString();
    const QLocale locale;
    // The date follows the default locale's short form, while the time added below has a fixed
    // 24-hour form.
    QString result = locale.toString(moment.date(), QLocale::ShortFormat);
    // The time is left out at exactly midnight.
    if (moment.time() != QTime(0, 0))
        result += QLatin1Char(' ') + moment.time().toString(QStringLiteral("HH:mm:ss"));
    return result;
}

bool TfrmEditObject::FImageLoad(const QString& pObjectID)
{
    // The picture about to be shown is the stored one, so an earlier edit no longer counts as a
    // change.
    FImageChanged = false;
    const bool loaded = kfgGuarded("TfrmEditObject::FImageLoad", false, [&] {
        QImage picture;
        // The tests run from left to right, so an id of two characters or fewer never reaches the
        // database. A load that succeeds but yields a null picture counts as no picture.
        if (pObjectID.size() <= 2 || !kClassStream().cLoadObjectImage(FQuery, pObjectID, picture) || picture.isNull())
            return false;
        FBlobPicture = picture;
        imgBlob->setPixmap(QPixmap::fromImage(picture));
        return true;
    });
    // Without this the dialog would go on showing the picture of the object loaded before.
    if (!loaded) {
        FBlobPicture = QImage();
        imgBlob->clear();
    }
    // True also when there is no picture; callers learn that from FBlobPicture being null.
    return true;
}

bool TfrmEditObject::FHasSubtype(int pObjectType)
{
    // The range includes both ends: 190 and 197 have a subtype, 189 and 198 do not.
    return pObjectType == 130 || pObjectType == 131 || (pObjectType >= 190 && pObjectType <= 197);
}

// Entry 0 is the object's own occurrence type, and the entries after it are the permitted
// alternatives, with entry i + 1 matching FAltTypes[i]. The result is false when the list could
// not be built; the list is then disabled.
bool TfrmEditObject::FTypeListFill(comTObj* pControl, bool pAllowChange)
{
    kClassMainServices* services = kfgMainServices();
    const kClassMethodology* methodology = services ? &services->Methodology : nullptr;
    const bool filled = kfgGuarded("TfrmEditObject::FTypeListFill", false, [&] {
        // Clearing and filling a combo box changes its current index, which would otherwise signal
        // a type change while the list is only being built.
        QSignalBlocker block(cboType);
        cboType->clear();
        imgObjType.clear();
        // Set to zero first and to the real count only at the end, so a run that breaks off in
        // between leaves no alternatives counted.
        FAltTypeCount = 0;
        if (!pControl || !methodology)
            throw std::runtime_error("no control or methodology");
        // Keeps text and picture together: FTypeImageAdd runs first, and the last picture in
        // imgObjType then becomes the icon of the entry just added.
        const auto addItem = [&](const QString& pText, int pType) {
            cboType->addItem(pText);
            FTypeImageAdd(pType);
            if (!imgObjType.isEmpty())
                cboType->setItemIcon(cboType->count() - 1, QIcon(imgObjType.last()));
        };
        addItem(QStringLiteral("0. ") + methodology->cObjDataDefaultName(pControl->cObjOccType, true),
                pControl->cObjOccType);
        // When changing is not allowed the list still shows the present type, but as its only
        // entry and disabled. This is a successful result.
        if (!pAllowChange) {
            cboType->setCurrentIndex(0);
            cboType->setEnabled(false);
            return true;
        }
        // Type 10 is not looked up itself; the occurrence type takes its place as the base for the
        // alternatives.
        const int baseType = pControl->cObjectType() == 10 ? pControl->cObjOccType : pControl->cObjectType();
        std::vector<qint32> alternatives;
        qint32 count = 0;
        methodology->cObjDataListAlternatives(baseType, alternatives, count);
        // The count is held between 0 and AltTypesMax before the resize, so a negative count gives
        // an empty list and the index into FAltTypes below stays under AltTypesMax.
        alternatives.resize(static_cast<std::size_t>(std::clamp<qint32>(count, 0, AltTypesMax)));

        // A parent that is no model window gives null: the model type is then 0 and the connector
        // tests are skipped.
        auto* window = dynamic_cast<TfrmModel*>(pControl->Parent());
        const int modelType = window ? window->ModelType : 0;
        // Removes the alternatives that fail the test and leaves the others in their order. Each
        // call narrows the result of the one before, so a type must pass every test that applies.
        const auto keep = [&](auto pTest) {
            if (alternatives.empty())
                return;
            std::erase_if(alternatives, [&](qint32 pType) { return !pTest(pType); });
        };
        keep([&](qint32 pType) { return methodology->cModObjAllowed(modelType, pType); });
        // An object with a child model may only become a type that is allowed to have a sublevel
        // model of that kind.
        if (!kfgIsNullID(pControl->cChildModelID)) {
            const int childType = kfgGetModelType(FQuery, pControl->cChildModelID);
            keep([&](qint32 pType) { return methodology->cModObjSublevelAllowedAnyModel(pType, childType); });
        }
        if (window) {
            // The window's relationships at the object, from its own list of them.
            std::vector<const comTCxn*> connectors;
            for (const comTCxn* cxn : pControl->cConnectorsAtEnds())
                if (window->cHolds(cxn))
                    connectors.push_back(cxn);
            // Connectors that leave the object: the candidate type is tried as the origin against
            // the present type of the other end. One forbidden connector rules the candidate out,
            // while a connector without a destiny is passed over.
            keep([&](qint32 pType) {
                for (const comTCxn* cxn : connectors)
                    if (cxn->cOrigin() == pControl && cxn->cDestiny() &&
                        !methodology->cModCxnTypeAllowed(modelType, pType, cxn->cDestiny()->cObjectType(),
                                                         cxn->cConnectorType()))
                        return false;
                return true;
            });
            // The same test for connectors that arrive at the object, with the candidate in the
            // destiny place, because the rule depends on direction.
            keep([&](qint32 pType) {
                for (const comTCxn* cxn : connectors)
                    if (cxn->cDestiny() == pControl && cxn->cOrigin() &&
                        !methodology->cModCxnTypeAllowed(modelType, cxn->cOrigin()->cObjectType(), pType,
                                                         cxn->cConnectorType()))
                        return false;
                return true;
            });
        }
        for (std::size_t i = 0; i < alternatives.size(); ++i) {
            FAltTypes[i] = alternatives[i];
            const QString name = methodology->cObjDataDefaultName(alternatives[i], true);
            QString label;
            // The key number is i + 1 because 0 belongs to the object's own type. When
            // FTypeKeyLabel gives no label, the entry shows the bare name.
            addItem(FTypeKeyLabel(static_cast<int>(i) + 1, label) ? label + QStringLiteral(". ") + name : name,
                    alternatives[i]);
        }
        FAltTypeCount = static_cast<int>(alternatives.size());
        cboType->setCurrentIndex(0);
        // With only the object's own type in the list there is nothing to choose, so it is
        // disabled.
        cboType->setEnabled(cboType->count() > 1);
        return true;
    });
    if (!filled) {
        // The first blocker ended with the lambda, so this index change needs its own.
        QSignalBlocker block(cboType);
        // Entries added before the failure stay in the list; the first is shown, or none when the
        // list is empty.
        cboType->setCurrentIndex(cboType->count() > 0 ? 0 : -1);
        cboType->setEnabled(false);
    }
    return filled;
}
