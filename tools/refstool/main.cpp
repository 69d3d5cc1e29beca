// refstool: lists, dumps, queries and builds references files of the growth-chart program.
//   refstool list FILE                  name, class id, kind, rows (tab-separated)
//   refstool dump FILE NAME             the record's rows as CSV
//   refstool lookup FILE NAME AGE       the interpolated row: boys' and girls' stored values
//   refstool value FILE NAME AGE SDS    boys' and girls' measurement at that SD score
//   refstool sds FILE NAME AGE VALUE    boys' and girls' SD score of that measurement
//   refstool build CSV... -o FILE       a references file from CSV tables (see RefsTable.h)
#include "RefsTable.h"
#include "growthchart/engine/refs/GExLmsRef.h"
#include "growthchart/engine/refs/GExRefClasses.h"
#include "growthchart/engine/refs/GExRefsFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

namespace {

// Standard output is flushed by main after a command runs.
QTextStream out(stdout);
QTextStream err(stderr);

// Exit code 2 marks wrong usage, apart from 1 for failures raised while running.
int usage() {
    err << "usage: refstool list FILE\n"
           "       refstool dump FILE NAME\n"
           "       refstool lookup FILE NAME AGE\n"
           "       refstool value FILE NAME AGE SDS\n"
           "       refstool sds FILE NAME AGE VALUE\n"
           "       refstool build CSV... -o FILE\n";
    return 2;
}

// Raised for bad arguments inside a command; main reports it like any other error, with exit code
// 1.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString valueText(TGPointValue v) {
    // An empty marker is shown as "empty" rather than as a number.
    return refvalue::isEmptyValue(v) ? QStringLiteral("empty") : formatNumber(v);
}

QString cellText(const std::uint8_t* p) {
    // An empty cell is left blank, the same way readReferenceTable reads blank cells, so dump
    // output can serve as table rows.
    return refvalue::isEmpty(p) ? QString() : formatNumber(refvalue::read(p));
}

// Uses parseNumber, so a comma decimal separator is accepted on the command line too.
TGPointValue numberArgument(const QString& text, const char* what) {
    TGPointValue v = 0;
    if (!parseNumber(text, v))
        throw UsageError(QStringLiteral("%1 is not a number: %2")
                             .arg(QLatin1String(what), text)
                             .toLocal8Bit()
                             .toStdString());
    return v;
}

// An opened file: the path made absolute, so that it is read where the user means it.
struct OpenedFile {
    explicit OpenedFile(const QString& path) {
        set.SetFileName(QFileInfo(path).absoluteFilePath());
        // The record list is read from the same absolute name that was given to set.
        records = ReadRecordList(set.FileName());
    }

    // Names match without regard to case and the first match wins; a record that is not a medical
    // reference container is refused rather than used.
    TMedicalReferenceContainer& record(const QString& name) {
        for (const TRefRecordInfo& r : records)
            if (r.Name.compare(name, Qt::CaseInsensitive) == 0) {
                auto* c = dynamic_cast<TMedicalReferenceContainer*>(set.Find(r.ClassId, r.Name));
                if (!c)
                    throw ERefsFileContainer(name + " is not a growth reference");
                return *c;
            }
        throw ERefsFileContainer(name + " reference not found!");
    }

    TRefsFileContainer set;
    QList<TRefRecordInfo> records;
};

QString kindName(const TCustomReferenceContainer& c) {
    // lms is recognised by the container's type, calc by class id 1; anything else counts as sd.
    if (dynamic_cast<const TLmsReferenceContainer*>(&c))
        return QStringLiteral("lms");
    if (c.ClassId == 1)
        return QStringLiteral("calc");
    return QStringLiteral("sd");
}

int list(const QString& path) {
    OpenedFile file(path);
    for (const TRefRecordInfo& r : file.records) {
        QString rows = QStringLiteral("-");
        // Unregistered classes print "-" without asking the set for the record.
        if (IsReferenceContainerClassRegistered(r.ClassId))
            rows = QString::number(file.set.Find(r.ClassId, r.Name)->Count());
        out << r.Name << '\t' << r.ClassId << '\t' << r.Kind << '\t' << rows << '\n';
    }
    return 0;
}

