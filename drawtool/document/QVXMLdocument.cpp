#include "drawtool/document/QVXMLdocument.h"

#include "drawtool/document/QVXMLcodec.h"
#include "drawtool/document/QVXMLnewElement.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QUtf8StringView>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace qvxml {

namespace {

constexpr unsigned parseOptions = DocumentParseOptions;

QString quoted(const QString& fileName) {
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(fileName));
}

QString parseErrorText(pugi::xml_parse_status status) {
    switch (status) {
    case pugi::status_out_of_memory:
        return QStringLiteral("Minnet räcker inte till för dokumentet");
    case pugi::status_unrecognized_tag:
        return QStringLiteral("Okänd tagg");
    case pugi::status_bad_pi:
        return QStringLiteral("Felaktig XML-deklaration eller bearbetningsinstruktion");
    case pugi::status_bad_comment:
        return QStringLiteral("Felaktig kommentar");
    case pugi::status_bad_cdata:
        return QStringLiteral("Felaktigt CDATA-avsnitt");
    case pugi::status_bad_doctype:
        return QStringLiteral("Felaktig dokumenttypdeklaration");
    case pugi::status_bad_pcdata:
        return QStringLiteral("Felaktig text");
    case pugi::status_bad_start_element:
        return QStringLiteral("Felaktig starttagg");
    case pugi::status_bad_attribute:
        return QStringLiteral("Felaktigt attribut");
    case pugi::status_bad_end_element:
        return QStringLiteral("Felaktig sluttagg");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("Sluttaggen hör inte ihop med starttaggen");
    case pugi::status_no_document_element:
        return QStringLiteral("Dokumentet är tomt eller saknar rotelement");
    default:
        return QStringLiteral("Dokumentet kan inte tolkas");
    }
}

