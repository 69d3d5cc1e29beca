/*
 * Turns four formula texts into coefficient lists and samples them into rows of the SD container.
 * TFactorList holds one polynomial: FormulaParser fills it term by term, and ToFormula writes it
 * back. Calculate checks the age range, parses the texts in the order median and SD of group 0,
 * then of group 1, and appends one row per step. The streamer stores only the formulas and the
 * range, so reading rebuilds every row through Calculate. SdsOfValue scores against the
 * polynomials rather than the stored row values.
 */
#include "growthchart/engine/refs/GExCalcRef.h"

#include "growthchart/engine/refs/GExRefsIO.h"

#include <QLocale>
#include <cmath>

// --- TFactorList ---

double TFactorList::Coefficient(int i) const {
    // An index out of range or an absent entry reads as zero, so callers may ask for any power.
    return IsPresent(i) ? *entries_[std::size_t(i)] : 0.0;
}

void TFactorList::SetCoefficient(int i, double v) {
    // Negative powers are ignored. A zero beyond the current degree adds nothing, which keeps the
    // list trimmed.
    if (i < 0)
        return;
    if (i < Count()) {
        if (i == Count() - 1 && v == 0) {
            // Down to the highest power with a coefficient other than zero, so that the degree
            // is the polynomial's.
            entries_.pop_back();
            while (!entries_.empty() && entries_.back().value_or(0) == 0)
                entries_.pop_back();
        } else {
            // A zero below the top is stored as a present entry; only the top end is ever trimmed.
            entries_[std::size_t(i)] = v;
        }
    } else if (v != 0) {
        // Growing the list leaves absent entries below the new power: setting power 2 to 3.0 on an
        // empty list gives [absent, absent, 3.0], degree 2.
        entries_.resize(std::size_t(i));
        entries_.push_back(v);
    }
}

TGPointValue TFactorList::Evaluate(TGPointValue x) const {
    if (IsEmpty())
        return 0;
    TGPointValue result = Coefficient(0);
    // At x = 0 every power vanishes, so only the constant remains. Otherwise powers are built by
    // repeated multiplication: [1, 2, 3] at x = 2 gives 1 + 4 + 12 = 17.
    if (x != 0) {
        TGPointValue power = 1;
        for (int i = 1; i <= Degree(); ++i) {
            power *= x;
            result += Coefficient(i) * power;
        }
    }
    return result;
}

namespace {

class FormulaParser {
public:
    explicit FormulaParser(const QString& text) : text_(text) {}

    // Terms are read until the text ends. Each term's own sign separates it from the previous one,
    // so "1+2X" reads as two terms.
    TFactorList parse() {
        if (text_.isEmpty())
            throw ECalculatedReferences("Empty formula");
        TFactorList list;
        do {
            term(list);
            skipBlanks();
        } while (pos_ < text_.size());
        return list;
    }

private:
    [[noreturn]] void syntaxError() const {
        throw ECalculatedReferences("Syntax error in formula:\r\n" + text_);
    }

    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
    }

    QChar peek() const { return pos_ < text_.size() ? text_[pos_] : QChar(); }
    bool atEnd() const { return pos_ >= text_.size(); }

    // The longest run of digits, ',' and '.'; both separators stand for the decimal one.
    std::optional<double> number() {
        // isDigit also accepts non-ASCII digits, hence the code-point check. "3,5" becomes "3.5"
        // and reads as 3.5, while a run such as "1.2.3" fails to convert and raises the syntax
        // error.
        const qsizetype start = pos_;
        while (!atEnd() && (peek().isDigit() || peek() == ',' || peek() == '.') &&
               peek().unicode() < 128)
            ++pos_;
        if (pos_ == start)
            return std::nullopt;
        QString run = text_.mid(start, pos_ - start);
        run.replace(',', '.');
        bool ok = false;
        const double v = QLocale::c().toDouble(run, &ok);
        if (!ok)
            syntaxError();
        return v;
    }

