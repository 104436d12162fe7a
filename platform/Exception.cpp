#include "Exception.h"

Exception::Exception(QString message)
    : FMessage(std::move(message))
    , FUtf8(FMessage.toUtf8())
{}

// Out of line so the type information lives in this library alone and exceptions keep their type
// across library boundaries.
Exception::~Exception() = default;
