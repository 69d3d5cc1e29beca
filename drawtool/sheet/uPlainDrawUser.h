#pragma once
// The user of pages without a window: questions go to `answer` (no answer is "Nej", so nothing
// is deleted on the user's behalf), questions that may be cancelled to `answerOrCancel` (no
// answer is "Avbryt", so nothing is closed unsaved) and messages to `tell` (dropped when unset).
#include "drawtool/sheet/IDrawUser.h"

#include <functional>

class TPlainDrawUser : public IDrawUser {
public:
    bool Confirm(const QString& question) override { return answer && answer(question); }
    std::optional<bool> ConfirmOrCancel(const QString& question) override {
        return answerOrCancel ? answerOrCancel(question) : std::nullopt;
    }
    void Tell(const QString& message) override {
        if (tell)
            tell(message);
    }

    std::function<bool(const QString&)> answer;
    std::function<std::optional<bool>(const QString&)> answerOrCancel;
    std::function<void(const QString&)> tell;
};
