// The Office area's independent readers and recorders, shared with the Visio tests.
#include "../office/OfficeTools.cpp"
