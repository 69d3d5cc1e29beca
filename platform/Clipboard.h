#pragma once
// Clipboard text. Program code uses Clipboard::current(): the system clipboard, or a double that
// a test installs with setCurrent().
#include <QString>

namespace qv {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    // Sets text that stays on the clipboard after this process has ended (the host reads the
    // result token only then). False when it could not be made to last.
    virtual bool setTextPersistent(const QString& text) = 0;

    static Clipboard& current();
    // Installs a clipboard for the whole process (not owned); nullptr restores the system one.
    static void setCurrent(Clipboard* clipboard);
};

// The desktop's clipboard through QClipboard.
class SystemClipboard : public Clipboard {
public:
    QString text() const override;
    void setText(const QString& text) override;
    bool setTextPersistent(const QString& text) override;
};

// In-memory clipboard for tests; records what was set persistently.
class MemoryClipboard : public Clipboard {
public:
    QString text() const override { return text_; }
    void setText(const QString& text) override {
        text_ = text;
        persistent_ = false;
    }
    bool setTextPersistent(const QString& text) override {
        text_ = text;
        persistent_ = true;
        return true;
    }
    bool isPersistent() const { return persistent_; }

private:
    QString text_;
    bool persistent_ = false;
};

} // namespace qv
