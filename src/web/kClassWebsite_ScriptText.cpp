// Small text helpers of the site's generated scripts and the model-type look-up they share
// with the model pages: a right-aligned number, a script name from an id, a text made fit for
// a script string between apostrophes and numbered remark lines.
#include "web/kClassWebsite.h"

#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgText.h"

// Turns values into the text of generated scripts and finds the type of a model. The text helpers
// depend on their arguments alone, apart from FScript_NumberedLines, which also ends its lines
// with LineEnd. The type look-up asks ModelTypeMap first and the database second, and puts a type
// it has read into the map, so that a later call for the same model is answered without a query.
int kClassWebsite::FModel_GetType(AdoQuery* pQuery, const QString& pModelID)
{
    try {
        const QString key = kfgUpperCaseChars(pModelID);
        const auto cached = ModelTypeMap.find(key);
        if (cached != ModelTypeMap.end())
            return cached->second;
        kClassAdoParam* param = nullptr;
        if (!FQuery_Prepare(pQuery, QStringLiteral("SELECT ModelType FROM dbModel WHERE ModelID = :ModelID"), param))
            return 0;
        if (!param->cSetParamString(QStringLiteral("ModelID"), pModelID, false) || !FQuery_Reopen(pQuery, param))
            return 0;
        // No row and several rows both give 0, just as a failed query does. These exits leave the
        // map alone, so the next call for the model asks the database again.
        if (param->cQuantRecords() != 1)
            return 0;
        const int type = param->cGetValueInteger(QStringLiteral("ModelType"));
        ModelTypeMap[key] = type;
        return type;
    } catch (...) {
        return 0;
    }
}

// Each character is read once and only the copy grows, so a backslash added here is not escaped a
// second time: it's becomes it\'s. Double quotes pass unchanged.
QString kClassWebsite::FText_ScriptEscape(const QString& pText)
{
    QString escaped;
    escaped.reserve(pText.size() + pText.size() / 8);
    for (const QChar character : pText) {
        switch (character.unicode()) {
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        case u'\'':
            escaped += QStringLiteral("\\'");
            break;
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case 0x2028:
            escaped += QStringLiteral("\\u2028");
            break;
        case 0x2029:
            escaped += QStringLiteral("\\u2029");
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

QString kClassWebsite::FID_ScriptName(const QString& pID)
{
    QString name = pID;
    name.remove(u'{');
    name.remove(u'}');
    name.remove(u'-');
    return name;
}

// Values from 0 to 999 come out three characters wide: 7 gets two blanks, 42 gets one and 512
// none.
QString kClassWebsite::FInt_PadLeft3(int pValue)
{
    const QString digits = QString::number(pValue);
    if (pValue >= 100)
        return digits;
    if (pValue >= 10)
        return QStringLiteral(" ") + digits;
    return QStringLiteral("  ") + digits;
}

// The lines append to a script variable strResult, which the calling text must have declared. The
// caption goes between double quotes as it is. A count of 0 gives an empty text.
QString kClassWebsite::FScript_NumberedLines(const QString& pCaption, int pCount) const
{
    QString lines;
    for (int number = 1; number <= pCount; ++number)
        lines += QStringLiteral("  strResult += \"  ") + QString::number(number) + QStringLiteral(". [") + pCaption
                 + QStringLiteral("].\\n\";") + LineEnd;
    return lines;
}
