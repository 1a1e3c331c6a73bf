#include "util/kfgFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QPointer>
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

bool FFontLookUp(const QString& pName)
{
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

// The answers so far, while the application's font database stays as it is: every new object
// asks for its font, and a look-up through the database costs as much as the rest of making it.
struct FFontAnswers
{
    QMutex Lock;
    QHash<QString, bool> Known;
    // kfgDefaultFontName's answer; null until it is asked.
    QString DefaultName;
    QPointer<QGuiApplication> Watched;

    void cForget()
    {
        Known.clear();
        DefaultName = QString();
    }
};

FFontAnswers& FAnswers()
{
    static FFontAnswers answers;
    return answers;
}

}  // namespace

bool kfgFontExists(const QString& pName)
{
    if (pName.isEmpty())
        return false;
    FFontAnswers& answers = FAnswers();
    QGuiApplication* application = qGuiApp;
    {
        QMutexLocker locker(&answers.Lock);
        if (application && answers.Watched != application) {
            answers.cForget();
            answers.Watched = application;
            QObject::connect(application, &QGuiApplication::fontDatabaseChanged, application, [] {
                QMutexLocker relock(&FAnswers().Lock);
                FAnswers().cForget();
            });
        }
        if (application) {
            const auto found = answers.Known.constFind(pName);
            if (found != answers.Known.cend())
                return *found;
        }
    }
    const bool exists = FFontLookUp(pName);
    if (application) {
        QMutexLocker locker(&answers.Lock);
        if (answers.Watched == application)
            answers.Known.insert(pName, exists);
    }
    return exists;
}

QString kfgDefaultFontName()
{
    static const char16_t* const names[] = {
        u"Verdana", u"Arial", u"MS Sans Serif", u"Calibri", u"Tahoma",
        u"Times New Roman", u"Courier New", u"Open Sans", u"Book Antiqua", u"Georgia",
    };
    FFontAnswers& answers = FAnswers();
    QGuiApplication* application = qGuiApp;
    if (application) {
        QMutexLocker locker(&answers.Lock);
        if (answers.Watched == application && !answers.DefaultName.isNull())
            return answers.DefaultName;
    }
    QString found = QStringLiteral("Verdana");
    for (const char16_t* name : names) {
        const QString text = QString::fromUtf16(name);
        if (kfgFontExists(text)) {
            found = text;
            break;
        }
    }
    if (application) {
        QMutexLocker locker(&answers.Lock);
        if (answers.Watched == application)
            answers.DefaultName = found;
    }
    return found;
}
