#pragma once

// The run-time library's general exception classes that the ported code raises where the original
// raised them: list index and range errors, math errors, failed assertions.

#include "Exception.h"

class EListError : public Exception
{
public:
    using Exception::Exception;
};

class EArgumentOutOfRangeException : public Exception
{
public:
    using Exception::Exception;
};

class EMathError : public Exception
{
public:
    using Exception::Exception;
};

class EDivByZero : public Exception
{
public:
    using Exception::Exception;
};

class EAssertionFailed : public Exception
{
public:
    using Exception::Exception;
};
