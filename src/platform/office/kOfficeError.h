#pragma once

#include <QString>

#include <stdexcept>

// A refused step of the Office file layer: a damaged or oversized package, a DTD, a bad cell
// address, a write that could not be completed. The message says which; the Office classes pass
// it to the diagnostic hook.
class kOfficeError : public std::runtime_error
{
public:
    explicit kOfficeError(const QString& pMessage) : std::runtime_error(pMessage.toStdString()), FMessage(pMessage) {}
    const QString& cMessage() const { return FMessage; }

private:
    QString FMessage;
};

// Runs pWork and returns its result; on any error calls pOnError with the error's text and
// returns pNeutral. The Office classes report each failure the way their operation must.
template <typename T, typename F, typename G>
T kfgOfficeTry(T pNeutral, F&& pWork, G&& pOnError)
{
    try {
        return pWork();
    } catch (const kOfficeError& error) {
        pOnError(error.cMessage());
    } catch (const std::exception& error) {
        pOnError(QString::fromUtf8(error.what()));
    } catch (...) {
        pOnError(QStringLiteral("Unexpected error"));
    }
    return pNeutral;
}
