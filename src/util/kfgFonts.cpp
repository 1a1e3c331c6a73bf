#include "util/kfgFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {

// The family fontconfig gives a name it knows nothing about.
QString FFallbackFamily()
{
    static const QString family = QFontInfo(QFont(QStringLiteral("Vimo No Such Font 7f3a"))).family();
    return family;
}

}  // namespace

bool kfgFontExists(const QString& pName)
{
    if (pName.isEmpty())
        return false;
    const QStringList families = QFontDatabase::families();
    if (families.contains(pName, Qt::CaseSensitive))
        return true;
    if (families.contains(pName, Qt::CaseInsensitive))
        return false;
    QFont font(pName);
    font.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
    const QString resolved = QFontInfo(font).family();
    return !resolved.isEmpty() && resolved != FFallbackFamily();
}

QString kfgDefaultFontName()
{
    static const char16_t* const names[] = {
        u"Verdana", u"Arial", u"MS Sans Serif", u"Calibri", u"Tahoma",
        u"Times New Roman", u"Courier New", u"Open Sans", u"Book Antiqua", u"Georgia",
    };
    for (const char16_t* name : names) {
        const QString text = QString::fromUtf16(name);
        if (kfgFontExists(text))
            return text;
    }
    return QStringLiteral("Verdana");
}
