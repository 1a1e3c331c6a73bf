#include "util/kfgImportFiles.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

QString problemOf(const char* pText)
{
    QXmlStreamReader xml(QString::fromUtf8(pText));
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd())
        xml.readNext();
    return xml.hasError() ? kfgXmlProblemText(xml) : QString();
}

}  // namespace

// The parser's English reasons reach the user in Spanish, what they quote kept, with the place.
TEST(ImportFiles, XmlProblemsInSpanish)
{
    const struct { const char* Text; const char16_t* Problem; } cases[] = {
        {"<a><b></a>", u"El archivo no es un XML válido (línea 1, columna 10): las etiquetas de apertura y de cierre no coinciden."},
        {"<a>\n<b>", u"El archivo no es un XML válido (línea 2, columna 3): el documento termina antes de cerrar sus elementos."},
        {"<a x=\"1\" x=\"2\"/>", u"El archivo no es un XML válido (línea 1, columna 16): el atributo 'x' está repetido."},
        {"<a>&e;</a>", u"El archivo no es un XML válido (línea 1, columna 6): la entidad 'e' no está declarada."},
        {"<a/><b/>", u"El archivo no es un XML válido (línea 1, columna 8): hay contenido después del final del documento."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(problemOf(c.Text).toStdString(), QString::fromUtf16(c.Problem).toStdString()) << c.Text;
    // Whatever the parser says, the text is ours.
    const QString any = problemOf("<a b=c/>");
    EXPECT_TRUE(any.startsWith(QStringLiteral("El archivo no es un XML válido (línea 1, columna "))) << any.toStdString();
    for (const char* english : {"Expected", "Invalid", "Unexpected", "but got"})
        EXPECT_FALSE(any.contains(QLatin1String(english))) << any.toStdString();
}

TEST(ImportFiles, FileTooLarge)
{
    EXPECT_EQ(kfgFileTooLargeText(128LL * 1024 * 1024), QStringLiteral("El archivo supera el tamaño máximo de 128 MB."));
}
