"""Building blocks of the stored chart page definitions, shared by the page generators.

Each generator (make-<page>) builds its page from these and writes NAME.page.json beside
itself; `run(out, page)` gives every generator the same command line:

    make-<page>            rewrite the JSON
    make-<page> --check    exit 1 when the checked-in JSON is not the generator's output
"""
import json
import os
import sys

BLACK, GREY, WHITE, SHADOW_GREY, RED = 0, 0x808080, 0xFFFFFF, 15790320, 0x0000FF
FONT = "Arial"


def font(size, bold=False, **extra):
    f = {"Name": FONT, "Size": size}
    if bold:
        f["Style"] = "fsBold"
    f.update(extra)
    return f


def component(cls, name, props=None, children=None, events=None):
    c = {"class": cls, "name": name}
    if props:
        c["properties"] = props
    if events:
        c["events"] = events
    if children:
        c["children"] = children
    return c


def rect(left, top, width, height, **extra):
    p = {"Align": "gaNone", "MMLeft": left, "MMTop": top, "MMWidth": width, "MMHeight": height}
    p.update(extra)
    return p


def text(name, left, top, width, height, lines, size, bold=False, cls="TGExTextObject",
         events=None, **extra):
    p = rect(left, top, width, height, Text=lines, Font=font(size, bold))
    p.update(extra)
    return component(cls, name, p, events=events)


def labelled_box(name, left, top, width, height, caption, value_name, value, value_size,
                 events=None, value_events=None):
    """A bordered box with a small caption and its value below it."""
    return component("TGExVisualObject", name, rect(left, top, width, height, BorderSize=3),
                     [text(name + "Caption", 0.8, 0.3, width - 1.6, 3, [caption], 7),
                      text(value_name, 0.8, 3, width - 1.6, height - 3.2, [value], value_size,
                           True, cls="TGExLinkedTextObject", events=value_events,
                           AlignVert="taMiddle")],
                     events)


# --- data ---------------------------------------------------------------------------------
def field(name, kind, display=None):
    f = {"Name": name}
    if kind != "gftBoolean":
        f["FieldType"] = kind
    if display:
        f["DisplayFormat"] = display
    return f


# The user fields of every growth-chart page, in their order: name and type.
PATIENT_FIELD_TYPES = [
    ("ID", "gftString"), ("SurName", "gftString"), ("FirstName", "gftString"),
    ("Sex", "gftString"), ("GAWeeks", "gftInteger"), ("GADays", "gftInteger"),
    ("CorrectedAgeCurve", "gftBoolean"), ("BL", "gftFloat"), ("BW", "gftFloat"),
    ("BHCirc", "gftFloat"), ("MotherHeight", "gftFloat"), ("MotherWeight", "gftFloat"),
    ("FatherHeight", "gftFloat"), ("FatherWeight", "gftFloat"), ("MotherHC", "gftFloat"),
    ("FatherHC", "gftFloat"), ("TargetHeight", "gftFloat"), ("ShowAllPubInfo", "gftBoolean"),
]
VISIT_FIELD_TYPES = [
    ("Height", "gftFloat"), ("Weight", "gftFloat"), ("HeadCirc", "gftFloat"),
    ("HeightGA", "gftFloat"), ("WeightGA", "gftFloat"), ("HeadCircGA", "gftFloat"),
    ("BMI", "gftFloat"), ("Menarche", "gftBoolean"), ("PH", "gftInteger"), ("BG", "gftInteger"),
    ("TestisL", "gftInteger"), ("TestisR", "gftInteger"), ("PubertySelfEstimate", "gftString"),
    ("Comments", "gftString"),
]


def fields(types, formats):
    """The fields of types, each with its display format from formats where it has one."""
    return [field(name, kind, formats.get(name)) for name, kind in types]


# --- scales -------------------------------------------------------------------------------
def scale(name, kind, lo, hi, step, second, third=None, offset=None, bold=False, horiz=False,
          events=("OnCustomizeLines",), size=9, fixed=True):
    p = {"Font": font(size, bold), "Min": lo, "Max": hi}
    if fixed:
        p.update({"FirstGraduation": "mgFixed", "FirstGraduationValue": step})
    if second is not None:
        p["SecondGraduation"] = second
    if kind == "log":
        p["ScaleType"] = "rtLogarithmic"
    if offset is not None:
        p["LogValueOffset"] = offset
    if third is not None:
        p["ThirdGraduation"] = third
    if horiz:
        p["Orientation"] = "rdHoriz"
    # The grid rules are handlers named after the scale: XGraphScaleCustomizeLines ...
    return component("TGExScaleObject", name, p, events={e: name + e[2:] for e in events})


# --- references ---------------------------------------------------------------------------
def sd_line(order, style, width, label, size, color=GREY, **extra):
    line = {"SDOrder": order, "PenStyle": style, "PenWidth": width, "PenColor": color,
            "Text": label, "Font": font(size)}
    line.update(extra)
    return line


# --- page parts ---------------------------------------------------------------------------
def patient_strip(id_caption):
    """The four boxes at the top: identity, surname, first name and the sex box with its sign."""
    boxes = []
    for name, left, width, caption, value_name, value in [
            ("BoxID", 7.1, 52.7, id_caption, "PatientID", "<ID>"),
            ("BoxSurName", 59.6, 64.5, "Efternamn", "PatientSurName", "<Surname>"),
            ("BoxFirstName", 123.9, 50, "Förnamn", "PatientFirstName", "<FirstName>"),
            ("SexBox", 173.8, 29.2, "Kön", "PatientSex", "<Sex>")]:
        events = {"OnDraw": "SexBoxDraw"} if name == "SexBox" else None
        boxes.append(labelled_box(name, left, 7, width, 9, caption, value_name, value, 14,
                                  events=events))
    return boxes


# --- command line -------------------------------------------------------------------------
def run(out, page, generator):
    wanted = json.dumps(page, ensure_ascii=False, indent=1) + "\n"
    name = os.path.basename(generator)
    if sys.argv[1:] == ["--check"]:
        with open(out, encoding="utf-8") as f:
            if f.read() != wanted:
                print(f"{out} is not what {name} writes: run it again")
                return 1
        print(f"{os.path.basename(out)} is up to date")
        return 0
    with open(out, "w", encoding="utf-8") as f:
        f.write(wanted)
    return 0
