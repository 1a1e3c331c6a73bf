#pragma once

#include <QString>

class QSqlError;

#include <exception>
#include <string>

// The database layer's own exception: every refused open, statement or conversion of the
// layer raises it with a readable message.
class AdoError : public std::exception
{
public:
    explicit AdoError(const QString& pMessage);

    // The reason, as the database or the layer gave it.
    const QString& message() const noexcept { return mMessage; }
    const char* what() const noexcept override { return mWhat.c_str(); }

private:
    QString mMessage;
    std::string mWhat;
};

// The database's own wording of an error when it gives one, else the driver's.
QString kfgAdoErrorText(const QSqlError& pError);
