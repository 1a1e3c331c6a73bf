#include "WebsiteFixture.h"

#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "web/kClassWebTheme.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace webtest {

void writeSiteFile(const QString& pName, const QByteArray& pBytes)
{
    QDir().mkpath(QFileInfo(pName).absolutePath());
    QFile file(pName);
    if (!file.open(QIODevice::WriteOnly) || file.write(pBytes) != pBytes.size())
        throw std::runtime_error(("cannot write " + pName).toStdString());
}

void writeSiteFiles(const QString& pFolder, const QStringList& pFiles, const QByteArray& pPrefix)
{
    QDir().mkpath(pFolder);
    for (const QString& file : pFiles)
        writeSiteFile(pFolder + file, pPrefix + ' ' + file.toUtf8());
}

const QStringList CustomisableFiles = {
    QStringLiteral("Index.html"),
    QStringLiteral("Explorer.html"),
    QStringLiteral("Welcome.html"),
    QStringLiteral("VIMO_Styles/Style_Explorer.css"),
    QStringLiteral("VIMO_Styles/Style_Model.css"),
    QStringLiteral("VIMO_Styles/Style_Report.css"),
    QStringLiteral("VIMO_Styles/Style_Welcome.css"),
    QStringLiteral("VIMO_Styles/Style_Logo.png"),
    QStringLiteral("VIMO_Styles/Style_Icon.png"),
    QStringLiteral("VIMO_Data/@Explorer_Engine.js"),
};

namespace {

QByteArray customisedPage(const QByteArray& pMark, const QByteArray& pHead, const QByteArray& pBody)
{
    return "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + pMark
           + "</title>\n<link rel=\"icon\" type=\"image/png\" href=\"VIMO_Styles/Style_Icon.png\">\n" + pHead
           + "</head>\n<body>\n" + pBody + "</body>\n</html>\n";
}

QByteArray customisedPicture(const QByteArray& pMark, const QColor& pColor, int pWidth)
{
    QImage picture(pWidth, 16, QImage::Format_ARGB32);
    picture.fill(pColor);
    picture.setText(QStringLiteral("Comment"), QString::fromUtf8(pMark));
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (!picture.save(&bytes, "PNG"))
        throw std::runtime_error("cannot encode a picture");
    return bytes.data();
}

}  // namespace

QByteArray customisedFile(const QString& pName)
{
    const QByteArray mark = "customised " + pName.toUtf8();
    if (pName == QStringLiteral("Index.html"))
        return customisedPage(mark, QByteArray(),
                              "<iframe src=\"Explorer.html\" name=\"FRAME_EXPLORER\" title=\"Explorador\"></iframe>\n"
                              "<iframe src=\"Welcome.html\" name=\"FRAME_PROCESS\" title=\"Procesos\"></iframe>\n");
    if (pName == QStringLiteral("Explorer.html"))
        return customisedPage(mark, "<link rel=\"stylesheet\" href=\"./VIMO_Styles/Style_Explorer.css\">\n",
                              "<img src=\"./VIMO_Styles/Style_Logo.png\" alt=\"Logo\">\n"
                              "<script src=\"./VIMO_Data/@Explorer_Browser.js\"></script>\n"
                              "<script src=\"./VIMO_Data/@Explorer_Engine.js\"></script>\n"
                              "<script src=\"Explorer.js\"></script>\n"
                              "<script>initializeDocument()</script>\n");
    if (pName == QStringLiteral("Welcome.html"))
        return customisedPage(mark, "<link rel=\"stylesheet\" href=\"VIMO_Styles/Style_Welcome.css\">\n",
                              "<h1>Bienvenidos a nuestros procesos</h1>\n"
                              "<p><img src=\"VIMO_Styles/Style_Logo.png\" alt=\"Logo\"> Página propia.</p>\n");
    if (pName.endsWith(QStringLiteral(".css")))
        return "/* " + mark + " */\nbody { color: #1f3a5f; margin: 0; }\n";
    if (pName == QStringLiteral("VIMO_Styles/Style_Logo.png"))
        return customisedPicture(mark, QColor(31, 58, 95), 48);
    if (pName == QStringLiteral("VIMO_Styles/Style_Icon.png"))
        return customisedPicture(mark, QColor(240, 128, 0), 16);
    if (pName.endsWith(QStringLiteral(".js")))
        return "// " + mark + "\nfunction initializeDocument() {\n  document.body.setAttribute('data-customised', 'yes');\n}\n";
    throw std::runtime_error(("no customisation for " + pName).toStdString());
}

