#pragma once
// The acupuncture point table: every classical point with its meridian, number, the chart image
// of the acupuncture resource file it is drawn on, and its pixel position on that image.
// AkuPositions() is the one source of these positions; the chart pictures are drawn from it too.
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

struct AkuPosition {
    const char* Meridian;
    int Point;
    int X;
    int Y;
    int Image;
};

// The 360 points in table order (meridian by meridian, points ascending).
std::span<const AkuPosition> AkuPositions();

// Pixel size of each acupuncture chart (index 1 to 5), large enough for all its points.
struct AkuImageSize {
    int Width;
    int Height;
};
AkuImageSize AkuImageSizeOf(int image);
inline constexpr int AkuImageCount = 5;

struct APunkt {
    QString Meridian;
    int Point = 0;
    int X = 0;
    int Y = 0;
    int Image = 0;
};

class TAkuTable {
public:
    // Fills the table; calling it again leaves it as it is.
    void Build();
    bool IsEmpty() const { return Items.empty(); }
    const std::vector<APunkt>& Points() const { return Items; }

    // Closest point drawn on the image to (x, y), closer than 1000 pixels; the earlier entry
    // wins a tie. Null when there is none.
    const APunkt* NearestPoint(int image, int x, int y) const;
    // First entry with this meridian and number, on whatever image. Null when there is none.
    const APunkt* FindPoint(const QString& meridian, int point) const;
    // Distinct meridian codes drawn on the image, in table order.
    QStringList MeridiansOnImage(int image) const;
    // Distinct point numbers of the meridian on the image, in table order, as decimal texts.
    QStringList PointsOnImage(int image, const QString& meridian) const;

private:
    std::vector<APunkt> Items;
};
