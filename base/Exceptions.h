#pragma once

#include <stdexcept>
#include <string>

// The engine's small exception family. Every class carries the exact message text of the
// failure; className() gives the name a host sees as the error's class.

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    virtual const char* className() const noexcept { return "Exception"; }
};

// A worksheet field number (500 and above) was used while no page was selected.
class EWorksheetNotDefined : public Exception {
public:
    EWorksheetNotDefined() : Exception("Current worksheet page has not been initialised") {}
    const char* className() const noexcept override { return "EWorksheetNotDefined"; }
};

// A file could not be opened, created, read or written, or ended too early.
class EInOutError : public Exception {
public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EInOutError"; }
};

// A value does not fit the file format (value length, group, page or value count).
class ERangeError : public Exception {
public:
    using Exception::Exception;
    const char* className() const noexcept override { return "ERangeError"; }
};

// A list was indexed outside its bounds (a negative field, group or page number).
class EListError : public Exception {
public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EListError"; }

    static EListError outOfBounds(long long index);
};
