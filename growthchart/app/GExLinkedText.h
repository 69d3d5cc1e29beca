#pragma once
// The text object of the chart pages: its Text is a template whose tags in angle brackets are
// replaced by the page data's display texts, field titles and units.
//
//   "<FirstName>", "<PatientData.SurName>", "<VisitData[0].Weight>", "<Visit[Last-1].BMI>",
//   "<BirthDate.Title>", "<VisitData[0].Weight.UnitName>"
//
// The published Text is the template. The resolved lines are kept in the text object's own
// lines, so drawing, measuring and auto size work on what is shown; they are resolved again
// after any change of the data or of the template.
#include "growthchart/engine/chart/GExText.h"

class TGExData;

// May change the value of a tag (the field part of the tag, or the whole tag).
using TGExGetTagValueEvent =
    std::function<void(QObject* sender, const QString& tag, QString& value)>;

class TGExLinkedTextObject : public TGExTextObject {
    Q_OBJECT
    Q_PROPERTY(QStringList Text READ Text WRITE setText)
public:
    Q_INVOKABLE explicit TGExLinkedTextObject(QObject* owner = nullptr);

    // Makes the class known to page definitions.
    static void Register();

    QStringList Text() const { return template_; }
    void setText(const QStringList& text);
    // The lines as shown, resolved when needed.
    QStringList ResolvedText();
    // The value of one tag, the brackets already removed (blanks around it are allowed).
    QString TagValue(const QString& tag);
    // The template with every tag replaced; a "<" without a closing ">" ends the text.
    QString Resolve(const QString& templateText);

    void DrawContent(TGCustomDrawer& drawer) override;
    void Relayout() override;
    void TextChanged() override;
    void DoDataChanged(TGExCustomData* data) override;

    QStringList eventNames() const override;
    TGExGetTagValueEvent OnGetTagValue;

protected:
    bool assignEvent(const QString& event, const std::any& handler) override;

private:
    QString lookupValue(const QString& tag, QString& field, bool& fromDefinition);
    TGExData* data() const;
    void resolveCache();

    QStringList template_;
    bool cacheValid_ = false;
    bool storingCache_ = false;
};
