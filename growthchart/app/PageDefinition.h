#pragma once
// Stored chart pages. A page definition is a JSON document, embedded as the Qt resource
// ":/pages/NAME.page.json", with the form's graph control and the page it shows:
//
//   {"graph": {"name": "Graph",
//              "properties": {"Options": "gcoSelectObject|gcoMoveObject", "PopupMenu": "Menu"},
//              "events": {"OnDblClick": "GraphDblClick", "OnShowHint": "PageHint"}},
//    "page": {"class": "TGExManager", "name": "Page", ...}}
//
// "page" is a component tree as the engine streams it. Handler names resolve against the form
// (an IGExHandlerSource); a name the form does not publish is reported once per load
// ("Can not find … method") and the event stays unset. A definition without "graph" has no page.
#include <QByteArray>
#include <QString>

class QWidget;
class TChartGraphControl;
class TGExGraphScrollBox;

class TPageDefinition {
public:
    // The definition stored under that name; throws Exception when there is none.
    static QByteArray read(const QString& name);

    // Creates the graph control in box (a child of form), applies its settings and loads the
    // page. Returns the control, or nullptr when the definition has no graph. Throws Exception
    // on a malformed definition; nothing of it is then left in box.
    static TChartGraphControl* load(const QByteArray& json, QWidget* form, TGExGraphScrollBox* box);
};
