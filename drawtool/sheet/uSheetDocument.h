#pragma once
// Reading the drawing document into image pages and writing the pages back. Whatever a page
// cannot use (an image whose picture cannot be opened, an object of an unknown kind, a damaged
// value) is kept as its element and written back unchanged, so the patient's record loses
// nothing by being opened and saved.
#include "drawtool/document/QVXMLdocument.h"
#include "drawtool/sheet/IDrawUser.h"
#include "drawtool/sheet/uPainSheetModel.h"

#include <vector>

// Where the pages live: the main window's page control, or a plain list without a window.
class ISheetHost {
public:
    virtual ~ISheetHost() = default;
    // Opens a page for an image and makes it the active one; null (the user was told why) when
    // it cannot be opened.
    virtual TPainSheetModel* AddPainSheet(const QString& dllName, const QString& alias,
                                          int dllIndex, int typ) = 0;
    // The pages in tab order.
    virtual std::vector<TPainSheetModel*> Sheets() const = 0;
    // Who is told when reading or saving goes wrong.
    virtual IDrawUser& User() const = 0;
};

class TSheetDocument {
public:
    // Reads every image into a page of the host; false when the document has no image (a new
    // document). The state's LoadFinished is the caller's to set afterwards.
    bool Read(const qvxml::TXMLQVDrawDocument& document, ISheetHost& host);
    // The images of the host's pages (and the kept ones), written anew for the document's next
    // save in place of its `Images`. Failures of single images, registrations or objects are
    // shown and writing goes on.
    void WriteImages(qvxml::TXMLQVDrawDocument& document, const ISheetHost& host) const;
    // Brings the document read at start up to date with its file (parsed afresh only when the
    // file changed on disk), rewrites its images and saves it safely, in place or to target.
    // On failure the message has been shown, the file is as it was and the status says why.
    qv::Status Save(qvxml::TXMLQVDrawDocument& document, const ISheetHost& host,
                    const QString& target = QString()) const;

    // Images that could not be opened, kept for writing back.
    int KeptImageCount() const { return int(keptImages_.size()); }

private:
    void readContent(qvxml::TXMLImageType image, TPainSheetModel& sheet);
    void writeSheet(qvxml::TXMLImagesType images, const TPainSheetModel& sheet) const;

    struct TKeptImage {
        // Pages opened before it: it is written back between the same pages.
        std::size_t PagesBefore;
        qvxml::TXMLElementCopy Copy;
    };
    std::vector<TKeptImage> keptImages_;
    // Nodes of `Images` other than images (a host's note, a comment), written back among them.
    qvxml::TXMLForeign imagesForeign_;
    // Freehand strokes of the last read that were too long to draw.
    int refusedStrokes_ = 0;
};