void writeCustomisations(const QString& pFolder)
{
    for (const QString& file : CustomisableFiles)
        writeSiteFile(pFolder + file, customisedFile(file));
}

QByteArray siteFileBytes(const QString& pName)
{
    QFile file(pName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

FreshHome::FreshHome() : Old(qgetenv("VIMO_HOME")), Dir(vimotest::newTempDir() + QStringLiteral("/home"))
{
    QDir().mkpath(Dir);
    qputenv("VIMO_HOME", QFile::encodeName(Dir));
}

FreshHome::~FreshHome()
{
    qputenv("VIMO_HOME", Old);
}

ShownMessages::ShownMessages()
{
    kfgRegisterSystemWindows(this, nullptr);
}

ShownMessages::~ShownMessages()
{
    kfgRegisterSystemWindows(nullptr, nullptr);
}

void StatusPanel::paintEvent(QPaintEvent* pEvent)
{
    Painted << text();
    QLabel::paintEvent(pEvent);
}

EngineWorld::EngineWorld()
    : Source(new QLineEdit)
    , Target(new QLineEdit)
    , Message(new StatusPanel)
    , Bar(new QProgressBar)
    , CountHtml(new QLabel(QStringLiteral("0")))
    , CountCss(new QLabel(QStringLiteral("0")))
    , CountImage(new QLabel(QStringLiteral("0")))
    , LinkAnalysis(new QLabel)
    , ShowLogo(new QCheckBox(QStringLiteral("Show logo on the Website")))
{
    auto* layout = new QVBoxLayout(&Window);
    for (QWidget* control : std::initializer_list<QWidget*>{Source, Target, CountHtml, CountCss, CountImage,
                                                            LinkAnalysis, ShowLogo, Message, Bar})
        layout->addWidget(control);
    Bar->setRange(0, 100);
    Window.resize(500, 300);
    Window.show();
    QObject::connect(Bar, &QProgressBar::valueChanged, [this](int pValue) { Percents << pValue; });
    Engine.cSetControls(Source, Target, Message, Bar);
    Engine.cSetTemplateLabels(CountHtml, CountCss, CountImage, LinkAnalysis);
    Engine.cSetLogoCheckBox(ShowLogo);
    // The tests read every step of the status line as painted; the throttle's own test times it.
    Engine.ProgressIntervalMs = 0;
    Engine.WebClock.Tick = [this] { return Now; };
    Engine.WebClock.Sleep = [this](int pMilliseconds) {
        std::lock_guard<std::mutex> lock(mSleepLock);
        mSleeps << pMilliseconds;
    };
}

EngineWorld::~EngineWorld() = default;

void EngineWorld::lendQueries(AdoConnection* pConnection)
{
    Connection = pConnection;
    QueryModel = std::make_unique<AdoQuery>(pConnection);
    QueryPage = std::make_unique<AdoQuery>(pConnection);
    QueryAux = std::make_unique<AdoQuery>(pConnection);
    QueryKeepAlive = std::make_unique<AdoQuery>(pConnection);
    Engine.cSetServices([this] { return Connection; }, nullptr, nullptr, nullptr);
    Engine.cSetDatasets(QueryModel.get(), QueryPage.get(), QueryAux.get(), QueryKeepAlive.get());
}

QList<int> EngineWorld::sleeps()
{
    std::lock_guard<std::mutex> lock(mSleepLock);
    return mSleeps;
}

ThemeTexts themeTexts(int pIndex)
{
    std::array<std::unique_ptr<QFrame>, kClassWebTheme::ThemeCount> panels;
    std::array<QFrame*, kClassWebTheme::ThemeCount> lent{};
    for (int k = 0; k < kClassWebTheme::ThemeCount; ++k) {
        panels[size_t(k)] = std::make_unique<QFrame>();
        lent[size_t(k)] = panels[size_t(k)].get();
    }
    kClassWebTheme theme;
    theme.cThemePanels_Set(lent);
    theme.cTheme_Select(lent[size_t(pIndex)]);
    ThemeTexts texts;
    theme.cStyleModel_Get(texts.Model);
    theme.cStyleExplorer_Get(texts.Explorer);
    theme.cStyleReport_Get(texts.Report);
    theme.cStyleWelcome_Get(texts.Welcome);
    theme.cScriptColor_Get(texts.Highlight);
    return texts;
}

QString chromiumBinary()
{
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg"), {QStringLiteral("-L"), QStringLiteral("chromium-headless-shell")});
    dpkg.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(dpkg.readAllStandardOutput()).split(u'\n'))
        if (line.contains(QStringLiteral("/bin/")) && QFileInfo(line).isFile() && QFileInfo(line).isExecutable())
            return line;
    return QString();
}

QString explorerBrowser(const QString& pScenario, const QString& pSite, const QJsonObject& pDescription)
{
    writeSiteFile(pSite + QStringLiteral("site.json"), QJsonDocument(pDescription).toJson());
    QProcess driver;
    driver.setProcessChannelMode(QProcess::MergedChannels);
    driver.start(QStringLiteral("/usr/bin/python3"), {vimotest::sourceFolder(__FILE__) + QStringLiteral("/explorer_browser.py"),
                                                      pScenario, pSite, QDir::currentPath()});
    if (!driver.waitForFinished(300000)) {
        driver.kill();
        driver.waitForFinished();
        return QStringLiteral("the driver did not finish:\n") + QString::fromUtf8(driver.readAll());
    }
    return QString::fromUtf8(driver.readAll()).trimmed();
}

int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const int port = server.serverPort();
    server.close();
    return port;
}

