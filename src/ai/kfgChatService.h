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
// Each stores one of the two; an empty key removes the stored one.
bool kfgSetChatServiceAddress(const QString& pAddress);
bool kfgSetChatServiceKey(const QString& pKey);
// True when a key is stored (the key itself is never handed to a window).
bool kfgChatServiceHasKey();
// True for an address the key may be sent to: https, or http to this machine only; no user,
// query or fragment.
bool kfgIsChatServiceAddress(const QString& pAddress);
