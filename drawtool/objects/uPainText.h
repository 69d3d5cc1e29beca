#pragma once
// A line of text typed directly on the image in the object's font, colour and shadow.
#include "drawtool/objects/uPainGraphic.h"

class TPainText : public TPainGraphic {
public:
    explicit TPainText(IPainOwner* owner) : TPainGraphic(owner) {}
    // Caught by its box.
    bool IntersectsRect(const QRect& area) const override;
    bool Deselect() override;
    void NudgeByKey(int key) override;
    void Paint(QPainter* target = nullptr) override;
    // Measures the text into the start/end rectangle and places the caret.
    void BuildRegion() override;
    void SaveToXml(qvxml::TXMLImageType& image) const override;
    QString ClassName() const override { return QStringLiteral("TPainText"); }

    // The caret goes to the end (reading a document).
    void SetText(const QString& text);
    // A key the main window passes on (virtual-key code) with the characters it produced.
    void EditKey(int key, const QString& typed = {});

    QString Text;
    QString TextBeforeCaret;
    int CaretX = 0;
    bool Editing = true;
    int LineHeight = 0;
};

// The virtual-key codes the main window passes to a text being typed into.
bool IsTextEditKey(int key);
