#pragma once
// What the pages and the document ask of the clinician: a yes-or-no question and a message to
// read. The main window answers with its Swedish message boxes; model tests and the headless
// renderer answer directly.
#include <QString>
#include <optional>

class IDrawUser {
public:
    virtual ~IDrawUser() = default;
    // True for "Ja".
    virtual bool Confirm(const QString& question) = 0;
    // A question with "Ja", "Nej" and "Avbryt": true, false, or nothing for "Avbryt".
    virtual std::optional<bool> ConfirmOrCancel(const QString& question) = 0;
    // An error or a refusal the user must see.
    virtual void Tell(const QString& message) = 0;
};
