#include "util/kfgSettings.h"

#include "platform/kIniFile.h"
#include "util/kfgFolders.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kLastPathKey = QStringLiteral("LastPath");

// --- registry store --------------------------------------------------------------------------
// Each registry key is a group of the store, its names upper-cased per character because the
// registry ignores case; a key exists when its marker entry does, and values carry a prefix so
// that no value name can be taken for the marker.
const QString kKeyMarker = QStringLiteral("exists");
const QString kValuePrefix = QStringLiteral("v-");

QString encodeName(const QString& pName)
{
    QString name = kfgUpperCaseChars(pName);
    name.replace(QLatin1Char('%'), QLatin1String("%25"));
    name.replace(QLatin1Char('/'), QLatin1String("%2F"));
    return name;
}

QStringList keySegments(const QString& pKeyPath)
{
    QStringList segments;
    for (const QString& part : pKeyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        segments.append(encodeName(part));
    return segments;
}

QString groupOf(const QStringList& pSegments)
{
    return QStringLiteral("HKLM") + (pSegments.isEmpty() ? QString() : QLatin1Char('/') + pSegments.join(QLatin1Char('/')));
}

QString valueKey(const QString& pKeyPath, const QString& pValueName)
{
    return groupOf(keySegments(pKeyPath)) + QLatin1Char('/') + kValuePrefix + encodeName(pValueName);
}

bool keyExistsIn(QSettings& pStore, const QString& pKeyPath)
{
    const QStringList segments = keySegments(pKeyPath);
    return segments.isEmpty() || pStore.contains(groupOf(segments) + QLatin1Char('/') + kKeyMarker);
}

bool createKeyIn(QSettings& pStore, const QString& pKeyPath)
{
    const QStringList segments = keySegments(pKeyPath);
    for (qsizetype depth = 1; depth <= segments.size(); ++depth)
        pStore.setValue(groupOf(segments.mid(0, depth)) + QLatin1Char('/') + kKeyMarker, true);
    pStore.sync();
    return pStore.status() == QSettings::NoError;
}

QSettings openRegistry()
{
    return QSettings(kfgRegistryFileName(), QSettings::IniFormat);
}

}  // namespace

QString kfgIniFileName()
{
    return kfgProgramFolder() + QStringLiteral("vimo.ini");
}

bool kfgIniWriteString(const QString& pSection, const QString& pKey, const QString& pValue)
{
    try {
        return kIniFile(kfgIniFileName()).cWriteString(pSection, pKey, pValue);
    } catch (...) {
        return false;
    }
}

QString kfgIniReadString(const QString& pSection, const QString& pKey)
{
    try {
        return kIniFile(kfgIniFileName()).cReadString(pSection, pKey);
    } catch (...) {
        return QString();
    }
}

bool kfgIniReadIfSet(const QString& pSection, const QString& pKey, QString& pValue)
{
    const QString value = kfgIniReadString(pSection, pKey);
    if (value.isEmpty())
        return false;
    pValue = value;
    return true;
}

QString kfgGetLastPath(const QString& pSection, const QString& pSubfolder)
{
    QString candidate;
    try {
        const QString stored = kfgIniReadString(pSection, kLastPathKey);
        if (!stored.isEmpty() && kfgFolderExists(stored))
            return stored;
        QString subfolder = pSubfolder;
        subfolder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        candidate = kfgProgramFolder() + subfolder;
        if (kfgForceFolder(candidate))
            return candidate;
        return QString();
    } catch (...) {
        return kfgEnsureFolder(candidate, kfgProgramFolder());
    }
}

bool kfgSetLastPath(const QString& pSection, const QString& pFolder)
{
    try {
        return kfgIniWriteString(pSection, kLastPathKey, pFolder);
    } catch (...) {
        return false;
    }
}

QString kfgRegistryFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/vimo/registry.ini");
}

bool kfgRegistryKeyExists(const QString& pKeyPath)
{
    try {
        QSettings store = openRegistry();
        return keyExistsIn(store, pKeyPath);
    } catch (...) {
        return false;
    }
}

bool kfgCreateRegistryKey(const QString& pKeyPath)
{
    try {
        QSettings store = openRegistry();
        if (keyExistsIn(store, pKeyPath))
            return true;
        return createKeyIn(store, pKeyPath) && keyExistsIn(store, pKeyPath);
    } catch (...) {
        return false;
    }
}

bool kfgReadRegistry(const QString& pKeyPath, const QString& pValueName, QString& pValue)
{
    try {
        QSettings store = openRegistry();
        if (!keyExistsIn(store, pKeyPath)) {
            kfgLogError(QStringLiteral("Registry doesnt exist: ") + pKeyPath);
            return false;
        }
        const QVariant stored = store.value(valueKey(pKeyPath, pValueName));
        if (!stored.isValid() || stored.typeId() != QMetaType::QString)
            return false;
        const QString text = stored.toString();
        if (text.isEmpty())
            return false;
        pValue = kfgTrimBlanks(text);
        return true;
    } catch (...) {
        return false;
    }
}

bool kfgWriteRegistry(const QString& pKeyPath, const QString& pValueName, const QString& pValue)
{
    try {
        QSettings store = openRegistry();
        if (!keyExistsIn(store, pKeyPath) && !createKeyIn(store, pKeyPath)) {
            kfgLogError(QStringLiteral("Cannot create registry key: ") + pKeyPath);
            return false;
        }
        store.setValue(valueKey(pKeyPath, pValueName), pValue);
        store.sync();
        if (store.status() != QSettings::NoError) {
            kfgLogError(QStringLiteral("Error on kfgWriteRegistry"));
            return false;
        }
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("Error on kfgWriteRegistry"));
        return false;
    }
}

QString kfgReadRegistryAnsi(const QString& pKeyPath, const QString& pValueName, bool pShowErrors)
{
    QSettings store = openRegistry();
    if (!keyExistsIn(store, pKeyPath)) {
        if (pShowErrors)
            kfgMessageError(QStringLiteral(" EXCEPCIÓN DE SISTEMA \r\n \r\n Sistema no puede \r\n \r\n encontrar el camino del Registry "));
        return QString();
    }
    const QVariant stored = store.value(valueKey(pKeyPath, pValueName));
    // The system's code page is UTF-8 here, so the pass through it loses nothing.
    const QString text = stored.typeId() == QMetaType::QString
                             ? QString::fromLocal8Bit(stored.toString().toLocal8Bit())
                             : QString();
    if (text.isEmpty() && pShowErrors)
        kfgMessageError(QStringLiteral(" EXCEPCIÓN DE SISTEMA \r\n \r\n Sistema no puede \r\n \r\n encontrar el campo del Registry "));
    return text;
}
