/*
 * Reads one CSV table of growth references and turns it into reference records. Each line is split
 * by splitCsv; key lines fill header fields until the "age" line, after which every line is a row
 * of numbers. After reading, the type, names, column counts and age order are checked, then a
 * calc, sd or lms record is built, and for lms one extra sd record for each sdline. Every problem
 * is raised through fail as a TableError naming the path and, where known, the line.
 */
#include "RefsTable.h"

#include "growthchart/engine/refs/GExCalcRef.h"
#include "growthchart/engine/refs/GExLmsRef.h"

#include <QFile>
#include <QStringList>
#include <charconv>
#include <cmath>

namespace {

// One CSV line; fields may be quoted with '"' and then hold commas and doubled quotes.
QStringList splitCsv(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character; the second one is
            // skipped.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            // Fields are trimmed, so spaces at the edges of a quoted field are dropped as well.
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always added, so "a," gives "a" and an empty field, and a line always
    // yields at least one field.
    fields << field.trimmed();
    return fields;
}

[[noreturn]] void fail(const QString& path, int line, const QString& what) {
    const QString where = line > 0 ? QStringLiteral("%1:%2").arg(path).arg(line) : path;
    throw TableError((where + ": " + what).toLocal8Bit().toStdString());
}

struct SdLine {
    QString name;
    TGPointValue z;
};

} // namespace

