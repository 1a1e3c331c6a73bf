#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;
class kPptxPresentation;

// The PowerPoint class of the PowerPoint export. No PowerPoint runs: a "started" object builds
// .pptx files itself (a new presentation with one master, a theme and the layouts Title Slide
// and Title Only, or a user's template with its masters, layouts and theme) and shows a
// document with the desktop's program. Operations, arguments, results and messages are those
// of PowerPoint's automation.
class kClassMSPowerPoint
{
public:
    kClassMSPowerPoint();
    ~kClassMSPowerPoint();
    kClassMSPowerPoint(const kClassMSPowerPoint&) = delete;
    kClassMSPowerPoint& operator=(const kClassMSPowerPoint&) = delete;

    // Starts with the version text "16.0" (level 8, "PPTFrameClass"); true.
    bool cPowerPoint_Start(bool pMaximize);
    // Shows the current presentation with the desktop's program (one never saved is first
    // written to the program's private temporary folder); false before a start or after a quit.
    bool cPowerPoint_BringToFront();
    // Window states: true while started, false before a start or after a quit.
    bool cPowerPoint_Maximize();
    bool cPowerPoint_Minimize();
    // Quits unless a presentation is still open; true. Not started: shows why, false.
    bool cPowerPoint_QuitIfIdle();

    // A new presentation without slides.
    bool cPresentation_New();
    // The file as the current presentation; false when it is missing or cannot be read.
    bool cPresentation_Open(const QString& pFileName);
    // The file without its slides, with its masters, layouts and theme, to be filled as a new
    // presentation (a missing Title Slide or Title Only layout is added); false when refused.
    bool cPresentation_OpenTemplate(const QString& pFileName);
    // Saves under the name and closes; shows why and gives false when the save fails, leaving
    // no file.
    bool cPresentation_SaveAsClose(const QString& pFileName);

    // A new slide at pIndex (from 1; -1 appends) on layout 1 (title slide) or 11 (title only).
    bool cSlide_Add(int pIndex, int pLayout);
    bool cSlide_AddTitle(const QString& pTitle, const QString& pSubtitle, const QString& pFooter, int pIndex);
    bool cSlide_AddTitleOnly(const QString& pTitle, const QString& pFooter, int pIndex);
    bool cSlide_Title(const QString& pText);
    bool cSlide_Subtitle(const QString& pText);
    // Written only for generations of 4 and below; true either way.
    bool cSlide_Footer(const QString& pText);
    // Puts PictureFile on the current slide, fitted, and deletes the file.
    bool cSlide_Picture(const QString& pPictureName, bool pRotate);

    // Window class of a version text.
    static QString FFrameClassName(const QString& pVersion);
    // The margins of the current slide of pWidth x pHeight points.
    void FPicture_Margins(int pWidth, int pHeight, int& pLeft, int& pTop, int& pRight, int& pBottom);
    // Scales, rotates and places the last picture; false when a step fails.
    bool FPicture_Fit(bool pRotate);

    // ---- data -----------------------------------------------------------------------------
    int OfficeLevel = -1;
    QString PictureFile;
    QString FrameClassName;

private:
    enum class eHandle
    {
        Empty,
        Running,
        Zero,
    };
    void FRequireApplication() const;
    void FRequirePresentation() const;
    void FRequireSlide() const;

    eHandle vApplication = eHandle::Empty;
    std::unique_ptr<kPptxPresentation> vPresentation;
    bool FPresentationOpen = false;
    int FOpenCount = 0;   // presentations open in the application
    int vSlide = 0;       // 1-based index of the current slide; 0 none
    int vPicture = -1;    // index of the last picture on the current slide
    QString FOpenedFile;  // the file behind an opened presentation
    bool FShown = false;
    std::unique_ptr<QTemporaryDir> FPictureFolder;
};
