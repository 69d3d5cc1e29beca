#pragma once
// Calculation references: objects that turn a measurement into an SD score against a built-in
// formula, or compute a derived value such as BMI. Pages ask a calculator by reference name.
#include "growthchart/engine/refs/GExValue.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class EAuxRefList : public Exception {
public:
    using Exception::Exception;
};

class EAuxCalculator : public Exception {
public:
    using Exception::Exception;
};

// Capability bits of the calculations a reference offers.
enum TAuxCapability : quint8 {
    acHeightSDS = 0,
    acWeightSDS = 1,
    acHeadCircSDS = 2,
    acBMI = 5,
};

struct TAuxRefInfo {
    QString Description;
    QString Source;
    QString Name; // matched exactly, with case
    quint8 Capabilities = 0;
};

// A calculation reference. Each calculation is offered only when its capability bit is set;
// the base raises for any it is asked without offering.
class TCustAuxRef {
public:
    TCustAuxRef() = default;
    virtual ~TCustAuxRef() = default;
    TCustAuxRef(const TCustAuxRef&) = delete;
    TCustAuxRef& operator=(const TCustAuxRef&) = delete;

    const TAuxRefInfo& Info() const { return info_; }
    bool IsMale = false;

    virtual double HeightSDS(double age, double length);
    virtual double WeightSDS(double age, double weight);
    virtual double HeadCircSDS(double age, double headCirc);
    virtual double BMI(double height, double weight);

protected:
    TAuxRefInfo info_;
};

// A reference class as registered: its name and how to create an instance.
struct TAuxRefClass {
    QString ClassName;
    std::function<std::unique_ptr<TCustAuxRef>()> Create;
};

// The program's one registry of reference classes, sorted by class name; a reference's number
// (its RefId) is its position here.
class TAuxRefList {
public:
    static TAuxRefList& Instance();

    // Adds a class, first removing the class named replaces when given.
    void RegisterAuxRef(const TAuxRefClass& refClass, const QString& replaces = {});
    int Count() const;
    TCustAuxRef* Instances(int i) const;
    // The number of the first entry whose instance has exactly this name; raises EAuxRefList.
    int IndexOfName(const QString& name) const;

private:
    friend class TAuxCalculator;
    struct Entry {
        TAuxRefClass refClass;
        std::unique_ptr<TCustAuxRef> instance;
    };
    void CreateInstances();
    void FreeInstances();
    std::vector<Entry> entries_;
};

// Registers the built-in references once (the BMI and the premature birth-size references).
void RegisterStandardAuxRefs();

// Creates the instances of every registered reference for its lifetime.
class TAuxCalculator {
public:
    TAuxCalculator();
    ~TAuxCalculator();
    TAuxCalculator(const TAuxCalculator&) = delete;
    TAuxCalculator& operator=(const TAuxCalculator&) = delete;

    bool IsMale = false;

    double HeightSDS(int number, double age, double value);
    double HeightSDS(const QString& name, double age, double value);
    double WeightSDS(int number, double age, double value);
    double WeightSDS(const QString& name, double age, double value);
    double HeadCircSDS(int number, double age, double value);
    double HeadCircSDS(const QString& name, double age, double value);
    double BMI(int number, double height, double weight);
    double BMI(const QString& name, double height, double weight);

private:
    double calculate(int number, int capability, const char* operation,
                     const std::function<double(TCustAuxRef&)>& call);
};
