#pragma once
// An acupuncture needle: a small label with a pointer whose tip marks a point of the
// acupuncture table on the page's image, or any place for a free needle, with the treatment
// data of the needle.
#include "drawtool/objects/uPainGraphic.h"

#include <QColor>
#include <array>
#include <memory>
#include <set>
#include <tuple>

// What the page hands over when it creates a needle (mouse or document).
struct TNeedleData {
    int PainID = 0;
    int Direction = 0;
    QString Comment;
    bool Libero = false;
    int X = 0;
    int Y = 0;
    int Minutes = 0;
    int Deqi = 0;
    int Ampere = 0;
    bool Combine = false;
    int FreqHi = 0;
    int FreqLo = 0;
    int Stimuli = 0;
    int Point = -1;
    QString Meridian;
    int Cun = 5;
    int Place = 0;
};

// The table points taken by needles, per registration: reading a document checks each needle
// with one lookup instead of a pass over every object of the page.
class TNeedlePoints {
public:
    TNeedlePoints() = default;
    // The points of the owner's needles that are not deleted.
    static TNeedlePoints Of(IPainOwner* owner);

    bool Contains(int painID, const QString& meridian, int point) const {
        return taken_.contains({painID, meridian, point});
    }
    void Add(int painID, const QString& meridian, int point) {
        taken_.emplace(painID, meridian, point);
    }

private:
    std::set<std::tuple<int, QString, int>> taken_;
};

enum TNeedleDirection : int { DirLeft = 0, DirRight = 1, DirUp = 2, DirDown = 3 };

class TPainNeedle : public TPainGraphic {
public:
    explicit TPainNeedle(IPainOwner* owner);
    // Caught by its body.
    bool IntersectsRect(const QRect& area) const override;
    // Needles have no hint.
    void UpdateHint() override {}
    // Right and bottom edge excluded.
    bool HitTest(int x, int y) override;
    void Paint(QPainter* target = nullptr) override;
    int HandleAt(int x, int y) override;
    void EditProperties() override;
    void SaveToXml(qvxml::TXMLImageType& image) const override;
    QString ClassName() const override { return QStringLiteral("TPainNeedle"); }

    // Sets the label colour and redraws the label.
    void SetStimuli(int stimuli);
    void DrawLabel();
    // Puts the tip on the table entry; false (and the needle stays) when there is none.
    bool PlaceAtPoint(const QString& meridian, int point);
    // A free needle gets its tip at (x, y); a table needle takes the nearest point of the
    // page's image and, unless keepPlace, moves onto it.
    void SnapTo(int x, int y, bool keepPlace);
    // After a drag: a table needle jumps to the nearest point, or back to its own point when
    // another needle of its registration stands there (false: the page tells the user,
    // DuplicateDropMessage).
    bool Drop();
    static QString DuplicateDropMessage();

    static QPoint TipOffsetOf(int direction);
    QPoint Tip() const { return QPoint(StartX, StartY) + TipOffsetOf(Direction); }
    // Where a free needle's start point moves when its direction changes, so the tip stays.
    static QPoint DirectionChangeOffset(int oldDirection, int newDirection);

    // Whether another needle of registration painID already stands on the table point nearest
    // to (x, y), other than (meridian, point). No table point there is never a duplicate.
    static bool IsDuplicate(IPainOwner* owner, int painID, int x, int y, const QString& meridian,
                            int point);
    // Whether any needle of the page, of any registration, stands on that point.
    static bool IsPointTaken(IPainOwner* owner, const QString& meridian, int point);
    // A needle of the data placed on the page's image; nothing when it would be a second
    // needle of its registration on one point.
    static std::unique_ptr<TPainNeedle> Create(IPainOwner* owner, const TNeedleData& data);
    // The same, checked against taken, the points of the owner's needles.
    static std::unique_ptr<TPainNeedle> Create(IPainOwner* owner, const TNeedleData& data,
                                               const TNeedlePoints& taken);

    qv::Bitmap LabelBitmap;
    int Point = 0;
    QString Meridian;
    int Stimuli = 0;
    int FreqLo = 0;
    int FreqHi = 0;
    bool Combine = false;
    int Ampere = 0;
    int Deqi = 0;
    int Place = 0;
    int Minutes = 0;
    int Direction = 0;
    int Cun = 0;
    bool Libero = false;
    std::array<QPoint, 3> PointerShape{};
    QColor LabelColor{128, 128, 128};

private:
    friend class TNeedlePoints;
    static std::vector<TPainNeedle*> NeedlesOf(IPainOwner* owner);

    // While set, DrawLabel only marks the label stale; a stale label is drawn before painting.
    bool deferLabel_ = false;
    bool labelStale_ = false;
};
