#pragma once
// The clinician as the pages and the document ask them: the program's Swedish message boxes,
// centred on the main window.
#include "drawtool/sheet/IDrawUser.h"

class QWidget;

class TMessageBoxUser : public IDrawUser {
public:
    explicit TMessageBoxUser(QWidget* parent) : parent_(parent) {}
    bool Confirm(const QString& question) override;
    std::optional<bool> ConfirmOrCancel(const QString& question) override;
    void Tell(const QString& message) override;

private:
    QWidget* parent_;
};
