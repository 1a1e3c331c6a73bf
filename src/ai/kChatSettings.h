#pragma once

#include <QString>

// The chat settings of a project: model, consultant profile (temperature = index / 10), token
// limit (-1 or 0: none) and the answer language with its Spanish name, tag and English name.
struct kChatSettings
{
    QString Model;
    int ProfileIndex = 5;
    int TokenLimit = -1;
    int LanguageCode = 13;
    QString LanguageDisplayName;
    QString LanguageTag;
    QString LanguageName;
};
