"""The building blocks of the stored child health care chart pages, shared by their generators
(make-bvc-page1, make-bvc-page2, make-bvc-page1page2): the general blocks of pagegen, and the
field set, SD lines, charts and page document of the child health care pages.
"""
import pagegen
from pagegen import *  # noqa: F401,F403  the general building blocks


# --- data ---------------------------------------------------------------------------------
PATIENT_FIELDS = fields(PATIENT_FIELD_TYPES, {
    "BL": "#0.0", "BW": "#0.000", "BHCirc": "#0.0", "MotherHeight": "##0.0",
    "MotherWeight": "##0.0", "FatherHeight": "##0.0", "FatherWeight": "##0.0",
    "MotherHC": "#0.0", "FatherHC": "#0.0", "TargetHeight": "##0.0"})
VISIT_FIELDS = fields(VISIT_FIELD_TYPES, {
    "Height": "##0.0", "Weight": "##0.0##", "HeadCirc": "#0.0", "HeightGA": "##0.0",
    "WeightGA": "##0.0##", "HeadCircGA": "#0.0", "BMI": "#0.0", "TestisL": "##",
    "TestisR": "##"})


# --- references ---------------------------------------------------------------------------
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


def patient_strip(id_caption="Personnr (12 siffror)"):
    return pagegen.patient_strip(id_caption)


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