bool parseNumber(const QString& text, TGPointValue& out) {
    // A comma is turned into a dot, so "+12,5" is read as 12.5.
    const QByteArray b = text.trimmed().toLatin1().replace(',', '.');
    if (b.isEmpty())
        return false;
    const char* first = b.constData();
    // from_chars does not accept a leading '+', so it is skipped here.
    if (*first == '+')
        ++first;
    long double v = 0;
    const auto [end, ec] = std::from_chars(first, b.constData() + b.size(), v);
    // All of the text must be consumed and the value finite, so "1.5x", "inf" and "nan" are
    // refused.
    if (ec != std::errc() || end != b.constData() + b.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

QString formatNumber(TGPointValue v) {
    char buf[64];
    // to_chars without a precision writes the shortest text that reads back as the same value, so
    // parseNumber gets the number back unchanged.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? QString::fromLatin1(buf, end - buf) : QStringLiteral("nan");
}

std::vector<std::unique_ptr<TCustomReferenceContainer>> readReferenceTable(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw TableError(("Can not read table " + path).toLocal8Bit().toStdString());
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');

    QString name, type, description, source;
    // classId -1 means no class key was given.
    int kind = 0, classId = -1;
    bool logarithmic = false;
    QString formulas[4];
    TGPointValue range[3] = {0, 0, 0};
    bool haveRange[3] = {false, false, false};
    std::vector<SdLine> sdLines;
    std::vector<std::vector<TGPointValue>> rows;
    // Set by the "age" header and never cleared: every later non-empty, non-comment line is read
    // as a row, including lines that look like keys.
    bool inRows = false;

    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        const int lineNo = n + 1;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList fields = splitCsv(line);
        // fields[0] always exists, since splitCsv returns at least one field.
        const QString key = fields[0].toLower();
        if (inRows) {
            std::vector<TGPointValue> row;
            for (const QString& cell : fields) {
                // An empty cell is stored as the empty-value marker, not as 0.
                TGPointValue v = refvalue::empty();
                if (!cell.isEmpty() && !parseNumber(cell, v))
                    fail(path, lineNo, "not a number: " + cell);
                row.push_back(v);
            }
            rows.push_back(row);
            continue;
        }
        // value() gives an empty string when the key has no second field.
        const QString value = fields.value(1);
        if (key == "age") {
            inRows = true;
        } else if (key == "name") {
            name = value;
        } else if (key == "type") {
            type = value.toLower();
        } else if (key == "kind" || key == "class" || key == "logarithmic") {
            bool ok = false;
            const int v = value.toInt(&ok);
            // kind and class are narrowed to one byte when the record is built, hence the 0 to 255
            // range.
            if (!ok || v < 0 || v > 255)
                fail(path, lineNo, key + " must be a number from 0 to 255");
            if (key == "kind")
                kind = v;
            else if (key == "class")
                classId = v;
            else
                logarithmic = v != 0;
        } else if (key == "description") {
            description = value;
        } else if (key == "source") {
            source = value;
        } else if (key == "file" || key == "version") {
            // provenance of the table, kept in the table only
        } else if (key == "sdline") {
            TGPointValue z = 0;
            // Exactly three fields are needed, as in "sdline,Bmi-3SD,-3".
            if (fields.size() != 3 || fields[1].isEmpty() || !parseNumber(fields[2], z))
                fail(path, lineNo, "sdline needs a name and an SD score");
            sdLines.push_back({fields[1], z});
        } else if (const qsizetype f = QStringList{"p50m", "sdm", "p50f", "sdf"}.indexOf(key);
                   f >= 0) {
            // The key's position picks the slot: p50m 0, sdm 1, p50f 2, sdf 3; minca, maxca and
            // stepca below map to 0, 1 and 2 the same way.
            formulas[f] = value;
        } else if (const qsizetype r = QStringList{"minca", "maxca", "stepca"}.indexOf(key);
                   r >= 0) {
            if (!parseNumber(value, range[r]))
                fail(path, lineNo, "not a number: " + value);
            haveRange[r] = true;
        } else {
            fail(path, lineNo, "unknown key " + fields[0]);
        }
    }

    // Checked only after reading, since header keys may come in any order.
    if (type != "sd" && type != "lms" && type != "calc")
        fail(path, 0, "type must be sd, lms or calc");
    // A record name is needed unless sdline entries supply the names.
    if (name.isEmpty() && sdLines.empty())
        fail(path, 0, "the table names no record");
    if (!sdLines.empty() && type != "lms")
        fail(path, 0, "sdline needs an lms table");

    // sd rows hold age and two pairs; lms rows hold age and two L, M, S triples.
    const std::size_t columns = type == "sd" ? 5 : 7;
    TGPointValue lastAge = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() != columns)
            fail(path, 0,
                 QStringLiteral("row %1 has %2 columns, not %3")
                     .arg(i + 1)
                     .arg(rows[i].size())
                     .arg(columns));
        if (refvalue::isEmptyValue(rows[i][0]))
            fail(path, 0, QStringLiteral("row %1 has no age").arg(i + 1));
        // Equal ages are allowed; ages 1, 2, 2 pass, while 2, 1 fails at row 2.
        if (i > 0 && rows[i][0] < lastAge)
            fail(path, 0, QStringLiteral("row %1: ages must not decrease").arg(i + 1));
        lastAge = rows[i][0];
    }

    std::vector<std::unique_ptr<TCustomReferenceContainer>> records;
    // Takes ownership in records at once, so a container is freed even when filling it fails
    // later.
    auto finish = [&](TCustomReferenceContainer* c, const QString& recordName) {
        c->Name = recordName;
        c->Kind = quint8(kind);
        c->Text2 = description;
        c->Text3 = source;
        records.emplace_back(c);
    };
    // Container errors are raised again as TableError carrying the path.
    try {
        if (type == "calc") {
            if (!haveRange[0] || !haveRange[1] || !haveRange[2])
                fail(path, 0, "calc needs minca, maxca and stepca");
            auto* c = new TGExCalculatedReferenceContainer;
            c->MinCA = range[0];
            c->MaxCA = range[1];
            c->StepCA = range[2];
            c->Logarithmic = logarithmic;
            finish(c, name);
            // Calculate turns the formula texts into the four factor lists checked below.
            c->Calculate(formulas[0], formulas[1], formulas[2], formulas[3]);
            // The file keeps the formulas as text: one that would not read back (a sum beyond
            // the range of a double) would make the whole file unreadable.
            const char* keys[] = {"p50m", "sdm", "p50f", "sdf"};
            const TFactorList* lists[] = {&c->P50M, &c->SDM, &c->P50F, &c->SDF};
            for (int f = 0; f < 4; ++f) {
                for (int i = 0; i <= lists[f]->Degree(); ++i)
                    if (!std::isfinite(lists[f]->Coefficient(i)))
                        fail(path, 0,
                             QStringLiteral("%1: the formula's value is too large to store")
                                 .arg(QLatin1String(keys[f])));
            }
        } else if (type == "sd") {
            if (classId != -1 && classId != 0 && classId != 4)
                fail(path, 0, "an sd table has class 0 or 4");
            auto* c = new TSdReferenceContainer;
            // An sd table without a class key gets class 0.
            c->ClassId = quint8(classId == -1 ? 0 : classId);
            c->Logarithmic = logarithmic;
            finish(c, name);
            for (const auto& r : rows)
                c->AddRow(r[0], r[1], r[2], r[3], r[4]);
        } else {
            auto* lms = new TLmsReferenceContainer;
            // An lms record always gets class 2, whatever the class key said.
            lms->ClassId = 2;
            for (const auto& r : rows)
                lms->AddRow(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
            // Owned here so that it is freed at the end of this block when the table has no name;
            // lms stays usable for the sdline loop either way.
            std::unique_ptr<TLmsReferenceContainer> owned(lms);
            if (!name.isEmpty())
                finish(owned.release(), name);
            for (const SdLine& line : sdLines) {
                auto* sd = new TSdReferenceContainer;
                finish(sd, line.name);
                for (int i = 0; i < lms->Count(); ++i) {
                    const std::uint8_t* row = lms->Row(i);
                    TGPointValue g[4];
                    // Group 0 fills g[0] and g[1], group 1 fills g[2] and g[3]: the mean is the
                    // value at SD score 0 and the SD is the value at z minus that mean, e.g. M 20
                    // and a value of 14 at -3 give mean 20 and SD -6.
                    for (int grp = 0; grp < 2; ++grp) {
                        const TGPointValue m = lms->ValueOfSds(grp, row, 0);
                        const TGPointValue v = lms->ValueOfSds(grp, row, line.z);
                        // If either value is empty, both cells of that group are stored empty.
                        const bool empty = refvalue::isEmptyValue(m) || refvalue::isEmptyValue(v);
                        g[2 * grp] = empty ? refvalue::empty() : m;
                        g[2 * grp + 1] = empty ? refvalue::empty() : v - m;
                    }
                    // Each derived row keeps the age of its lms row.
                    sd->AddRow(lms->RowX(i), g[0], g[1], g[2], g[3]);
                }
            }
        }
    } catch (const EReferencesContainer& e) {
        fail(path, 0, e.message());
    }
    return records;
}
