/*
 * Keeps a registry of calculation reference classes, sorted by class name, and sends SD-score and
 * BMI requests to their instances. A TAuxCalculator creates one instance per registered class when
 * constructed and frees them all when destroyed. Before each calculation it checks the reference's
 * capability bit and copies its own IsMale onto the shared instance. Any Exception the reference
 * raises is rethrown as EAuxCalculator, naming the operation and the RefId.
 */
#include "growthchart/app/YAuxCalc.h"

#include <algorithm>
#include <mutex>

namespace {

// A function-local static, so it is constructed on first use; RegisterAuxRef holds it while it
// edits the entries.
std::mutex& registryLock() {
    static std::mutex m;
    return m;
}

// The base class's calculations end here, and calculate turns the Exception into an "Error in ...
// implementation" message.
[[noreturn]] void abstractError() {
    throw Exception("Abstract Error");
}

} // namespace

double TCustAuxRef::HeightSDS(double, double) {
    abstractError();
}
double TCustAuxRef::WeightSDS(double, double) {
    abstractError();
}
double TCustAuxRef::HeadCircSDS(double, double) {
    abstractError();
}
double TCustAuxRef::BMI(double, double) {
    abstractError();
}

// --- TAuxRefList ---

TAuxRefList& TAuxRefList::Instance() {
    static TAuxRefList list;
    return list;
}

// The replaced class is removed before the search, so the new class takes a sorted slot and the
// entries stay unique by class name. TAuxCalcStdBmiRef and TAuxCalcStdPrematureSDS get RefIds 0
// and 1, and an insertion ahead of an entry shifts that entry's number by one.
void TAuxRefList::RegisterAuxRef(const TAuxRefClass& refClass, const QString& replaces) {
    std::lock_guard guard(registryLock());
    if (!replaces.isEmpty())
        std::erase_if(entries_, [&](const Entry& e) { return e.refClass.ClassName == replaces; });
    const auto at = std::lower_bound(
        entries_.begin(), entries_.end(), refClass.ClassName,
        [](const Entry& e, const QString& name) { return e.refClass.ClassName < name; });
    if (at != entries_.end() && at->refClass.ClassName == refClass.ClassName)
        return; // duplicates are ignored
    // The instance stays empty until CreateInstances runs.
    entries_.insert(at, Entry{refClass, nullptr});
}

int TAuxRefList::Count() const {
    return int(entries_.size());
}

// Returns null for an index out of range and for an entry whose instance has not been created yet.
TCustAuxRef* TAuxRefList::Instances(int i) const {
    if (i < 0 || i >= Count())
        return nullptr;
    return entries_[std::size_t(i)].instance.get();
}

// Entries without an instance are skipped, so before CreateInstances every name throws.
int TAuxRefList::IndexOfName(const QString& name) const {
    for (int i = 0; i < Count(); ++i) {
        const TCustAuxRef* ref = entries_[std::size_t(i)].instance.get();
        if (ref && ref->Info().Name == name)
            return i;
    }
    throw EAuxRefList("There is no reference with that name (" + name + ").");
}

void TAuxRefList::CreateInstances() {
    for (Entry& e : entries_)
        if (!e.instance)
            e.instance = e.refClass.Create();
}

void TAuxRefList::FreeInstances() {
    for (Entry& e : entries_)
        e.instance.reset();
}

// --- TAuxCalculator ---

TAuxCalculator::TAuxCalculator() {
    TAuxRefList::Instance().CreateInstances();
}

TAuxCalculator::~TAuxCalculator() {
    TAuxRefList::Instance().FreeInstances();
}

double TAuxCalculator::calculate(int number, int capability, const char* operation,
                                 const std::function<double(TCustAuxRef&)>& call) {
    TCustAuxRef* ref = TAuxRefList::Instance().Instances(number);
    if (!ref)
        throw EAuxCalculator("No implementation present for the reference.");
    // The BMI reference has Capabilities 1 << 5 = 32. Asking it for HeightSDS tests 32 & 1 = 0 and
    // throws.
    if (capability > 7 || (ref->Info().Capabilities & (1u << capability)) == 0)
        throw EAuxCalculator("The calculation is not available for the reference.");
    // One instance serves every calculator request, so the sex is set on each call just before
    // use.
    ref->IsMale = IsMale;
    try {
        return call(*ref);
    } catch (const Exception& e) {
        throw EAuxCalculator(QStringLiteral("Error in %1 implementation (RefId = %2) : %3")
                                 .arg(QLatin1String(operation))
                                 .arg(number)
                                 .arg(e.message()));
    }
}

double TAuxCalculator::HeightSDS(int number, double age, double value) {
    return calculate(number, acHeightSDS, "HeightSDS",
                     [&](TCustAuxRef& r) { return r.HeightSDS(age, value); });
}

double TAuxCalculator::HeightSDS(const QString& name, double age, double value) {
    // A name that no instance carries throws EAuxRefList here, and calculate never wraps it.
    return HeightSDS(TAuxRefList::Instance().IndexOfName(name), age, value);
}

double TAuxCalculator::WeightSDS(int number, double age, double value) {
    return calculate(number, acWeightSDS, "WeightSDS",
                     [&](TCustAuxRef& r) { return r.WeightSDS(age, value); });
}

double TAuxCalculator::WeightSDS(const QString& name, double age, double value) {
    return WeightSDS(TAuxRefList::Instance().IndexOfName(name), age, value);
}

double TAuxCalculator::HeadCircSDS(int number, double age, double value) {
    return calculate(number, acHeadCircSDS, "HeadCircSDS",
                     [&](TCustAuxRef& r) { return r.HeadCircSDS(age, value); });
}

double TAuxCalculator::HeadCircSDS(const QString& name, double age, double value) {
    return HeadCircSDS(TAuxRefList::Instance().IndexOfName(name), age, value);
}

double TAuxCalculator::BMI(int number, double height, double weight) {
    return calculate(number, acBMI, "BMI", [&](TCustAuxRef& r) { return r.BMI(height, weight); });
}

double TAuxCalculator::BMI(const QString& name, double height, double weight) {
    return BMI(TAuxRefList::Instance().IndexOfName(name), height, weight);
}
