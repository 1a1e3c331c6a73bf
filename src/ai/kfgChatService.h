#pragma once

#include <QString>

// The chat service's settings in the program's ini file (written owner-only): the base address
// (https, without a path) and the service key, which is stored enciphered and never shown.

// The base address; "https://api.openai.com" when none is set.
QString kfgChatServiceAddress();
// The key in clear, for the Authorization header only; empty when none is set.
QString kfgChatServiceKey();
// Stores both; an empty key removes the stored one. False when the file cannot be written.
bool kfgSetChatService(const QString& pAddress, const QString& pKey);
