#pragma once

#include <QString>

// Opens a document on a web server in the user's default application after checking that the
// site answers and the document exists. The checks run asynchronously while the interface
// keeps processing its events; the opening goes through the shell helper of the utility
// library, which opens web links only.
class kClassRemoteFile_Open
{
public:
    kClassRemoteFile_Open() = default;

    // Checks and opens the address; true when the desktop accepted it. pStatusText gets one of
    // the outcome texts, pLogText one line per answered status query. Both are emptied first.
    bool cOpenRemoteFile(const QString& pAddress, QString& pStatusText, QString& pLogText);

    // Queries the site root of the address (scheme and host); false when it gets no answer.
    bool cCheckWebsite(const QString& pAddress, unsigned& pStatusCode, QString& pLogText);
    // Queries the address itself; false when it gets no answer.
    bool cCheckFile(const QString& pAddress, unsigned& pStatusCode, QString& pLogText);
    // The address up to the first "/" after "://"; empty without "://".
    static QString FSiteRoot(const QString& pAddress);
    // One status query of an http or https address, never served from a cache; true with the
    // status code (0 when unreadable) and a log line when the server answered.
    bool FQueryHttpStatus(const QString& pAddress, unsigned& pStatusCode, QString& pLogText);

    // A query that gets no answer within this time counts as failed.
    int TimeoutMilliseconds = 30000;
};
