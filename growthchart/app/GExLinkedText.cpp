/*
 * Keeps a template of lines apart from the lines the base text object draws, and fills those lines
 * by replacing each angle-bracket tag with a value looked up in the manager's data. A change of
 * the template, of the data or of the lines edited through the base class clears cacheValid_ and
 * relays out. Drawing, ResolvedText and relayout with auto size call resolveCache, which resolves
 * only when the cache is stale. Resolve scans for tags, TagValue handles design mode, errors and
 * the OnGetTagValue event, and lookupValue splits a tag into prefix, field and attribute to reach
 * patient fields, visit fields and field definitions.
 */
#include "growthchart/app/GExLinkedText.h"

#include "growthchart/app/YFieldDefs.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/chart/GExMan.h"

#include <QRegularExpression>

namespace {

// Selects the patient's fields; lookupValue also puts it in place when the part before the first
// dot is itself a patient field.
const QString patientPrefix = QStringLiteral("PatientData");

// "Last" alone counts as one past the last visit; a number that does not convert as -1.
int visitNumber(const QString& index, int count) {
    bool ok = false;
    if (index.startsWith(QLatin1String("Last"))) {
        int n = index.mid(4).toInt(&ok);
        if (!ok)
            n = 1;
        // With count 5, "Last-1" gives n = -1 and returns -1 + 5 - 1 = 3, and "Last0" gives 4, the
        // final index.
        return n > 0 ? -1 : n + count - 1;
    }
    const int n = index.toInt(&ok);
    // A non-numeric index such as "x" gives -1, which lookupValue treats as no visit, so the tag
    // is empty.
    return ok ? n : -1;
}

} // namespace

// The template starts as whatever lines the base object holds when it is constructed.
TGExLinkedTextObject::TGExLinkedTextObject(QObject* owner)
    : TGExTextObject(owner), template_(TGExGenericTextObject::Text()) {}

void TGExLinkedTextObject::Register() {
    TGExClassRegistry::add(&staticMetaObject);
}

void TGExLinkedTextObject::setText(const QStringList& text) {
    // An equal template keeps the cache and skips the relayout.
    if (text == template_)
        return;
    template_ = text;
    cacheValid_ = false;
    Relayout();
}

void TGExLinkedTextObject::TextChanged() {
    // While resolveCache stores the resolved lines through the base setter, this callback must not
    // take them as the new template.
    if (storingCache_)
        return;
    // The lines were set through the plain text object (the in-place editor, for one): they
    // become the template.
    template_ = TGExGenericTextObject::Text();
    cacheValid_ = false;
    Relayout();
}

void TGExLinkedTextObject::DoDataChanged(TGExCustomData* data) {
    // Any data change may change tag values, so the resolved lines are dropped.
    TGExTextObject::DoDataChanged(data);
    cacheValid_ = false;
    Relayout();
}

void TGExLinkedTextObject::Relayout() {
    // Auto size measures what is shown, so the lines are resolved before it.
    if (AutoSizeType() != asNone && !isLoading())
        resolveCache();
    TGExTextObject::Relayout();
}

void TGExLinkedTextObject::DrawContent(TGCustomDrawer& drawer) {
    resolveCache();
    TGExTextObject::DrawContent(drawer);
}

QStringList TGExLinkedTextObject::ResolvedText() {
    resolveCache();
    return TGExGenericTextObject::Text();
}

void TGExLinkedTextObject::resolveCache() {
    if (cacheValid_)
        return;
    // Marked valid before resolving, so a Relayout or DrawContent reached from the base setter
    // below returns at once instead of resolving again.
    cacheValid_ = true;
    QStringList lines;
    if (!template_.isEmpty())
        lines = Resolve(template_.join('\n')).split(QRegularExpression("\r\n|\r|\n"));
    storingCache_ = true;
    TGExGenericTextObject::setText(lines);
    storingCache_ = false;
}

QString TGExLinkedTextObject::Resolve(const QString& text) {
    QString result;
    qsizetype pos = 0;
    for (;;) {
        // For "A<x>B", "A" is copied, TagValue("x") is appended, and scanning resumes after ">" to
        // copy "B".
        const qsizetype open = text.indexOf('<', pos);
        if (open < 0) {
            result += text.mid(pos);
            break;
        }
        result += text.mid(pos, open - pos);
        const qsizetype close = text.indexOf('>', open + 1);
        if (close < 0)
            break;
        result += TagValue(text.mid(open + 1, close - open - 1));
        pos = close + 1;
    }
    return result;
}

