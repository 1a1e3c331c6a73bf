#pragma once

#include <QLabel>
#include <QString>

// What the backup writer, the reader and the restore share: the block markers in file order and
// two small helpers.
namespace kBackupBlocks {

// The eight block markers, then the end marker.
inline const char16_t* const kMarkers[9] = {
    u"<<HEADER_DATABASE>>",     u"<<HEADER_GROUP>>",   u"<<HEADER_MODEL>>",
    u"<<HEADER_OBJECT>>",       u"<<HEADER_OBJECTOCC>>", u"<<HEADER_CONNECTOR>>",
    u"<<HEADER_CONNECTOROCC>>", u"<<HEADER_PROJECT>>", u"<<END_OF_FILE>>",
};

inline QString S(const char16_t* pText)
{
    return QString::fromUtf16(pText);
}

// Shows a step's text at once on the caller's label, when there is one.
inline void FShow(QLabel* pLabel, const QString& pText)
{
    if (pLabel == nullptr)
        return;
    pLabel->setText(pText);
    pLabel->repaint();
}

}  // namespace kBackupBlocks
