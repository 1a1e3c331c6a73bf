#pragma once

#include <QString>

// What the last executed request brought back: the HTTP status and the body as text (UTF-8).
struct kRestResponse
{
    int StatusCode = 0;
    QString Content;
};
