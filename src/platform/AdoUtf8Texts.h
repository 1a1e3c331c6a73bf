#pragma once

#include <QString>
#include <QStringEncoder>
#include <QVariant>

#include <memory>
#include <vector>

// Whether a text holds no UTF-16 surrogate: its UTF-8 form is then the same from every
// converter (an unpaired surrogate is where they differ).
bool adoWithoutSurrogates(const QString& pText);

// The UTF-8 forms of a statement's bound texts, in one buffer made large enough for all of them
// at the start: a library binding a text keeps its pointer until the statement has run.
class AdoUtf8Texts
{
public:
    explicit AdoUtf8Texts(const std::vector<const QVariant*>& pValues);
    // Appends the text's UTF-8 form; its start, and its length in pLength.
    const char* Append(const QString& pText, qsizetype& pLength);

private:
    QStringEncoder mEncoder{QStringEncoder::Utf8};
    std::unique_ptr<char[]> mBuffer;
    char* mEnd = nullptr;
};