// Line and column (from 1, in characters) of a byte offset in UTF-8 text.
std::pair<int, int> lineAndColumn(const QByteArray& utf8, qsizetype offset) {
    offset = qBound(qsizetype(0), offset, utf8.size());
    int line = 1;
    int column = 1;
    for (qsizetype i = 0; i < offset; ++i) {
        const char c = utf8[i];
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((uchar(c) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

constexpr quint64 highBits = 0x8080808080808080u;

// Latin-1 text as UTF-8, eight bytes at a time where they are ASCII, as most of a document is.
QByteArray latin1ToUtf8(const QByteArray& latin1) {
    const char* const in = latin1.constData();
    const qsizetype size = latin1.size();
    qsizetype high = 0;
    qsizetype at = 0;
    for (; at + 8 <= size; at += 8) {
        quint64 word;
        std::memcpy(&word, in + at, 8);
        // The high bits moved to the bottom of each byte and summed in the top byte.
        high += qsizetype(((word & highBits) >> 7) * 0x0101010101010101u >> 56);
    }
    for (; at < size; ++at)
        high += uchar(in[at]) >> 7;
    if (high == 0)
        return latin1;
    QByteArray utf8(size + high, Qt::Uninitialized);
    char* out = utf8.data();
    at = 0;
    while (at < size) {
        if (at + 8 <= size) {
            quint64 word;
            std::memcpy(&word, in + at, 8);
            if ((word & highBits) == 0) {
                std::memcpy(out, &word, 8);
                out += 8;
                at += 8;
                continue;
            }
        }
        const uchar b = uchar(in[at++]);
        if (b < 0x80) {
            *out++ = char(b);
        } else {
            *out++ = char(0xC0 | b >> 6);
            *out++ = char(0x80 | (b & 0x3F));
        }
    }
    return utf8;
}

// The encoding named in the XML declaration, lower case; empty when none is named.
QByteArray declaredEncoding(const QByteArray& bytes) {
    QByteArrayView head(bytes.constData(), qMin<qsizetype>(bytes.size(), 1024));
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    if (!head.startsWith("<?xml"))
        return {};
    const qsizetype end = head.indexOf("?>");
    const QByteArrayView declaration = end < 0 ? head : head.first(end);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    qsizetype i = at + 8;
    auto skipBlanks = [&] {
        while (i < declaration.size() && QChar::isSpace(uchar(declaration[i])))
            ++i;
    };
    skipBlanks();
    if (i >= declaration.size() || declaration[i] != '=')
        return {};
    ++i;
    skipBlanks();
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    const char quote = declaration[i++];
    const qsizetype close = declaration.indexOf(quote, i);
    if (close < 0)
        return {};
    return declaration.sliced(i, close - i).toByteArray().toLower();
}

bool isLatin1(const QByteArray& encoding) {
    static const char* const names[] = {"iso-8859-1", "iso_8859-1", "iso8859-1",
                                        "latin1",     "latin-1",    "l1"};
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* name) { return encoding == name; });
}

bool isWindows1252(const QByteArray& encoding) {
    return encoding == "windows-1252" || encoding == "cp1252";
}

// Windows-1252 as UTF-8: Latin-1 but for the printable characters at 0x80 to 0x9F (the five
// codes it leaves unused stay the control characters of Latin-1).
QByteArray windows1252ToUtf8(const QByteArray& bytes) {
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const uchar b = uchar(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return text.toUtf8();
}

// The document's text as UTF-8 for the parser. A declared Latin-1 document, and one that
// declares nothing and is not valid UTF-8, are read as Latin-1 so that no byte is lost;
// Windows-1252, UTF-16 and UTF-32 are decoded. Converting here rather than in the parser lets it
// read in place.
QByteArray parserInput(const QByteArray& bytes) {
    if (std::optional<QStringConverter::Encoding> bom =
            QStringConverter::encodingForData(bytes, u'<');
        bom && *bom != QStringConverter::Utf8) {
        QStringDecoder decoder(*bom);
        return QString(decoder(bytes)).toUtf8();
    }
    const QByteArray declared = declaredEncoding(bytes);
    if (isWindows1252(declared))
        return windows1252ToUtf8(bytes);
    if (isLatin1(declared) || !QUtf8StringView(bytes).isValidUtf8())
        return latin1ToUtf8(bytes);
    return bytes;
}

// A growing byte buffer for many small appends (QByteArray's append is built for few large ones).
class OutputBuffer {
public:
    void reserve(qsizetype size) {
        if (size > bytes_.size())
            bytes_.resize(size);
    }
    // Room for `size` bytes at the end, to be filled and then kept with grow().
    char* room(qsizetype size) {
        if (used_ + size > bytes_.size())
            reserve(std::max(2 * bytes_.size(), used_ + size));
        return bytes_.data() + used_;
    }
    void grow(qsizetype size) { used_ += size; }
    void append(const char* data, qsizetype size) {
        std::memcpy(room(size), data, std::size_t(size));
        grow(size);
    }
    void append(const char* text) { append(text, qsizetype(std::strlen(text))); }
    void append(char c) { append(&c, 1); }
    void append(const QByteArray& text) { append(text.constData(), text.size()); }
    QByteArray take() {
        bytes_.truncate(used_);
        used_ = 0;
        return std::move(bytes_);
    }

private:
    QByteArray bytes_;
    qsizetype used_ = 0;
};

// Collects the printed document in the encoding it is saved in, with line breaks as in the file
// as it was read. In ISO-8859-1, characters beyond Latin-1 become character references: the
// document is saved so only when they occur where XML allows references (text and attribute
// values), see needsUtf8. In UTF-8 every character is written as it is.
class DocumentWriter : public pugi::xml_writer {
public:
    DocumentWriter(bool crlf, bool utf8) : crlf_(crlf), utf8_(utf8) {}

    void reserve(qsizetype size) { out_.reserve(size); }

    void write(const void* data, size_t size) override {
        const char* at = static_cast<const char*>(data);
        const char* const end = at + size;
        while (at < end) {
            if (pending_ == 0) {
                const char* plain = skipPlain(at, end);
                out_.append(at, plain - at);
                at = plain;
                if (at == end)
                    break;
            }
            put(uchar(*at++));
        }
    }

    // ASCII text that needs no conversion, such as names, numbers and layout.
    void writePlain(std::string_view text) {
        if (pending_ > 0)
            write(text.data(), text.size());
        else
            out_.append(text.data(), qsizetype(text.size()));
    }

    void lineBreak() { writePlain(crlf_ ? "\r\n" : "\n"); }

    void writePoints(const QList<QPoint>& points) {
        if (pending_ > 0) {
            const std::string text = PointsToText(points);
            write(text.data(), text.size());
            return;
        }
        const qsizetype size = points.size() * 6;
        WritePointsText(points, out_.room(size + 1));
        out_.grow(size);
    }

    QByteArray take() {
        if (pending_ > 0)
            reference(0xFFFD);
        return out_.take();
    }

private:
    // The end of the run of bytes from `at` that pass unchanged: ASCII, and no line break when
    // line breaks become CR LF. Eight bytes at a time while it can.
    const char* skipPlain(const char* at, const char* end) const {
        constexpr quint64 ones = 0x0101010101010101u;
        constexpr quint64 highs = 0x8080808080808080u;
        for (; end - at >= 8; at += 8) {
            quint64 word;
            std::memcpy(&word, at, 8);
            quint64 special = utf8_ ? 0 : word & highs;
            if (crlf_) {
                const quint64 breaks = word ^ (ones * '\n');
                special |= (breaks - ones) & ~breaks & highs;
            }
            if (special)
                break;
        }
        while (at < end && (utf8_ || uchar(*at) < 0x80) && (*at != '\n' || !crlf_))
            ++at;
        return at;
    }

    void put(uchar b) {
        if (pending_ > 0) {
            if ((b & 0xC0) == 0x80) {
                code_ = code_ << 6 | (b & 0x3F);
                if (--pending_ == 0)
                    putCode(code_);
                return;
            }
            pending_ = 0;
            reference(0xFFFD);
        }
        if (b < 0x80) {
            if (b == '\n' && crlf_)
                out_.append('\r');
            out_.append(char(b));
        } else if ((b & 0xE0) == 0xC0) {
            code_ = b & 0x1F;
            pending_ = 1;
        } else if ((b & 0xF0) == 0xE0) {
            code_ = b & 0x0F;
            pending_ = 2;
        } else if ((b & 0xF8) == 0xF0) {
            code_ = b & 0x07;
            pending_ = 3;
        } else {
            reference(0xFFFD);
        }
    }

    void putCode(char32_t code) {
        if (code <= 0xFF)
            out_.append(char(code));
        else
            reference(code);
    }

    void reference(char32_t code) {
        out_.append("&#");
        out_.append(QByteArray::number(uint(code)));
        out_.append(';');
    }

    bool crlf_;
    bool utf8_;
    OutputBuffer out_;
    char32_t code_ = 0;
    int pending_ = 0;
};

bool isBlankText(const pugi::char_t* text) {
    for (; *text; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    }
    return true;
}

int elementDepth(pugi::xml_node node) {
    int depth = 0;
    for (pugi::xml_node parent = node.parent(); parent.type() == pugi::node_element;
         parent = parent.parent())
        ++depth;
    return depth;
}

// One level of indentation as the file uses it before `node`; empty for a file without layout.
std::string indentBefore(pugi::xml_node node) {
    const pugi::xml_node previous = node.previous_sibling();
    const int depth = elementDepth(node);
    if (previous.type() != pugi::node_pcdata || depth == 0)
        return {};
    const std::string_view blank = previous.value();
    const size_t newline = blank.rfind('\n');
    if (!isBlankText(previous.value()) || newline == std::string_view::npos)
        return {};
    const std::string_view indent = blank.substr(newline + 1);
    if (indent.empty() || indent.size() % size_t(depth) != 0)
        return {};
    return std::string(indent.substr(0, indent.size() / size_t(depth)));
}

// Lays out the children of an element with element-only content one to a line; elements with
// text of their own keep their content as it is.
void layOut(pugi::xml_node element, int depth, const std::string& unit) {
    bool hasElements = false;
    for (pugi::xml_node child : element.children()) {
        if ((child.type() == pugi::node_pcdata && !isBlankText(child.value())) ||
            child.type() == pugi::node_cdata)
            return;
        hasElements = hasElements || child.type() != pugi::node_pcdata;
    }
    // Blank text alone is the element's content, not layout.
    if (!hasElements)
        return;
    for (pugi::xml_node child = element.first_child(); child;) {
        const pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_pcdata)
            element.remove_child(child);
        child = next;
    }
    if (!element.first_child())
        return;
    std::string inner = "\n";
    for (int i = 0; i <= depth; ++i)
        inner += unit;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (!unit.empty())
            element.insert_child_before(pugi::node_pcdata, child).set_value(inner.c_str());
        if (child.type() == pugi::node_element)
            layOut(child, depth + 1, unit);
    }
    if (!unit.empty())
        element.append_child(pugi::node_pcdata)
            .set_value(inner.substr(0, inner.size() - unit.size()).c_str());
}

void indent(DocumentWriter& writer, int depth, const std::string& unit) {
    if (unit.empty())
        return;
    writer.lineBreak();
    for (int i = 0; i < depth; ++i)
        writer.writePlain(unit);
}

// Parses a node kept from the document as a fragment: a comment, processing instruction or
// text alone is no document to the parser, and text outside an element would be dropped.
bool loadCopy(pugi::xml_document& copy, const std::string& xml) {
    return bool(copy.load_buffer(xml.data(), xml.size(), parseOptions | pugi::parse_fragment,
                                 pugi::encoding_utf8));
}

// A text kept among the children: the element's content is then mixed and printed as it
// stands, without the layout that would add to the text on every save.
bool isKeptText(const TXMLNewElement& element) {
    return element.name.empty() && !element.copy.empty() && element.copy.front() != '<';
}

// An element kept from the document, laid out as it would be in the tree.
void printCopy(const std::string& xml, int depth, const std::string& unit, DocumentWriter& writer) {
    pugi::xml_document copy;
    if (!loadCopy(copy, xml))
        throw std::runtime_error("Element copy could not be added");
    for (pugi::xml_node node : copy.children()) {
        if (node.type() == pugi::node_element)
            layOut(node, depth, unit);
        node.print(writer, "", DocumentPrintFormat, pugi::encoding_utf8);
    }
}

// Prints an element written anew the way the tree prints its elements after layOut.
void printNew(const TXMLNewElement& element, int depth, const std::string& unit,
              DocumentWriter& writer) {
    if (!element.copy.empty()) {
        printCopy(element.copy, depth, unit, writer);
        return;
    }
    writer.writePlain("<");
    writer.writePlain(element.name);
    const std::string_view attributes = element.attributes;
    const auto writeAttributes = [&](std::string_view text) {
        if (element.wide)
            writer.write(text.data(), text.size());
        else
            writer.writePlain(text);
    };
    if (element.pointsAt == std::string::npos) {
        writeAttributes(attributes);
    } else {
        writeAttributes(attributes.substr(0, element.pointsAt));
        writer.writePoints(element.points);
        writeAttributes(attributes.substr(element.pointsAt));
    }
    if (element.children.empty()) {
        writer.writePlain("/>");
        return;
    }
    writer.writePlain(">");
    const bool mixed = std::any_of(element.children.begin(), element.children.end(),
                                   [](const auto& child) { return isKeptText(*child); });
    const std::string layout = mixed ? std::string() : unit;
    for (const auto& child : element.children) {
        indent(writer, depth + 1, layout);
        printNew(*child, depth + 1, layout, writer);
    }
    indent(writer, depth, layout);
    writer.writePlain("</");
    writer.writePlain(element.name);
    writer.writePlain(">");
}

// The start tag of an element as the tree prints it (empty: the whole element without content).
std::string startTag(pugi::xml_node element, bool empty) {
    pugi::xml_document shallow;
    pugi::xml_node copy = shallow.append_child(element.name());
    for (pugi::xml_attribute attribute : element.attributes())
        copy.append_attribute(attribute.name()).set_value(attribute.value());
    if (!empty)
        copy.append_child(pugi::node_pcdata);
    std::ostringstream out;
    copy.print(out, "", DocumentPrintFormat, pugi::encoding_utf8);
    std::string text = std::move(out).str();
    if (!empty)
        text.resize(text.size() - std::strlen(element.name()) - 3);
    return text;
}

void writeText(DocumentWriter& writer, const std::string& text) {
    writer.write(text.data(), text.size());
}

// The root element with the images written anew in place of the content of `images`.
void printRootWithNewImages(pugi::xml_node root, pugi::xml_node images,
                            const TXMLNewElement& newImages, DocumentWriter& writer) {
    writeText(writer, startTag(root, false));
    for (pugi::xml_node child : root.children()) {
        if (child != images) {
            child.print(writer, "", DocumentPrintFormat, pugi::encoding_utf8);
            continue;
        }
        if (newImages.children.empty()) {
            writeText(writer, startTag(images, true));
            continue;
        }
        writeText(writer, startTag(images, false));
        const int depth = elementDepth(images);
        const std::string unit = indentBefore(images);
        for (const auto& image : newImages.children) {
            indent(writer, depth + 1, unit);
            printNew(*image, depth + 1, unit, writer);
        }
        indent(writer, depth, unit);
        writeText(writer, std::string("</") + images.name() + ">");
    }
    writeText(writer, std::string("</") + root.name() + ">");
}

void setDeclaration(pugi::xml_document& document, const char* encoding) {
    pugi::xml_node declaration = document.first_child();
    if (declaration.type() != pugi::node_declaration)
        declaration = document.prepend_child(pugi::node_declaration);
    declaration.remove_attribute("encoding");
    declaration.remove_attribute("version");
    declaration.prepend_attribute("encoding").set_value(encoding);
    declaration.prepend_attribute("version").set_value("1.0");
}

// UTF-8 text holds a character beyond Latin-1: a lead byte of U+0100 or above.
bool beyondLatin1(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return uchar(c) >= 0xC4; });
}