    void term(TFactorList& list) {
        skipBlanks();
        double sign = 1;
        if (peek() == '+' || peek() == '-') {
            sign = peek() == '-' ? -1 : 1;
            ++pos_;
            skipBlanks();
        }
        // A missing number means coefficient 1, so "-X^2" gives -1 at power 2.
        const double coefficient = sign * number().value_or(1.0);
        skipBlanks();
        int power = 0;
        // A term that ends at the text's end or at the next sign is a constant.
        if (atEnd() || peek() == '+' || peek() == '-') {
            power = 0;
        } else {
            if (peek() == '*') {
                ++pos_;
                skipBlanks();
            }
            // After the coefficient only an optional '*' and then the variable may follow; "3 4"
            // fails here.
            if (peek() != 'X' && peek() != 'x')
                syntaxError();
            ++pos_;
            skipBlanks();
            power = 1;
            if (peek() == '^') {
                ++pos_;
                skipBlanks();
                const std::optional<double> p = number();
                // The exponent must be a whole number from 0 to kMaxPower. "2.0" passes as 2, and
                // "2.5" fails. "-1" fails too, since a sign is not part of a number run.
                if (!p || *p != std::floor(*p) || *p < 0 || *p > TFactorList::kMaxPower)
                    syntaxError();
                power = int(*p);
            }
        }
        // Terms of the same power add up: "2X+3X" yields 5 at power 1.
        list.SetCoefficient(power, list.Coefficient(power) + coefficient);
    }

    // This holds a reference to the caller's text, so the parser must not outlive it, as in Parse,
    // where both live within one expression.
    const QString& text_;
    qsizetype pos_ = 0;
};

// Fixed notation with as many decimals as the value needs: the formula reader takes no
// exponents, and rounding would change the reference.
QString fixedText(double v) {
    return QLocale::c().toString(v, 'f', QLocale::FloatingPointShortest);
}

} // namespace

TFactorList TFactorList::Parse(const QString& formula) {
    return FormulaParser(formula).parse();
}

QString TFactorList::ToFormula() const {
    // The zero polynomial: an empty text would not read back.
    if (IsEmpty())
        return QStringLiteral("0");
    // The constant is always written, even when zero, and each non-zero higher term follows with
    // its sign. So [-27.41, 3.197278, -0.030135] gives "-27.41+3.197278*X^1-0.030135*X^2", which
    // the parser reads back term by term.
    QString text = fixedText(Coefficient(0));
    for (int i = 1; i <= Degree(); ++i) {
        const double c = Coefficient(i);
        if (c != 0)
            text += QStringLiteral("%1%2*X^%3").arg(c >= 0 ? "+" : "", fixedText(c)).arg(i);
    }
    return text.remove(' ');
}

// --- TGExCalculatedReferenceContainer ---

namespace {

class TCalculatedReferenceContainerStreamer : public TCustomReferenceContainerStreamer {
public:
    explicit TCalculatedReferenceContainerStreamer(TGExCalculatedReferenceContainer& c)
        : TCustomReferenceContainerStreamer(c), calc_(c) {}

    // The record holds the four formulas, then MinCA, MaxCA and StepCA. Rows are not stored but
    // recomputed.
    void ReadData(TRefsReader& reader, const QByteArray&) override {
        QString formulas[4];
        for (QString& f : formulas)
            f = QString::fromLatin1(reader.ReadString());
        calc_.MinCA = reader.ReadValue();
        calc_.MaxCA = reader.ReadValue();
        calc_.StepCA = reader.ReadValue();
        // Existing rows are dropped first, since Calculate only appends.
        calc_.Clear();
        calc_.Calculate(formulas[0], formulas[1], formulas[2], formulas[3]);
    }

