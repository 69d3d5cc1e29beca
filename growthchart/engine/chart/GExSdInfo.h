#pragma once
// The SD lines of a reference curve: SD order (or percentile), pen, label text and its place.
#include "growthchart/engine/draw/GDrawObj.h"
#include "growthchart/engine/core/GExColl.h"

#include <functional>
#include <vector>

class TGExComponent;
class TSdInfos;

class TSdInfo : public TGExCollectionItem {
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)
    enum TObjPosition {
        posNone,
        posLeft,
        posRight,
        posCenter,
        posLeftMargin,
        posRightMargin,
        posLeftAuto,
        posRightAuto
    };
    Q_ENUM(TObjPosition)

private:
    Q_PROPERTY(TGPointValue SDOrder READ SDOrder WRITE setSDOrder)
    Q_PROPERTY(
        TGPointValue PercentileValue READ PercentileValue WRITE setPercentileValue STORED false)
    Q_PROPERTY(bool ShowPercentile READ ShowPercentile WRITE setShowPercentile)
    Q_PROPERTY(Qt::PenStyle PenStyle READ PenStyle WRITE setPenStyle)
    Q_PROPERTY(TGPointValue PenWidth READ PenWidth WRITE setPenWidth)
    Q_PROPERTY(TColor PenColor READ PenColor WRITE setPenColor)
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(TObjPosition Position READ Position WRITE setPosition)
    Q_PROPERTY(TGPointValue Margin READ Margin WRITE setMargin)
    Q_PROPERTY(TGraphFont* Font READ Font WRITE setFont)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool TransparentText READ TransparentText WRITE setTransparentText STORED false)

public:
    Q_INVOKABLE explicit TSdInfo(QObject* owner = nullptr);

    TGPointValue SDOrder() const { return sdOrder_; }
    void setSDOrder(TGPointValue order);
    TGPointValue PercentileValue() const;
    void setPercentileValue(TGPointValue percentile);
    bool ShowPercentile() const { return showPercentile_; }
    void setShowPercentile(bool on);
    Qt::PenStyle PenStyle() const { return penStyle_; }
    void setPenStyle(Qt::PenStyle style);
    TGPointValue PenWidth() const { return penWidth_; }
    void setPenWidth(TGPointValue width);
    TColor PenColor() const { return penColor_; }
    void setPenColor(TColor color);
    TAlignment Alignment() const { return alignment_; }
    void setAlignment(TAlignment alignment);
    TObjPosition Position() const { return position_; }
    void setPosition(TObjPosition position);
    TGPointValue Margin() const { return margin_; }
    void setMargin(TGPointValue margin);
    TGraphFont* Font() const { return font_; }
    void setFont(TGraphFont* font);
    QString Text() const { return text_; }
    void setText(const QString& text);
    bool TransparentText() const;
    void setTransparentText(bool on);

    // "-2,0 SD", or the percentile "2,3%" when ShowPercentile.
    QString DefaultText() const;
    QString DisplayName() const { return "SD definition (" + DefaultText() + ")"; }
    bool StoresProperty(const QMetaProperty& prop, bool differsFromDefault) const override;

    TSdInfos* Collection() const;

private:
    void changed(bool orderChanged = false);
    // The text follows the default only while it is the default.
    void replaceDefaultText(const QString& oldDefault);

    TGPointValue sdOrder_ = 0;
    bool showPercentile_ = false;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    TGPointValue penWidth_ = 1;
    TColor penColor_ = clBlack;
    TAlignment alignment_ = taLeftJustify;
    TObjPosition position_ = posRightAuto;
    TGPointValue margin_ = 0;
    TGraphFont* font_;
    QString text_;
};

// The SD lines of one reference, kept sorted by ascending SD order.
class TSdInfos : public TGExCollection {
    Q_OBJECT
public:
    // owner: the reference whose loading state decides the SD order of new items.
    explicit TSdInfos(TGExComponent* owner = nullptr);

    int Count() const { return int(items_.size()); }
    TSdInfo* Item(int index) const { return items_.at(std::size_t(index)); }
    // A new line; outside loading it takes the last SD order + 1.
    TSdInfo* Add();
    void Delete(int index);
    void Clear();
    // The first line whose SD order equals order exactly; raises "Invalid SD Order".
    TSdInfo* FindBySDOrder(TGPointValue order) const;
    // The SD orders in line order.
    const std::vector<TGPointValue>& SDArray() const { return orders_; }
    void Assign(const TSdInfos& other);

    int ItemCount() const override { return Count(); }
    TGExCollectionItem* ItemAt(int index) const override { return Item(index); }
    TGExCollectionItem* AddItem() override;
    void ClearItems() override { Clear(); }
    void BeginUpdate() override { ++updating_; }
    void EndUpdate() override;

    // Called after every change, once the lines are sorted again.
    std::function<void()> OnChanged;
    // Called by an item.
    void ItemChanged(bool orderChanged);

    // The reference owning the list, for the text background of its lines.
    TGExComponent* OwnerComponent() const { return owner_; }

private:
    TSdInfo* append(TGPointValue order);
    void sortAndPack();
    void notify();

    TGExComponent* owner_;
    std::vector<TSdInfo*> items_;
    std::vector<TGPointValue> orders_;
    int updating_ = 0;
    bool pending_ = false;
};