// Whether `top` or anything in it (but `skip` and its content) holds a character beyond Latin-1
// where XML has no character reference for it: in a name, a comment, a processing instruction,
// a CDATA section or the document type. Walks without recursion, for any depth.
bool needsUtf8(pugi::xml_node top, pugi::xml_node skip = {}) {
    for (pugi::xml_node node = top; node;) {
        switch (node.type()) {
        case pugi::node_element:
        case pugi::node_declaration:
            if (beyondLatin1(node.name()))
                return true;
            for (pugi::xml_attribute attribute : node.attributes())
                if (beyondLatin1(attribute.name()))
                    return true;
            break;
        case pugi::node_pi:
            if (beyondLatin1(node.name()) || beyondLatin1(node.value()))
                return true;
            break;
        case pugi::node_comment:
        case pugi::node_cdata:
        case pugi::node_doctype:
            if (beyondLatin1(node.value()))
                return true;
            break;
        default:
            break;
        }
        if (node != skip && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != top && !node.next_sibling())
            node = node.parent();
        if (node == top)
            break;
        node = node.next_sibling();
    }
    return false;
}

// Whether a name in ` name="value"` attribute text holds a character beyond Latin-1; values
// are escaped, so a quote always ends one.
bool attributeNameBeyondLatin1(std::string_view attributes) {
    for (std::size_t at = 0; at < attributes.size();) {
        const std::size_t equals = attributes.find('=', at);
        if (equals == std::string_view::npos)
            return false;
        if (beyondLatin1(attributes.substr(at, equals - at)))
            return true;
        const std::size_t close = attributes.find('"', equals + 2);
        if (close == std::string_view::npos)
            return false;
        at = close + 1;
    }
    return false;
}

