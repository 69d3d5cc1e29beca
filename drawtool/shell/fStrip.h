#pragma once
// The image series: thumbnails side by side, either of every image page or of one page drawn
// once per registration, so that the clinician can compare them and jump to one. A modal
// dialog; its result is ResultCancel or ResultFirstSlot + the chosen slot.
#include <QDialog>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class TPainSheetModel;

class TfrmStrip : public QDialog {
    Q_OBJECT
public:
    // Thumbnails a strip can hold; beyond that only the first ShownWhenFull are built, as the
    // message says.
    static constexpr int MaxSlots = 21;
    static constexpr int ShownWhenFull = 20;
    static constexpr int ResultCancel = 2;
    static constexpr int ResultFirstSlot = 100;
    // What the main window passes.
    static constexpr int DefaultScale = 50;
    static constexpr int DefaultGap = 5;
    static constexpr int LabelHeight = 18;
    static constexpr int ButtonPanelHeight = 41;

    // The dialog is never wider than the main window's width.
    TfrmStrip(QWidget* mainWindow, int mainWindowWidth);
    ~TfrmStrip() override;

    // One thumbnail per page, as displayed, labelled with the page's caption.
    void MakeSerie(const std::vector<TPainSheetModel*>& pages, int scale, int gap);
    // One thumbnail per registration of the page: its picture with that registration's objects,
    // shown or hidden, labelled with date, initials and comment.
    void MakeSerieLayer(TPainSheetModel& page, int scale, int gap);

    int SelectedSlot() const { return selectedSlot_; }
    void SelectSlot(int slot);
    int SlotCount() const { return int(images_.size()); }

    // Geometry in the strip's coordinates, for the caller and tests.
    QRect ThumbnailRect(int slot) const;
    QRect LabelRect(int slot) const;
    QString LabelText(int slot) const;
    QImage Thumbnail(int slot) const;
    QSize StripSize() const;
    QRect SelectionFrame() const;

    QScrollArea* ScrollBox = nullptr;
    QWidget* panStrip = nullptr;
    QFrame* bevSelected = nullptr;
    QWidget* panLabels = nullptr;
    QWidget* panBottom = nullptr;
    QPushButton* btnPickImage = nullptr;
    QPushButton* btnClose = nullptr;

public slots:
    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearSlots();
    // Shows the "only the first 20" message when count is over the limit; the slots to build.
    int slotsFor(int count);
    void addSlot(const QImage& picture, const QRect& rect, const QString& label);
    void finishStrip(int width, int height);

    int mainWindowWidth_;
    int selectedSlot_ = 0;
    QList<QLabel*> images_;
    QList<QLabel*> labels_;
    QList<QImage> thumbnails_;
};
