#include "util/kfgImportFiles.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

QString kfgFileTooLargeText(qint64 pMaxBytes)
{
    return QStringLiteral("El archivo supera el tamaño máximo de %1 MB.").arg(pMaxBytes / (1024 * 1024));
}

namespace {

// The parser's own reasons, which come in English, and ours; %1 and %2 carry what it quoted.
struct xmlReason
{
    const char* English;
    const char16_t* Spanish;
};

const xmlReason kXmlReasons[] = {
    {"Premature end of document.", u"el documento termina antes de cerrar sus elementos"},
    {"Opening and ending tag mismatch.", u"las etiquetas de apertura y de cierre no coinciden"},
    {"Extra content at end of document.", u"hay contenido después del final del documento"},
    {"Invalid XML character.", u"contiene un carácter no válido en XML"},
    {"Invalid XML name.", u"contiene un nombre XML no válido"},
    {"Invalid character reference.", u"contiene una referencia de carácter no válida"},
    {"Invalid entity value.", u"contiene un valor de entidad no válido"},
    {"Expected character data.", u"se esperaba texto"},
    {"Start tag expected.", u"se esperaba una etiqueta de apertura"},
    {"Invalid document.", u"el documento no es válido"},
    {"Encountered incorrectly encoded content.", u"el contenido tiene una codificación incorrecta"},
    {"Sequence ']]>' not allowed in content.", u"la secuencia ']]>' no se admite en el contenido"},
    {"Invalid XML version string.", u"la versión de XML no es válida"},
    {"Invalid attribute in XML declaration.", u"la declaración XML tiene un atributo no válido"},
    {"Standalone accepts only yes or no.", u"«standalone» solo admite yes o no"},
    {"Invalid processing instruction name.", u"una instrucción de procesamiento tiene un nombre no válido"},
    {"Illegal namespace declaration.", u"una declaración de espacio de nombres no es válida"},
    {"Attribute '%1' redefined.", u"el atributo '%1' está repetido"},
    {"Entity '%1' not declared.", u"la entidad '%1' no está declarada"},
    {"Unexpected '%1'.", u"'%1' no se esperaba aquí"},
    {"Expected %1, but got '%2'.", u"se esperaba %1 y se encontró '%2'"},
    {"%1 is an invalid encoding name.", u"'%1' no es un nombre de codificación válido"},
    {"%1 is an invalid processing instruction name.", u"'%1' no es un nombre válido de instrucción de procesamiento"},
};

// The reason in Spanish; a reason we do not know gets the general one of its kind.
QString xmlReasonText(const QXmlStreamReader& pReader)
{
    const QString english = pReader.errorString();
    for (const xmlReason& reason : kXmlReasons) {
        QString pattern;
        const QStringList pieces = QString::fromLatin1(reason.English).split(QRegularExpression(QStringLiteral("%[12]")));
        for (qsizetype i = 0; i < pieces.size(); ++i)
            pattern += (i > 0 ? QStringLiteral("(.*)") : QString()) + QRegularExpression::escape(pieces[i]);
        const QRegularExpressionMatch match =
            QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(english);
        if (!match.hasMatch())
            continue;
        const QString text = QString::fromUtf16(reason.Spanish);
        // One pass, so that a quoted "%2" stays as it was.
        if (match.lastCapturedIndex() >= 2)
            return text.arg(match.captured(1), match.captured(2));
        return match.lastCapturedIndex() == 1 ? text.arg(match.captured(1)) : text;
    }
    if (pReader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("el documento termina antes de cerrar sus elementos");
    return QStringLiteral("el documento no está bien formado");
}

}  // namespace

QString kfgXmlProblemText(const QXmlStreamReader& pReader)
{
    return QStringLiteral("El archivo no es un XML válido (línea %1, columna %2): %3.")
        .arg(pReader.lineNumber())
        .arg(pReader.columnNumber())
        .arg(xmlReasonText(pReader));
}