// The same for the images written anew: their names are ours or as read, kept elements as read.
bool needsUtf8(const TXMLNewElement& element) {
    if (!element.copy.empty()) {
        if (!beyondLatin1(element.copy))
            return false;
        pugi::xml_document copy;
        return !loadCopy(copy, element.copy) || needsUtf8(copy);
    }
    if (beyondLatin1(element.name) ||
        (element.wide && attributeNameBeyondLatin1(element.attributes)))
        return true;
    return std::any_of(element.children.begin(), element.children.end(),
                       [](const auto& child) { return needsUtf8(*child); });
}

// Reads the whole file, refusing what cannot be a document.
qv::Status readDocumentFile(const QString& fileName, QByteArray& bytes) {
    const QFileInfo info(fileName);
    if (!info.exists())
        return qv::Status::failed(
            QStringLiteral("XML-dokumentet %1 finns inte.").arg(quoted(fileName)));
    if (info.isDir())
        return qv::Status::failed(
            QStringLiteral("%1 är en mapp och inget XML-dokument.").arg(quoted(fileName)));
    // A device or pipe could deliver without end.
    if (!info.isFile())
        return qv::Status::failed(
            QStringLiteral("%1 är ingen vanlig fil och kan inte läsas som XML-dokument.")
                .arg(quoted(fileName)));
    if (info.size() > TXMLQVDrawDocument::MaxFileSize)
        return qv::Status::failed(
            QStringLiteral("XML-dokumentet %1 är för stort (%2 MB). Största tillåtna storlek är "
                           "%3 MB.")
                .arg(quoted(fileName))
                .arg(info.size() >> 20)
                .arg(TXMLQVDrawDocument::MaxFileSize >> 20));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return qv::Status::failed(
            QStringLiteral("XML-dokumentet %1 kan inte öppnas för läsning.").arg(quoted(fileName)));
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return qv::Status::failed(
            QStringLiteral("XML-dokumentet %1 kunde inte läsas.").arg(quoted(fileName)));
    if (bytes.size() > TXMLQVDrawDocument::MaxFileSize)
        return qv::Status::failed(
            QStringLiteral("XML-dokumentet %1 är för stort.").arg(quoted(fileName)));
    return qv::Status::ok();
}

