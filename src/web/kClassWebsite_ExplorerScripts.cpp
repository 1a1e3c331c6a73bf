// The two fixed scripts of the explorer tree: the browser detection "@Explorer_Browser.js",
// which the engine reads to choose its way of drawing, and the engine "@Explorer_Engine.js"
// with the theme's highlight background.
#include "web/kClassWebsite.h"

namespace {

// The script changes the page's own navigator object and runs as soon as it is loaded, so a script
// that reads navigator.family or navigator.version has to come after it. The order of the tests
// decides the result, as one user agent can hold several tokens: "... like Gecko ...
// Safari/537.36" stops at safari with version 537.36. The '0' put before the text makes a missing
// number read as 0 instead of NaN. For gecko each further part of rv counts a hundredth of the one
// before: rv:1.8.1 gives 1 + 8/100 + 1/10000 = 1.0801.
const char* const explorerBrowserText = R"JS(function xbDetectBrowser()
{
  var oldOnError = window.onerror;
  var platform = '';
  var ua = '';
  var i = 0;
  var rvStart = 0;
  var rvEnd = 0;
  var rvParts;
  var rvValue = 0;
  var rvScale = 1;
  var major = 0;

  // The tests below must not reach the page's own error handler
  window.onerror = null;

  window.saveNavigator = window.navigator;

  navigator.OS = '';
  navigator.version = parseFloat(navigator.appVersion);
  navigator.org = '';
  navigator.family = '';

  if (typeof navigator.platform != 'undefined')
  {
    platform = navigator.platform.toLowerCase();
    if (platform.indexOf('win') != -1)
      navigator.OS = 'win';
    else if (platform.indexOf('mac') != -1)
      navigator.OS = 'mac';
    else if (platform.indexOf('unix') != -1 || platform.indexOf('linux') != -1 || platform.indexOf('sun') != -1)
      navigator.OS = 'nix';
  }

  // Each version is read one character after its token, past the slash or blank
  ua = navigator.userAgent.toLowerCase();
  if ((i = ua.indexOf('safari')) != -1)
  {
    navigator.family = 'safari';
    navigator.org = 'safari';
    navigator.version = parseFloat('0' + ua.substring(i + 7), 10);
  }
  else if ((i = ua.indexOf('opera')) != -1)
  {
    navigator.family = 'opera';
    navigator.org = 'opera';
    navigator.version = parseFloat('0' + ua.substring(i + 6), 10);
  }
  else if ((i = ua.indexOf('msie')) != -1)
  {
    navigator.org = 'microsoft';
    navigator.version = parseFloat('0' + ua.substring(i + 5), 10);
    if (navigator.version < 4)
      navigator.family = 'ie3';
    else
      navigator.family = 'ie4';
  }
  else if (ua.indexOf('gecko') != -1)
  {
    navigator.family = 'gecko';
    rvStart = ua.indexOf('rv:');
    rvEnd = ua.indexOf(')', rvStart);
    rvParts = ua.substring(rvStart + 3, rvEnd).split('.');
    for (i = 0; i < rvParts.length; i++)
    {
      rvValue = rvValue + parseInt(rvParts[i]) / rvScale;
      rvScale = rvScale * 100;
    }
    navigator.version = rvValue;
    if (ua.indexOf('netscape') != -1)
      navigator.org = 'netscape';
    else if (ua.indexOf('compuserve') != -1)
      navigator.org = 'compuserve';
    else
      navigator.org = 'mozilla';
  }
  else if (ua.indexOf('mozilla') != -1 && ua.indexOf('spoofer') == -1 && ua.indexOf('compatible') == -1 && ua.indexOf('opera') == -1 && ua.indexOf('webtv') == -1 && ua.indexOf('hotjava') == -1)
  {
    major = parseFloat(navigator.appVersion);
    if (major < 4)
      navigator.version = major;
    else
      navigator.version = parseFloat('0' + ua.substring(ua.lastIndexOf('/') + 1), 10);
    navigator.org = 'netscape';
    navigator.family = 'nn' + parseInt(navigator.appVersion);
  }
  else if ((i = ua.indexOf('aol')) != -1)
  {
    navigator.family = 'aol';
    navigator.org = 'aol';
    navigator.version = parseFloat('0' + ua.substring(i + 4), 10);
  }
  else if (ua.indexOf('hotjava') != -1)
  {
    navigator.family = 'hotjava';
    navigator.org = 'sun';
    navigator.version = parseFloat(navigator.appVersion);
  }

  window.onerror = oldOnError;
}

xbDetectBrowser();
)JS";

}  // namespace

// The site's encoding is set here too: a theme application writes the engine without a preparation.
bool kClassWebsite::FSiteScript_Write(const QString& pFileName, const QString& pText)
{
    try {
        HtmlPage.Encoding = Encoding;
        // A failed open does not return here: the write and the close still run, and the result is
        // kept for the return value.
        const bool opened = HtmlPage.cFile_Open(pFileName);
        HtmlPage.cWrite_Line(pText);
        HtmlPage.cFile_Close();
        // Asked only after the close, so the answer covers the finished file; after a failed open
        // it is not asked at all.
        return opened && HtmlPage.cFile_Whole();
    } catch (...) {
        // Also reached when the close above threw, so this can be a second close of the same file.
        HtmlPage.cFile_Close();
        return false;
    }
}

bool kClassWebsite::FWrite_ExplorerBrowser()
{
    // The script is plain ASCII, so Latin-1 turns each byte into one character; other characters
    // in the literal would come out wrong. The name is appended as it is, so TargetDataDir must
    // end with its separator.
    return FSiteScript_Write(TargetDataDir + QStringLiteral("@Explorer_Browser.js"),
                             QString::fromLatin1(explorerBrowserText));
}

bool kClassWebsite::FWrite_ExplorerEngine(const QString& pHighlightBg)
{
    try {
        // The engine text is built before FSiteScript_Write is entered, outside that method's try.
        // An exception there is caught below and gives false, with no file opened.
        return FSiteScript_Write(TargetDataDir + QStringLiteral("@Explorer_Engine.js"), FExplorerEngine_Text(pHighlightBg));
    } catch (...) {
        return false;
    }
}
