#pragma once
// The project's CSV tables of growth references, one table a file:
//   # comment lines
//   name,ZEB-WLG             record name (optional when the table only yields sdline records)
//   type,lms                 sd, lms or calc
//   kind,0 / class,0 / logarithmic,0 / description,... / source,... / file,... / version,...
//   sdline,Bmi-3SD,-3        lms only: also an SD record whose mean is M and whose SD is the
//                            value at that SD score minus M, so that SD order 1 draws that line
//   age,...                  column header, then one row per age (empty cell = empty value)
// sd rows: age, boys mean, boys SD, girls mean, girls SD.
// lms rows: age, boys L, boys M, boys S, girls L, girls M, girls S.
// calc: keys p50m, sdm, p50f, sdf, minca, maxca, stepca and no rows.
#include "growthchart/engine/refs/GExRefs.h"

#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one table and returns the records it yields, in order; raises TableError.
std::vector<std::unique_ptr<TCustomReferenceContainer>> readReferenceTable(const QString& path);

// Numbers in tables and on the command line: '.' as decimal separator (',' accepted on the
// command line); exact to the long double.
bool parseNumber(const QString& text, TGPointValue& out);
QString formatNumber(TGPointValue v);