// Reads the open file on from where it stands, piece by piece; false as soon as it departs from
// `bytes` or ends before them.
bool readsAs(QFile& file, const QByteArray& bytes) {
    constexpr qsizetype piece = qsizetype(1) << 18;
    QByteArray buffer(piece, Qt::Uninitialized);
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qint64 read = file.read(buffer.data(), std::min(piece, bytes.size() - at));
        if (read <= 0 || std::memcmp(buffer.constData(), bytes.constData() + at, size_t(read)) != 0)
            return false;
        at += read;
    }
    return true;
}

// Whether a regular file holds exactly `bytes`: read piece by piece and compared as it comes, so
// that an unchanged document needs no second copy of itself.
bool fileHolds(const QString& fileName, const QByteArray& bytes) {
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() != bytes.size())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Nothing more: the file may have grown since its size was taken.
    char more;
    return readsAs(file, bytes) && file.read(&more, 1) == 0;
}

// Replaces the content of an open file and reads it back; false when the file does not end up
// holding exactly `bytes`.
bool replaceContent(QFile& file, const QByteArray& bytes) {
    if (!file.seek(0) || file.write(bytes) != bytes.size() || !file.resize(bytes.size()) ||
        !file.flush() || !file.seek(0))
        return false;
    return readsAs(file, bytes) && file.atEnd();
}

