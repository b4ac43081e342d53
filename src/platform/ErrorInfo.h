#pragma once

#include "platform/ErrorNumbers.h"

#include <QString>

#include <exception>
#include <string>

// The program's error object: a number (one of errors::), the source that raised it and a
// description.
struct ErrorInfo {
    int number = 0;
    QString source;
    QString description;

    friend bool operator==(const ErrorInfo&, const ErrorInfo&) = default;
};

// A failure that interrupts the current procedure: thrown, and caught by the procedure that
// handles it. Failures that a procedure only leaves pending are returned as ErrorInfo instead.
class RaisedError : public std::exception {
public:
    explicit RaisedError(ErrorInfo info) : info_(std::move(info)), what_(info_.description.toStdString()) {}
    const ErrorInfo& info() const noexcept { return info_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    ErrorInfo info_;
    std::string what_;
};
