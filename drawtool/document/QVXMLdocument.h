#pragma once
// The drawing document as a file. Everything the binding does not know (host data, comments,
// processing instructions, unknown elements and attributes, the whitespace between elements)
// is written back as it was read. Saving writes a complete temporary file in the document's
// folder and renames it over the document, so a failed save leaves the file as it was. Where the
// folder takes no new file but the document is writable, the document is written in place,
// read back, and restored from its old bytes when that fails.
#include "drawtool/document/QVXMLclasses.h"
#include "platform/Status.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace qvxml {

class TXMLQVDrawDocument {
public:
    // Largest document accepted; a real one is a few megabytes at most.
    static constexpr qint64 MaxFileSize = qint64(256) << 20;
    // Deepest nesting of elements accepted. A real document nests a few levels; host content
    // may add some. Saving lays out kept elements level by level, so depth is bounded here.
    static constexpr int MaxDepth = 256;

    TXMLQVDrawDocument();
    ~TXMLQVDrawDocument();
    TXMLQVDrawDocument(const TXMLQVDrawDocument&) = delete;
    TXMLQVDrawDocument& operator=(const TXMLQVDrawDocument&) = delete;

    // Reads the file and binds its root. On failure the document is left empty and the status
    // carries a Swedish message for the user (missing file, unreadable, too large, not
    // well-formed, nested deeper than MaxDepth, no QVDraw root).
    qv::Status LoadFromFile(const QString& fileName);
    // The same from bytes already read; `fileName` only names the document in messages.
    qv::Status LoadFromBytes(const QByteArray& bytes, const QString& fileName = QString());
    // Before saving over the file: reads it again and parses it afresh, unless it is
    // byte-for-byte what was loaded from it or last saved to it. Then the document is kept as
    // it is, for its content outside `Images` is exactly what a fresh parse would give (saving
    // changes only the declaration and `Images`, and writes both the same every time). The
    // failures are those of LoadFromFile.
    qv::Status ReloadIfChanged();

    bool IsLoaded() const;
    const QString& FileName() const { return fileName_; }
    // Accessors are handles into this document; they stay valid while it lives and is not
    // loaded again.
    TXMLQVDrawType QVDraw() const;
    // Starts writing the images anew: an empty `Images` to add to. What is added is kept apart
    // from the tree (QVDraw().Images() still reads the images as loaded) and takes the place of
    // the content of `Images` when the document is saved, laid out like the rest of the file.
    // Valid until the next call or load.
    TXMLImagesType NewImages();

    // The document as saved: XML declaration version "1.0" and encoding "ISO-8859-1", characters
    // outside Latin-1 as character references, the host's line breaks, `Images` laid out in the
    // style of the surrounding file. A character beyond Latin-1 where XML allows no reference (a
    // name, a comment, a processing instruction, a CDATA section) makes the whole document UTF-8,
    // declared so: every character comes back as it was read.
    QByteArray SaveToBytes();
    // Saves to the file it was loaded from, or to another path. On failure the file on disk holds
    // what it held before (the message says so, or that it could not be restored) and the
    // status carries a Swedish message naming the cause.
    qv::Status Save();
    qv::Status SaveToFile(const QString& fileName);

private:
    struct Data;
    std::unique_ptr<Data> d_;
    QString fileName_;
};

} // namespace qvxml