// Writes the document over its own file where its folder takes no temporary file. The old bytes
// are kept and put back when the new ones cannot be written whole. Returns the reason of a
// failure for the user, empty on success.
QString writeInPlace(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite))
        return QStringLiteral("Varken filen eller mappen %1 går att skriva i.")
            .arg(quoted(QFileInfo(fileName).absolutePath()));
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Filen kunde inte läsas före skrivningen. Filen på disken är "
                              "oförändrad.");
    if (replaceContent(file, bytes))
        return {};
    file.unsetError();
    if (replaceContent(file, old))
        return QStringLiteral("Dokumentet kunde inte skrivas färdigt (disken kan vara full). "
                              "Filen på disken har återställts.");
    return QStringLiteral("Dokumentet kunde inte skrivas färdigt och filen på disken kunde inte "
                          "återställas. Spara igen innan programmet stängs.");
}

// Attribute values are kept as written and printed in double quotes: a double quote inside a
// value written in single quotes becomes a reference.
void quoteValuesForPrinting(pugi::xml_node top) {
    for (pugi::xml_node node = top; node;) {
        for (pugi::xml_attribute attribute : node.attributes()) {
            if (!std::strchr(attribute.value(), '"'))
                continue;
            std::string value;
            for (const char* c = attribute.value(); *c; ++c)
                value += *c == '"' ? std::string_view("&quot;") : std::string_view(c, 1);
            attribute.set_value(value.c_str());
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != top && !node.next_sibling())
            node = node.parent();
        if (node == top)
            break;
        node = node.next_sibling();
    }
}