    void WriteData(TRefsWriter& writer) override {
        // This order must match ReadData and the parameter order of Calculate.
        for (const TFactorList* f : {&calc_.P50M, &calc_.SDM, &calc_.P50F, &calc_.SDF})
            writer.WriteString(f->ToFormula().toLatin1());
        writer.WriteValue(calc_.MinCA);
        writer.WriteValue(calc_.MaxCA);
        writer.WriteValue(calc_.StepCA);
    }

private:
    TGExCalculatedReferenceContainer& calc_;
};

int compareWithin(TGPointValue x, TGPointValue max, TGPointValue e) {
    const TGPointValue d = x - max;
    return d < -e ? -1 : d > e ? 1 : 0;
}

} // namespace

TGExCalculatedReferenceContainer::TGExCalculatedReferenceContainer() {
    ClassId = 1;
}

std::unique_ptr<TCustomReferenceContainerStreamer>
TGExCalculatedReferenceContainer::CreateDefaultStreamer() {
    return std::make_unique<TCalculatedReferenceContainerStreamer>(*this);
}

void TGExCalculatedReferenceContainer::Calculate(const QString& p50m, const QString& sdm,
                                                 const QString& p50f, const QString& sdf) {
    // A zero step adds no rows and leaves the polynomials as they were, without an error.
    if (StepCA == 0)
        return;
    const bool finite = std::isfinite(MinCA) && std::isfinite(MaxCA) && std::isfinite(StepCA);
    // A step pointing away from MaxCA would never reach it.
    const bool against = (StepCA < 0 && MinCA < MaxCA) || (StepCA > 0 && MinCA > MaxCA);
    // Ranges that would never end (or fill memory) are refused like a step against the range.
    const bool endless = finite && std::fabs((MaxCA - MinCA) / StepCA) > kMaxRows;
    // For example, MinCA 0, MaxCA 20 and StepCA 0.0001 would give 200000 rows, which is over
    // kMaxRows, so the range is refused.
    if (!finite || against || endless)
        throw ECalculatedReferences(
            QStringLiteral("Can not calculate references with these parameters :\r\n"
                           "MinCA: %1, MaxCA: %2, StepCA: %3")
                .arg(double(MinCA), 0, 'f', 2)
                .arg(double(MaxCA), 0, 'f', 2)
                .arg(double(StepCA), 0, 'f', 2));

    // All four lists are emptied before parsing. A formula that throws leaves the earlier lists
    // newly parsed and the later ones empty.
    TFactorList* lists[4] = {&P50M, &SDM, &P50F, &SDF};
    for (TFactorList* l : lists)
        l->Clear();
    const QString* texts[4] = {&p50m, &sdm, &p50f, &sdf};
    for (int i = 0; i < 4; ++i)
        *lists[i] = TFactorList::Parse(*texts[i]);

    // With a positive step the tolerance is the step itself, so rows continue while x is at most
    // one step past MaxCA: MinCA 0, MaxCA 1, StepCA 0.5 gives rows at 0, 0.5, 1 and 1.5. A
    // negative step uses a tiny tolerance and stops once x drops below MaxCA.
    const TGPointValue e = StepCA > 0 ? StepCA : 1e-18L;
    TGPointValue x = MinCA;
    // The counter bounds the loop even if rounding in x += StepCA keeps the comparison from ending
    // it.
    for (int n = 0; n <= kMaxRows + 1; ++n) {
        const int c = compareWithin(x, MaxCA, e);
        if (StepCA > 0 ? c > 0 : c < 0)
            break;
        AddRow(x, P50M.Evaluate(x), SDM.Evaluate(x), P50F.Evaluate(x), SDF.Evaluate(x));
        x += StepCA;
    }
}

TGPointValue TGExCalculatedReferenceContainer::SdsOfValue(int group, const std::uint8_t* row,
                                                          TGPointValue value) const {
    if (refvalue::isEmptyValue(value))
        return refvalue::empty();
    // The row's first value is its age. Any group other than 0 uses the second pair of
    // polynomials.
    const TGPointValue x = refvalue::read(row);
    const TGPointValue m = (group == 0 ? P50M : P50F).Evaluate(x);
    const TGPointValue s = (group == 0 ? SDM : SDF).Evaluate(x);
    return sdsFromMeanSd(m, s, false, value);
}