QString TGExLinkedTextObject::TagValue(const QString& rawTag) {
    const QString tag = rawTag.trimmed();
    // In design mode the trimmed tag is shown in brackets, with no lookup and no event.
    if (designMode())
        return '<' + tag + '>';
    QString field = tag;
    bool fromDefinition = false;
    QString value;
    try {
        value = lookupValue(tag, field, fromDefinition);
    } catch (const std::exception& e) {
        // A lookup error shows its message in brackets in place of the value, and that text still
        // goes to the event.
        value = '<' + QString::fromUtf8(e.what()) + '>';
    }
    // A title or unit found in the definitions is final.
    if (OnGetTagValue && !fromDefinition)
        OnGetTagValue(this, field, value);
    return value;
}

// The value of a tag before the event sees it; field becomes the field part of the tag.
// Throws on a malformed visit index.
QString TGExLinkedTextObject::lookupValue(const QString& tag, QString& field,
                                          bool& fromDefinition) {
    QString prefix;
    field = tag;
    TGExData* source = data();
    // Without TGExData every tag is empty, but the event still runs.
    if (!source)
        return {};
    TGExPatientData& patient = source->Patient();
    const qsizetype dot = tag.indexOf('.');
    if (dot >= 0) {
        prefix = tag.left(dot);
        field = tag.mid(dot + 1);
        // For "BirthDate.Title" the prefix "BirthDate" is a patient field, so field becomes
        // "BirthDate.Title" and the prefix PatientData.
        if (patient.Field(prefix)) {
            field = prefix + '.' + field;
            prefix = patientPrefix;
        }
        const qsizetype attrDot = field.indexOf('.');
        if (attrDot >= 0) {
            const QString attribute = field.mid(attrDot + 1);
            const bool title = attribute.compare("Title", Qt::CaseInsensitive) == 0;
            const bool unit = attribute.compare("UnitName", Qt::CaseInsensitive) == 0;
            const auto owner = prefix.compare(patientPrefix, Qt::CaseInsensitive) == 0
                                   ? ymra::FieldOwner::Patient
                                   : ymra::FieldOwner::Visit;
            const TGExFieldDef* def =
                (title || unit) ? ymra::findFieldDef(*source, owner, field.left(attrDot)) : nullptr;
            const QString text = !def ? QString() : title ? def->Title() : def->UnitName();
            // An empty title or unit also falls through to the field lookup.
            if (!text.isEmpty()) {
                fromDefinition = true;
                return text;
            }
        }
    }
    const TGExCustomField* found = nullptr;
    // A tag without a dot has an empty prefix and reads the patient field of that name.
    if (!prefix.isEmpty() && prefix != patientPrefix) {
        const qsizetype open = prefix.indexOf('[');
        if (open < 0)
            throw Exception("Visit index missing: " + prefix);
        const qsizetype close = prefix.indexOf(']', open);
        if (close < 0)
            throw Exception("Syntax error: " + prefix);
        const TGExVisitList& visits = source->Visits();
        // "Visit[2]" passes the index text "2"; a number outside the visit list leaves found null
        // and the tag empty.
        const int number = visitNumber(prefix.mid(open + 1, close - open - 1), visits.Count());
        if (number >= 0 && number < visits.Count())
            found = visits.Item(number)->Field(field);
    } else {
        found = patient.Field(field);
    }
    return found ? found->AsString() : QString();
}

TGExData* TGExLinkedTextObject::data() const {
    TGExManager* manager = Manager();
    // Null when there is no manager or its data is not a TGExData.
    return manager ? qobject_cast<TGExData*>(manager->Data()) : nullptr;
}

QStringList TGExLinkedTextObject::eventNames() const {
    return TGExTextObject::eventNames() << QStringLiteral("OnGetTagValue");
}

bool TGExLinkedTextObject::assignEvent(const QString& event, const std::any& handler) {
    // Only OnGetTagValue is handled here; other names go to the base class.
    if (event == "OnGetTagValue")
        return assignIf(OnGetTagValue, handler);
    return TGExTextObject::assignEvent(event, handler);
}
