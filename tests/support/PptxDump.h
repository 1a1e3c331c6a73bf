#pragma once

#include <QJsonObject>
#include <QString>

namespace officetest {

// A presentation as Python's zipfile and xml.etree read it: "size" (EMU), "slides" in show
// order (each with "layout" type, "texts" by placeholder type, "titleBox" in points from its
// layout or master, "pictures" with "name", "box" [x, y, w, h] in points, "rot", "type",
// "transparent"), "layouts" (types), "masters" (count), "media" (count) and "missing" (dangling
// relationships and parts without a content type). Empty with pProblem set on failure.
QJsonObject dumpPresentation(const QString& pFile, QString* pProblem);

}  // namespace officetest
