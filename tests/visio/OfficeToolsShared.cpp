// The Office area's independent readers and recorders, shared with the Visio tests.
#include <QJsonArray>
#include <QJsonObject>

#include "../office/OfficeTools.cpp"
