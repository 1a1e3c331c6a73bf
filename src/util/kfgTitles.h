#pragma once

#include <QString>

// Display texts with a fixed look: spaced capital titles and the captions of text objects.

// The title style of windows: normalised, capitals, each character behind one blank (a blank
// of the text becomes three); two leading blanks with pLead.
QString kfgSpacedTitle(const QString& pText, bool pLead);

// pIndent blanks, then the text in capitals, spaced as kfgSpacedTitle when pSpaced (not
// normalised). The text itself after a failure.
QString kfgTitleText(const QString& pText, bool pSpaced, int pIndent);

// The caption of a type-80 text object: the description, the name, or "name:" CR LF description,
// with blank runs and blank lines tidied.
QString kfgCaptionNameColonText(const QString& pTypeName, const QString& pName, const QString& pDescription);

// The caption of a type-81 object: the normalised name, CR LF, the description.
QString kfgCaptionNameLineText(const QString& pName, const QString& pDescription);
