#pragma once
// An image page on a white picture with registrations, driven by coordinates. What the page asks
// the user is answered and recorded, and so are the message boxes of windows tested on it.
#include "drawtool/render/uRenderMode.h"
#include "drawtool/sheet/uPainSheetModel.h"
#include "drawtool/sheet/uPlainDrawToolState.h"
#include "platform/MessageBox.h"

#include <QStringList>

struct SheetFixture {
    explicit SheetFixture(int width = 300, int height = 200)
        : answers([this](const qv::MessageRequest& request) {
              messages << request.text;
              return answer;
          }),
          sheet(state) {
        state.user.answer = [this](const QString& question) {
            messages << question;
            return answer == qv::MessageButton::Yes;
        };
        state.user.tell = [this](const QString& message) {
            messages << message;
        };
        sheet.Background = QImage(width, height, QImage::Format_RGB32);
        sheet.Background.fill(Qt::white);
        sheet.Picture = sheet.Background.copy();
        setColor(0xFFFF0000u);
        state.props.PenWidth = 6;
    }

    void setColor(TArgb argb) {
        state.props.ColorArgb = argb;
        state.props.Color = ArgbToColor(argb);
        state.props.Alpha = std::uint8_t(argb >> 24);
    }

    TLayer* layer(int painID, bool sign = false) {
        return sheet.AddLayer(painID, QStringLiteral("2024-05-02"), QStringLiteral("AB"),
                              QStringLiteral("Anna Berg"), sign, true, QStringLiteral("Besök"));
    }

    // A press, moves through the points and a release at the last one, with the current tool.
    void drag(std::initializer_list<QPoint> points) {
        const QPoint* p = points.begin();
        sheet.MouseDown(Qt::LeftButton, false, p->x(), p->y());
        for (++p; p != points.end(); ++p)
            sheet.MouseMove(p->x(), p->y());
        const QPoint last = *(points.end() - 1);
        sheet.MouseUp(last.x(), last.y());
    }
    void click(int x, int y) { drag({QPoint(x, y)}); }

    // A straight line of the given registration and colour drawn with the line tool.
    TPainGraphic* line(int painID, TArgb argb, QPoint from, QPoint to) {
        state.tool = ToolPenLine;
        state.layerID = painID;
        setColor(argb);
        drag({from, to});
        return state.current;
    }

    QColor at(int x, int y) const { return sheet.Picture.pixelColor(x, y); }

    TRenderModeScope classicPainting{false};
    qv::MessageButton answer = qv::MessageButton::Yes;
    QStringList messages;
    qv::ScopedMessageResponder answers;
    TPlainDrawToolState state;
    TPainSheetModel sheet;
};