bool Unprivileged::possible()
{
    return ::geteuid() == 0 || ::getuid() == 0;
}

Unprivileged::Unprivileged(const QString& pRoot)
{
    if (::geteuid() != 0)
        return;
    // "nobody" must be able to reach the tree: search permission on every folder above it.
    QDir folder(QFileInfo(pRoot).absoluteFilePath());
    while (true) {
        struct stat info {};
        const QByteArray path = QFile::encodeName(folder.absolutePath());
        if (::stat(path.constData(), &info) == 0 && !(info.st_mode & S_IXOTH))
            ::chmod(path.constData(), (info.st_mode & 07777) | S_IXOTH);
        if (folder.isRoot() || !folder.cdUp())
            break;
    }
    if (::setegid(Id) != 0 || ::seteuid(Id) != 0)
        throw std::runtime_error("cannot act as the unprivileged user");
    mActive = true;
}

Unprivileged::~Unprivileged()
{
    if (mActive) {
        if (::seteuid(0) != 0 || ::setegid(0) != 0)
            std::abort();
    }
}

void giveToUnprivileged(const QString& pRoot)
{
    if (::geteuid() != 0)
        return;
    ::lchown(QFile::encodeName(pRoot).constData(), Unprivileged::Id, Unprivileged::Id);
    QDirIterator entries(pRoot, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        ::lchown(QFile::encodeName(entries.next()).constData(), Unprivileged::Id, Unprivileged::Id);
}

void giveToRoot(const QString& pPath)
{
    if (::geteuid() == 0)
        ::lchown(QFile::encodeName(pPath).constData(), 0, 0);
}

unsigned modeOf(const QString& pPath)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(pPath).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

void setMode(const QString& pPath, unsigned pMode)
{
    ::chmod(QFile::encodeName(pPath).constData(), pMode);
}

}  // namespace webtest
