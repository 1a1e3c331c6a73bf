// The site's login script "@Explorer_Login.js": the submit handler of a login form that builds
// the site's two frames when the entered user and password match the ones of the publication.
// The script holds the lower-cased user and a salted digest of the lower-cased password only.
#include "web/kClassWebsite.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

// Between double quotes in the script.
QString siteLoginQuoted(QString pText)
{
    // Backslashes are doubled before the quotes are escaped. In the other order the backslash put
    // before a quote would be doubled as well, and the quote would end the script text. A name a"b
    // becomes a\"b.
    pText.replace(u'\\', QStringLiteral("\\\\"));
    pText.replace(u'"', QStringLiteral("\\\""));
    return u'"' + pText + u'"';
}

QString siteLoginSalt()
{
    // Sixteen bytes are filled as four 32-bit numbers, so the length has to stay a multiple of
    // four. As hex digits they give a salt of 32 characters, none of which needs escaping in the
    // script.
    QByteArray bytes(16, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                         reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
    return QString::fromLatin1(bytes.toHex());
}

bool siteLoginCased(char32_t pCharacter)
{
    return QChar::isLower(pCharacter) || QChar::isUpper(pCharacter) || QChar::isTitleCase(pCharacter);
}

// Tells which characters the sigma rule looks through when it searches for the neighbouring
// letter: marks, format characters and modifiers by category, and by code point some punctuation
// such as the apostrophe, the full stop and the colon.
bool siteLoginCaseIgnorable(char32_t pCharacter)
{
    switch (QChar::category(pCharacter)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Letter_Modifier:
    case QChar::Symbol_Modifier:
        return true;
    default:
        break;
    }
    switch (pCharacter) {
    case 0x0027: case 0x002E: case 0x003A: case 0x00B7: case 0x0387: case 0x05F4: case 0x2018:
    case 0x2019: case 0x2024: case 0x2027: case 0xFE13: case 0xFE52: case 0xFE55: case 0xFF07:
    case 0xFF0E: case 0xFF1A:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The result has to equal what toLowerCase gives in the browser for the same entry, since the
// script compares the two exactly and also hashes the lowered password. One differing character
// would refuse a correct login.
QString kClassWebsite::FText_ScriptLowerCase(const QString& pText)
{
    // Whole code points are used so that a character stored as two UTF-16 units is lowered as one,
    // and the steps to the left and right of a sigma move by full characters.
    const QList<uint> points = pText.toUcs4();
    QString lower;
    lower.reserve(pText.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t point = points[i];
        if (point != 0x03A3) {
            // Lowered alone, a character has no neighbours to depend on. Capital sigma is the one
            // handled with its context below.
            lower += QString::fromUcs4(&point, 1).toLower();
            continue;
        }
        // The capital sigma ends a word as the final form: a cased letter before it (case-ignorable
        // characters skipped) and none after it.
        qsizetype before = i - 1;
        while (before >= 0 && siteLoginCaseIgnorable(points[before]))
            --before;
        qsizetype after = i + 1;
        while (after < points.size() && siteLoginCaseIgnorable(points[after]))
            ++after;
        // In ΑΣ the sigma has a cased letter before it and nothing after it, so it becomes the
        // final form, and a full stop behind it changes nothing. In ΑΣΑ a letter follows, and for
        // a lone Σ before is -1, so both take the ordinary form.
        const bool final = before >= 0 && siteLoginCased(points[before])
                           && !(after < points.size() && siteLoginCased(points[after]));
        lower += final ? QChar(0x03C2) : QChar(0x03C3);
    }
    return lower;
}

bool kClassWebsite::FWrite_ExplorerLogin()
{
    // A publication without login needs no script, and writing none counts as success.
    if (!FlagLogin)
        return true;
    try {
        // Each call draws a new salt, so the digest differs from one publication to the next even
        // for the same password. The same salt must go into the digest and into the script text.
        const QString salt = siteLoginSalt();
        const QString user = FText_ScriptLowerCase(LoginUser);
        // The browser repeats this calculation, so the order of salt and password, the lower case,
        // the UTF-8 bytes and the lower-case hex digits must agree on both sides. The script pads
        // each byte to two digits: 10 becomes 0a.
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash((salt + FText_ScriptLowerCase(LoginPassword)).toUtf8(), QCryptographicHash::Sha256)
                .toHex());
        const QString rule = QStringLiteral("//") + QString(59, u'-');
        // The handler stops the form's own submission first, because the digest arrives later and
        // a reload would drop the page before that. Where the digest fails, the script goes on
        // with an empty text, which cannot equal the 64 hex digits of a SHA-256 value.
        const QStringList lines = {
            rule,
            QStringLiteral("function jsValidateLogin(pEvent)"),
            QStringLiteral("{"),
            QStringLiteral("  pEvent.preventDefault(); // Prevent form submission"),
            QString(),
            QStringLiteral("  // Get the user-entered values"),
            QStringLiteral("  var strUsername = document.getElementById(\"username\").value;"),
            QStringLiteral("  var strPassword = document.getElementById(\"password\").value;"),
            QString(),
            QStringLiteral("  // The digest of the salt and the password arrives later; without the browser's digest"),
            QStringLiteral("  // an entry counts as wrong"),
            QStringLiteral("  var objDigest = (window.crypto && window.crypto.subtle)"),
            QStringLiteral("    ? window.crypto.subtle.digest(\"SHA-256\", new TextEncoder().encode(") + siteLoginQuoted(salt)
                + QStringLiteral(" + strPassword.toLowerCase()))"),
            QStringLiteral("    : Promise.reject();"),
            QStringLiteral("  objDigest.then(function (pDigest) {"),
            QStringLiteral("    return Array.prototype.map.call(new Uint8Array(pDigest), function (pByte) "
                           "{ return (\"0\" + pByte.toString(16)).slice(-2); }).join(\"\");"),
            QStringLiteral("  }, function () {"),
            QStringLiteral("    return \"\";"),
            QStringLiteral("  }).then(function (strDigest) {"),
            QStringLiteral("  if (strUsername.toLowerCase() === ") + siteLoginQuoted(user)
                + QStringLiteral(" && strDigest === ") + siteLoginQuoted(digest) + QStringLiteral(")"),
            QStringLiteral("  {"),
            QStringLiteral("    jsCreateFrame(\"Explorer\", \"FRAME_EXPLORER\", \"Explorer.html\");"),
            QStringLiteral("    jsCreateFrame(\"Process\", \"") + FrameProcess + QStringLiteral("\", \"Welcome.html\");"),
            QStringLiteral("  }"),
            QStringLiteral("  else"),
            QStringLiteral("  {"),
            QStringLiteral("    alert(") + siteLoginQuoted(TextAccessDenied) + QStringLiteral(");"),
            QStringLiteral("    window.close();"),
            QStringLiteral("  }"),
            QStringLiteral("  });"),
            QStringLiteral("}"),
            rule,
            QStringLiteral("function jsCreateFrame(pDivName, pFrameName, pFrameSRC)"),
            QStringLiteral("{"),
            QStringLiteral("  //Prepare variables"),
            QStringLiteral("  var auxDiv   = document.createElement(\"div\"   );"),
            QStringLiteral("  var auxFrame = document.createElement(\"iframe\");"),
            QString(),
            QStringLiteral("  //Set variables"),
            QStringLiteral("  auxDiv.className = pDivName  ;"),
            QStringLiteral("  auxFrame.src     = pFrameSRC ;"),
            QStringLiteral("  auxFrame.name    = pFrameName;"),
            QString(),
            QStringLiteral("  //Create frame in the HTML document"),
            QStringLiteral("  auxDiv.appendChild(auxFrame)     ;"),
            QStringLiteral("  document.body.appendChild(auxDiv);"),
            QStringLiteral("}"),
            rule,
        };
        QString text;
        for (const QString& line : lines)
            text += line + LineEnd;
        return FSiteScript_Write(LoginScriptFile, text);
    } catch (...) {
        return false;
    }
}
