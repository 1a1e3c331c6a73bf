#include "platform/AdoError.h"

AdoError::AdoError(const QString& pMessage)
    : mMessage(pMessage), mWhat(pMessage.toStdString())
{
}
