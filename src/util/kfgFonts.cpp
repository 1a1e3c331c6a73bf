#include "util/kfgFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {

// The families fontconfig falls back on: for a name it knows nothing about and for the
// generic classes a known but missing name (such as "Georgia", a serif) is sent to.
const QStringList& FFallbackFamilies()
{
    static const QStringList families = [] {
        QStringList result;
        for (const char* name : {"Vimo No Such Font 7f3a", "sans-serif", "serif", "monospace"})
            result.append(QFontInfo(QFont(QString::fromLatin1(name))).family());
        return result;
    }();
    return families;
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
    return !resolved.isEmpty() && !FFallbackFamilies().contains(resolved);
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
