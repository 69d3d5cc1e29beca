#!/usr/bin/env python3
"""Derives the project's reference tables from the published LMS tables.

Run from this folder: ./derive_tables.py SOURCE_FOLDER
SOURCE_FOLDER holds WHO2006.csv, WHO2007.csv and USCDC2000.csv as published in the
rcpch/growth-references repository (commit c13ee6983f94cb4c74f257bf70a62958cd5e3bc4).
Numbers are copied as text, unchanged; only ages are put in years.
"""
import csv
import os
import sys

COMMIT = "rcpch/growth-references c13ee6983f94cb4c74f257bf70a62958cd5e3bc4"
WHO2006 = "WHO Child Growth Standards (WHO Multicentre Growth Reference Study Group, 2006)"
WHO2007 = "WHO Growth Reference 5-19 years (de Onis et al., Bull World Health Organ 2007;85:660-7)"
CDC2000 = "CDC 2000 Growth Charts for the United States (Kuczmarski et al., 2002)"


def rows(path, skip):
    with open(path, newline="") as f:
        return [r for r in csv.reader(f)][skip:]


def who2006(src, first):
    # Weeks 0-13, then months 3-60 (months 1 and 2 between the weeks); Years as published.
    out = []
    for r in rows(os.path.join(src, "WHO2006.csv"), 4):
        if r[first + 1]:
            out.append([r[1]] + r[first:first + 6])
    return out


def who2007(src, first):
    out = []
    for r in rows(os.path.join(src, "WHO2007.csv"), 4):
        if r[first + 1]:
            out.append(["%.10g" % (int(r[0]) / 12)] + r[first:first + 6])
    return out


def cdc2000(src, first, after):
    out = []
    for r in rows(os.path.join(src, "USCDC2000.csv"), 3):
        if r[first + 1] and float(r[0]) > after:
            out.append([r[0]] + r[first:first + 6])
    return out


def write(name, header, data):
    with open(os.path.join("tables", name), "w", newline="") as f:
        for line in header:
            if line.split(",", 1)[0] in ("description", "source") and "," in line.split(",", 1)[1]:
                key, value = line.split(",", 1)
                line = '%s,"%s"' % (key, value)
            f.write(line + "\n")
        if data is not None:
            f.write("age,boys L,boys M,boys S,girls L,girls M,girls S\n")
            for r in data:
                f.write(",".join(r) + "\n")


def provenance(parts):
    lines = ["# Derived by derive_tables.py from " + COMMIT + "; values copied unchanged."]
    for source, file, ages in parts:
        lines.append("# %s: %s, %s" % (ages, file, source))
    return lines


def main():
    src = sys.argv[1]
    w06 = ("WHO2006.csv", WHO2006)
    w07 = ("WHO2007.csv", WHO2007)
    cdc = ("USCDC2000.csv", CDC2000)

    weight = who2006(src, 8) + who2007(src, 8) + cdc2000(src, 13, 10.0)
    weight_source = "WHO 2006 (0-5 y), WHO 2007 (5-10 y), CDC 2000 (10-20 y)"
    for file, name in (("weight.csv", "ZEB-WLG"), ("weight-school.csv", "Zeb-wlg4")):
        write(file, provenance([(w06[1], w06[0], "0-5 years"), (w07[1], w07[0], "5-10 years"),
                                (cdc[1], cdc[0], "10-20 years")]) +
              ["name," + name, "type,lms", "description,Weight for age (kg)",
               "source," + weight_source, "file,WHO2006.csv WHO2007.csv USCDC2000.csv",
               "version," + COMMIT], weight)

    height = who2006(src, 2) + who2007(src, 2)
    height_source = "WHO 2006 (0-5 y, length to 2 y), WHO 2007 (5-19 y)"
    for file, name in (("height.csv", "ZEB-H"), ("height-school.csv", "ZEB-H4")):
        write(file, provenance([(w06[1], w06[0], "0-5 years"), (w07[1], w07[0], "5-19 years")]) +
              ["name," + name, "type,lms", "description,Length/height for age (cm)",
               "source," + height_source, "file,WHO2006.csv WHO2007.csv",
               "version," + COMMIT], height)

    write("headcirc.csv", provenance([(w06[1], w06[0], "0-5 years")]) +
          ["name,Zeb-hc", "type,lms", "description,Head circumference for age (cm)",
           "source,WHO 2006 (0-5 y)", "file,WHO2006.csv", "version," + COMMIT],
          who2006(src, 20))

    bmi = who2006(src, 14) + who2007(src, 14)
    lines = [("Bmi-3SD", -3), ("Bmi-2SD", -2), ("Bmi-1SD", -1), ("Bmi1SD", 1), ("Bmi2SD", 2),
             ("Bmi3SD", 3)]
    write("bmi-lines.csv", provenance([(w06[1], w06[0], "0-5 years"), (w07[1], w07[0], "5-19 years")]) +
          ["type,lms", "description,BMI for age (kg/m2): mean M, SD order 1 the named SD line",
           "source,WHO 2006 (0-5 y), WHO 2007 (5-19 y)", "file,WHO2006.csv WHO2007.csv",
           "version," + COMMIT] + ["sdline,%s,%d" % l for l in lines], bmi)


if __name__ == "__main__":
    main()