// Whether nodes lie more than `limit` levels below `top`; walks without recursion.
bool deeperThan(pugi::xml_node top, int limit) {
    int depth = 0;
    for (pugi::xml_node node = top; node;) {
        if (node.first_child()) {
            if (++depth > limit)
                return true;
            node = node.first_child();
            continue;
        }
        while (node != top && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node == top)
            break;
        node = node.next_sibling();
    }
    return false;
}

} // namespace

struct TXMLQVDrawDocument::Data {
    // The text the document was parsed from in place; its names and values point into it.
    QByteArray parsed;
    pugi::xml_document document;
    bool crlf = false;
    qsizetype sizeHint = 0; // size of the file as read or last saved
    // The file's bytes as loaded or last saved; empty when the document may differ from them.
    QByteArray onDisk;
    // The images written anew, saved in place of the content of `Images`; null when none are.
    std::unique_ptr<TXMLNewElement> newImages;
};

TXMLQVDrawDocument::TXMLQVDrawDocument() : d_(std::make_unique<Data>()) {}

TXMLQVDrawDocument::~TXMLQVDrawDocument() = default;

qv::Status TXMLQVDrawDocument::LoadFromFile(const QString& fileName) {
    d_->document.reset();
    d_->newImages.reset();
    d_->onDisk.clear();
    fileName_ = fileName;
    QByteArray bytes;
    if (qv::Status read = readDocumentFile(fileName, bytes); !read)
        return read;
    return LoadFromBytes(bytes, fileName);
}

qv::Status TXMLQVDrawDocument::ReloadIfChanged() {
    if (IsLoaded() && !d_->onDisk.isEmpty() && fileHolds(fileName_, d_->onDisk))
        return qv::Status::ok();
    QByteArray bytes;
    if (qv::Status read = readDocumentFile(fileName_, bytes); !read) {
        d_->document.reset();
        d_->newImages.reset();
        d_->onDisk.clear();
        return read;
    }
    return LoadFromBytes(bytes, fileName_);
}

qv::Status TXMLQVDrawDocument::LoadFromBytes(const QByteArray& bytes, const QString& fileName) {
    d_->document.reset();
    d_->newImages.reset();
    d_->onDisk.clear();
    fileName_ = fileName;
    const qsizetype firstBreak = bytes.indexOf('\n');
    d_->crlf = firstBreak > 0 && bytes[firstBreak - 1] == '\r';
    d_->sizeHint = bytes.size();

    d_->parsed = parserInput(bytes);
    // Parsing in place writes into the text, so it gets a copy of its own.
    char* const text = d_->parsed.data();
    const pugi::xml_parse_result result = d_->document.load_buffer_inplace(
        text, size_t(d_->parsed.size()), parseOptions, pugi::encoding_utf8);
    if (!result) {
        d_->document.reset();
        d_->parsed.clear();
        // The parser counts in UTF-8.
        const auto [line, column] = lineAndColumn(parserInput(bytes), qsizetype(result.offset));
        return qv::Status::failed(
            QStringLiteral("XML-dokumentet %1 är felaktigt och kan inte läsas.\r\n"
                           "Rad %2, kolumn %3: %4.")
                .arg(quoted(fileName))
                .arg(line)
                .arg(column)
                .arg(parseErrorText(result.status)));
    }
    if (bytes.contains('\''))
        quoteValuesForPrinting(d_->document);
    if (deeperThan(d_->document, MaxDepth)) {
        d_->document.reset();
        d_->parsed.clear();
        return qv::Status::failed(
            QStringLiteral("XML-dokumentet %1 har element i fler än %2 nivåer och kan inte läsas.")
                .arg(quoted(fileName))
                .arg(MaxDepth));
    }
    if (std::string_view(d_->document.document_element().name()) != TXMLQVDrawType::ElementName) {
        d_->document.reset();
        return qv::Status::failed(
            QStringLiteral("XML-dokumentet %1 är inget ritdokument: rotelementet QVDraw saknas.")
                .arg(quoted(fileName)));
    }
    d_->onDisk = bytes;
    return qv::Status::ok();
}

