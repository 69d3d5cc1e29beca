#pragma once
#include "browser/CommandLine.h"

namespace qvbrows {

// The real desktop, through the platform's shell services.
class PlatformDesktop : public Desktop {
public:
    bool openWithDefaultProgram(const QString& target, QString* error) override;
    QString defaultBrowserProgram() override;
    bool startDetached(const QString& program, const QStringList& args, QString* error) override;
    QString programFolder() override;
};

} // namespace qvbrows
