"""The building blocks of the stored child health care chart pages, shared by their generators
(make-bvc-page1, make-bvc-page2): page objects, the field set, scales, SD lines, the patient
strip, and writing or checking a page's JSON.
"""
import json
import os
import sys

BLACK, GREY, WHITE, SHADOW_GREY = 0, 0x808080, 0xFFFFFF, 15790320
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


PATIENT_FIELDS = [
    field("ID", "gftString"), field("SurName", "gftString"), field("FirstName", "gftString"),
    field("Sex", "gftString"), field("GAWeeks", "gftInteger"), field("GADays", "gftInteger"),
    field("CorrectedAgeCurve", "gftBoolean"), field("BL", "gftFloat", "#0.0"),
    field("BW", "gftFloat", "#0.000"), field("BHCirc", "gftFloat", "#0.0"),
    field("MotherHeight", "gftFloat", "##0.0"), field("MotherWeight", "gftFloat", "##0.0"),
    field("FatherHeight", "gftFloat", "##0.0"), field("FatherWeight", "gftFloat", "##0.0"),
    field("MotherHC", "gftFloat", "#0.0"), field("FatherHC", "gftFloat", "#0.0"),
    field("TargetHeight", "gftFloat", "##0.0"), field("ShowAllPubInfo", "gftBoolean"),
]
VISIT_FIELDS = [
    field("Height", "gftFloat", "##0.0"), field("Weight", "gftFloat", "##0.0##"),
    field("HeadCirc", "gftFloat", "#0.0"), field("HeightGA", "gftFloat", "##0.0"),
    field("WeightGA", "gftFloat", "##0.0##"), field("HeadCircGA", "gftFloat", "#0.0"),
    field("BMI", "gftFloat", "#0.0"), field("Menarche", "gftBoolean"),
    field("PH", "gftInteger"), field("BG", "gftInteger"), field("TestisL", "gftInteger", "##"),
    field("TestisR", "gftInteger", "##"), field("PubertySelfEstimate", "gftString"),
    field("Comments", "gftString"),
]


# --- scales -------------------------------------------------------------------------------
def scale(name, kind, lo, hi, step, second, third=None, offset=None, bold=False, horiz=False,
          events=("OnCustomizeLines",)):
    p = {"Font": font(9, bold), "Min": lo, "Max": hi, "FirstGraduation": "mgFixed",
         "FirstGraduationValue": step, "SecondGraduation": second}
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


MAIN_SD_LINES = [
    sd_line(-3, "DotLine", 1, "-3SD  ", 6), sd_line(-2, "SolidLine", 2, "-2SD  ", 6),
    sd_line(-1, "SolidLine", 4, "-1SD  ", 6), sd_line(0, "SolidLine", 6, "M   ", 6),
    sd_line(1, "SolidLine", 4, "+1SD  ", 6), sd_line(2, "SolidLine", 2, "+2SD  ", 6),
    sd_line(3, "DotLine", 1, "+3SD  ", 6),
]


def file_reference(name, record):
    # The references file is set when the page is created.
    return component("TGExFileReference", name, {"RefName": record, "SDList": MAIN_SD_LINES})


# --- charts -------------------------------------------------------------------------------
def child_chart(name, top, height, width, margin_left, margin_right, y_scale, children,
                events=None):
    """A chart over its container's age axis: its margins reach into the container's, so its
    data area spans the container's whole axis. Above and below, its margins hold the grid's
    labels at its top and bottom lines and the weight chart's base line under the month labels,
    which its drawing is clipped to."""
    p = rect(-margin_left, top - 5, width, height + 10, MMDrawMarginLeft=margin_left,
             MMDrawMarginRight=margin_right, MMDrawMarginTop=5, MMDrawMarginBottom=5,
             ScalingY=y_scale, ScalingXUseParent=True)
    return component("TGExGraphObject", name, p, children, events)


def patient_strip():
    boxes = []
    for name, left, width, caption, value_name, value in [
            ("BoxID", 7.1, 52.7, "Personnr (12 siffror)", "PatientID", "<ID>"),
            ("BoxSurName", 59.6, 64.5, "Efternamn", "PatientSurName", "<Surname>"),
            ("BoxFirstName", 123.9, 50, "Förnamn", "PatientFirstName", "<FirstName>"),
            ("SexBox", 173.8, 29.2, "Kön", "PatientSex", "<Sex>")]:
        events = {"OnDraw": "SexBoxDraw"} if name == "SexBox" else None
        boxes.append(labelled_box(name, left, 7, width, 9, caption, value_name, value, 14,
                                  events=events))
    return boxes


def page_document(manager_props, children, data_changed):
    """The stored page: the graph control's options and the page's manager with its data object
    (the field set of every child health care page) before the scales and objects."""
    data = component("TGExData", "Data", {"PatientUserFields": PATIENT_FIELDS,
                                          "VisitUserFields": VISIT_FIELDS})
    props = {"PageSizeX": 210, "PageSizeY": 297, "Data": "Data"}
    props.update(manager_props)
    return {
        "graph": {"name": "Graph", "properties": {"Options": "gcoDrawSelection"}},
        "page": component("TGExManager", "Page", props, [data] + children,
                          {"OnDataChanged": data_changed}),
    }


def write_or_check(out, document, script):
    """Writes the page's JSON to out, or with --check exits 1 when out differs from it."""
    wanted = json.dumps(document, ensure_ascii=False, indent=1) + "\n"
    name = os.path.basename(script)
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