int dump(const QString& path, const QString& name) {
    OpenedFile file(path);
    TMedicalReferenceContainer& c = file.record(name);
    const bool lms = kindName(c) == "lms";
    out << (lms ? "age,boys L,boys M,boys S,girls L,girls M,girls S\n"
                : "age,boys mean,boys SD,girls mean,girls SD\n");
    // A row holds RowSize / kValueSize values of kValueSize bytes each, the age first.
    const int values = c.RowSize() / kValueSize;
    for (int i = 0; i < c.Count(); ++i) {
        QStringList cells;
        for (int v = 0; v < values; ++v)
            cells << cellText(c.Row(i) + v * kValueSize);
        out << cells.join(',') << '\n';
    }
    return 0;
}

int lookup(const QString& path, const QString& name, const QString& age) {
    OpenedFile file(path);
    TMedicalReferenceContainer& c = file.record(name);
    std::vector<std::uint8_t> row(std::size_t(c.RowSize()));
    c.LookupRow(row.data(), numberArgument(age, "AGE"));
    QStringList cells;
    // Starts at 1 to leave out the age, so an lms record prints six values and an sd record four.
    for (int v = 1; v < c.RowSize() / kValueSize; ++v) {
        const std::uint8_t* p = row.data() + v * kValueSize;
        cells << (refvalue::isEmpty(p) ? QStringLiteral("empty") : formatNumber(refvalue::read(p)));
    }
    out << cells.join('\t') << '\n';
    return 0;
}

int convert(const QString& path, const QString& name, const QString& age, const QString& given,
            bool toValue) {
    OpenedFile file(path);
    TMedicalReferenceContainer& c = file.record(name);
    std::vector<std::uint8_t> row(std::size_t(c.RowSize()));
    // The row is interpolated at the age first; both groups are then converted from that one row.
    c.LookupRow(row.data(), numberArgument(age, "AGE"));
    const TGPointValue x = numberArgument(given, toValue ? "SDS" : "VALUE");
    QStringList cells;
    for (int g = 0; g < kGroupCount; ++g)
        cells << valueText(toValue ? c.ValueOfSds(g, row.data(), x)
                                   : c.SdsOfValue(g, row.data(), x));
    out << cells.join('\t') << '\n';
    return 0;
}

int build(const QStringList& args) {
    const qsizetype o = args.indexOf("-o");
    // -o must come second to last with at least one table before it: "a.csv b.csv -o out" gives o
    // = 2 and four arguments; o == 0 means no tables.
    if (o < 0 || o + 2 != args.size() || o == 0)
        throw UsageError("build needs CSV tables and -o FILE");
    const QString target = args[o + 1];
    std::vector<std::unique_ptr<TCustomReferenceContainer>> records;
    QSet<QString> names;
    for (qsizetype i = 0; i < o; ++i)
        for (auto& r : readReferenceTable(args[i])) {
            // Names are compared in lower case across all tables, so a duplicate fails before
            // anything is written.
            if (names.contains(r->Name.toLower()))
                throw TableError((args[i] + ": a record named " + r->Name + " exists already")
                                     .toLocal8Bit()
                                     .toStdString());
            names.insert(r->Name.toLower());
            records.push_back(std::move(r));
        }
    // Written beside the target and moved over it, so a failed build leaves no half file.
    const QString temporary = target + ".part";
    // A leftover .part file is removed first, since each record is appended to it.
    QFile::remove(temporary);
    try {
        for (auto& r : records)
            r->AppendReference(temporary);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // The old target is removed because QFile::rename does not overwrite an existing file.
    QFile::remove(target);
    if (!QFile::rename(temporary, target))
        throw ERefsFileContainer("Can not write " + target + " references file");
    return 0;
}

int run(const QStringList& args) {
    const QString command = args.value(0);
    const qsizetype n = args.size();
    if (command == "list" && n == 2)
        return list(args[1]);
    if (command == "dump" && n == 3)
        return dump(args[1], args[2]);
    if (command == "lookup" && n == 4)
        return lookup(args[1], args[2], args[3]);
    if (command == "value" && n == 5)
        return convert(args[1], args[2], args[3], args[4], true);
    if (command == "sds" && n == 5)
        return convert(args[1], args[2], args[3], args[4], false);
    // build needs at least "build", one table, "-o" and the target.
    if (command == "build" && n >= 4)
        return build(args.mid(1));
    // Any unknown command or wrong argument count falls through to the usage text.
    return usage();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // The program name is dropped so that args[0] is the command.
    args.removeFirst();
    try {
        const int rc = run(args);
        out.flush();
        return rc;
    } catch (const EReferencesContainer& e) {
        err << "refstool: " << e.message() << '\n';
    } catch (const std::exception& e) {
        err << "refstool: " << QString::fromLocal8Bit(e.what()) << '\n';
    }
    return 1;
}
