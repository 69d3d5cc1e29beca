#pragma once
// The result of an automation operation: ok, or failed with the error text. Operations catch
// their exceptions into a Status so that none crosses the interface; the calling side turns a
// failed Status back into an exception with the same text.
#include <QString>
#include <exception>
#include <stdexcept>
#include <utility>

namespace qv {

// The exception raised again from a failed Status.
class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Status {
public:
    static Status ok() { return Status(true, {}); }
    static Status failed(const QString& message) { return Status(false, message); }

    bool isOk() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const QString& message() const { return message_; }

    // Throws AutomationError with the message when the status is a failure.
    void throwIfFailed() const {
        if (!ok_)
            throw AutomationError(message_.toStdString());
    }

private:
    Status(bool ok, QString message) : ok_(ok), message_(std::move(message)) {}

    bool ok_;
    QString message_;
};

// Runs `operation` and turns any exception it throws into a failed Status.
template <class Operation> Status captureStatus(Operation&& operation) noexcept {
    try {
        std::forward<Operation>(operation)();
        return Status::ok();
    } catch (const std::exception& e) {
        return Status::failed(QString::fromUtf8(e.what()));
    } catch (...) {
        return Status::failed(QStringLiteral("Unknown error"));
    }
}

} // namespace qv
