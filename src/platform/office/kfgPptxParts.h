#pragma once

#include <QByteArray>
#include <QString>

class kOfficePackage;

// The fixed parts of a new presentation (theme, one slide master, the layouts Title Slide and
// Title Only, presentation properties) and the names and types presentations use. Lengths are
// in EMU, 12700 to the point.

inline constexpr qint64 kPptxEmuPerPoint = 12700;
inline const QString kPptxNsA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
inline const QString kPptxNsR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
inline const QString kPptxNsP = QStringLiteral("http://schemas.openxmlformats.org/presentationml/2006/main");
inline const QString kPptxRelBase = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
inline const QString kPptxTypeBase = QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.");

// The layout type of a layout number: 1 "title" (Title Slide), 11 "titleOnly"; empty for others.
QString kfgPptxLayoutType(int pLayout);

// Fills an empty package with a new presentation of pWidth x pHeight EMU without slides.
void kfgPptxBuildNew(kOfficePackage& pPackage, qint64 pWidth, qint64 pHeight);

// A layout of type "title" or "titleOnly" for slides of that size. The title-only layout takes
// its title's place from the master.
QByteArray kfgPptxLayoutXml(const QString& pType, qint64 pWidth, qint64 pHeight);