bool TXMLQVDrawDocument::IsLoaded() const {
    return !d_->document.document_element().empty();
}

TXMLQVDrawType TXMLQVDrawDocument::QVDraw() const {
    return TXMLQVDrawType(d_->document.document_element());
}

TXMLImagesType TXMLQVDrawDocument::NewImages() {
    d_->newImages = std::make_unique<TXMLNewElement>();
    d_->newImages->name = "Images";
    return TXMLImagesType(d_->newImages.get());
}

QByteArray TXMLQVDrawDocument::SaveToBytes() {
    const pugi::xml_node root = d_->document.document_element();
    pugi::xml_node images = QVDraw().Images().Node();
    const bool writtenAnew = d_->newImages && root;
    if (writtenAnew && !images && !d_->newImages->children.empty())
        images = AppendLaidOut(root, "Images");
    if (!writtenAnew && images)
        layOut(images, elementDepth(images), indentBefore(images));
    const bool utf8 = needsUtf8(d_->document, writtenAnew ? images : pugi::xml_node()) ||
                      (writtenAnew && needsUtf8(*d_->newImages));
    setDeclaration(d_->document, utf8 ? "UTF-8" : "ISO-8859-1");

    DocumentWriter writer(d_->crlf, utf8);
    writer.reserve(d_->sizeHint + d_->sizeHint / 8);
    for (pugi::xml_node node : d_->document.children()) {
        if (writtenAnew && node == root && images)
            printRootWithNewImages(root, images, *d_->newImages, writer);
        else
            node.print(writer, "", DocumentPrintFormat, pugi::encoding_utf8);
        writer.write("\n", 1);
    }
    QByteArray bytes = writer.take();
    d_->sizeHint = bytes.size();
    return bytes;
}

qv::Status TXMLQVDrawDocument::Save() {
    return SaveToFile(fileName_);
}

qv::Status TXMLQVDrawDocument::SaveToFile(const QString& fileName) {
    auto failed = [&](const QString& reason) {
        return qv::Status::failed(QStringLiteral("Kan inte spara XML-dokumentet %1.\r\n%2")
                                      .arg(quoted(fileName), reason));
    };
    if (!IsLoaded())
        return failed(QStringLiteral("Det finns inget dokument att spara."));
    const QFileInfo info(fileName);
    if (info.isDir())
        return failed(QStringLiteral("Sökvägen är en mapp."));
    if (info.exists() && !info.isWritable())
        return failed(QStringLiteral("Filen är skrivskyddad."));

    const QByteArray bytes = SaveToBytes();
    // Saved elsewhere, or failing, the document no longer matches the bytes of its own file.
    d_->onDisk.clear();
    const qv::AtomicWrite written = qv::writeFileAtomically(fileName, bytes);
    if (written.result == qv::AtomicWrite::NotCreated) {
        if (!info.exists())
            return failed(QStringLiteral("Det går inte att skapa en fil i mappen %1. Mappen "
                                         "saknas eller är skrivskyddad.")
                              .arg(quoted(info.absolutePath())));
        // The folder takes no new file, but the document itself may be written.
        if (const QString reason = writeInPlace(fileName, bytes); !reason.isEmpty())
            return failed(reason);
    } else if (!written) {
        return failed(QStringLiteral("Dokumentet kunde inte skrivas färdigt (disken kan vara "
                                     "full). Filen på disken är oförändrad."));
    }
    if (QFileInfo(fileName) == QFileInfo(fileName_))
        d_->onDisk = bytes;
    return qv::Status::ok();
}

} // namespace qvxml
