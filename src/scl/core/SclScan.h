#pragma once
#include "base/Result.h"
#include <QByteArray>
#include <QString>
#include <pugixml.hpp>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

// The elements of an SCL file that a device model or the list of its IEDs needs: the IED
// elements and the first DataTypeTemplates and Communication elements of the file's first
// top-level SCL element. A scan reads the file once, piece by piece, without building a document,
// and checks it as the XML parser would (tags balance, attributes, comments, CDATA, processing
// instructions, DOCTYPE), so that a file the parser refuses is refused here too, with the
// parser's own reason and line. Only the elements its caller keeps are held, each whole.

// How SCL is parsed here: nothing looks at comments, processing instructions, declarations or
// text, so none of them becomes a node of its own: text stays in its element, which keeps the
// document of a big file a good deal smaller. Attribute values are read as the default flags
// give them.
inline constexpr unsigned sclParseFlags = (pugi::parse_default & ~pugi::parse_cdata) | pugi::parse_embed_pcdata;

// Element names are compared exactly as written, namespace prefix included (an scl:IED is not
// an IED).
inline bool isElement(const pugi::xml_node& node, const char* name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// The first child element named `name`.
inline pugi::xml_node firstChild(const pugi::xml_node& parent, const char* name)
{
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (isElement(n, name))
            return n;
    return {};
}

// Where a scan reads from, from the first byte to the last.
class SclSource {
public:
    virtual ~SclSource() = default;
    // Up to `most` next bytes into `into`; `got` is 0 at the end.
    virtual Result read(char* into, qint64 most, qint64& got) = 0;
    // After the last byte: an error when the source changed while it was read.
    virtual Result finish() = 0;
    // The line (from 1) of the byte at `offset`, counted again from the start: only a refusal
    // needs it, so nothing is counted while the scan runs.
    virtual qint64 lineAt(qint64 offset) = 0;
};

// A regular file of at most `maxBytes`, read in pieces with the checks of readWholeFile(); an
// error names the file.
std::unique_ptr<SclSource> sclFileSource(const QString& path, qint64 maxBytes, const char* kind);
// Bytes already in memory.
std::unique_ptr<SclSource> sclMemorySource(const QByteArray& data);

enum class SclPart { Ied, DataTypeTemplates, Communication };

// One element a scan kept: its bytes, whole, and where it begins in the file.
struct SclElementText {
    SclPart part = SclPart::Ied;
    QByteArray bytes;
    qint64 offset = 0;
};

struct SclScanHandler {
    // The start tag `startTag` of an IED element, or of the first DataTypeTemplates or
    // Communication element, is complete: whether the element is to be kept.
    std::function<bool(SclPart part, std::string_view startTag)> keep;
    // A kept element is complete. A failure ends the scan with it.
    std::function<Result(SclElementText&& element)> take;
};

struct SclScanOutcome {
    // Success, the source's error, the parser's reason with the line, or what `take` gave.
    Result result = Result::success();
    // The file is not UTF-8: nothing was scanned, as the parser converts such a file as a whole.
    bool otherEncoding = false;
};

// Scans `source`; `path` names the file in messages.
SclScanOutcome scanScl(SclSource& source, const QString& path, const SclScanHandler& handler);

// Parses a kept element in place into `doc`. A failure (not expected after the scan) is the
// parser's result with its offset in the whole file.
pugi::xml_parse_result parseSclElement(SclElementText& element, pugi::xml_document& doc);

// The parser's refusal as a message naming the file and the line of the offset.
Result sclParseError(const QString& path, const pugi::xml_parse_result& result, SclSource& source);

// The encoding pugixml detects for a buffer (byte-order mark, first bytes, declaration).
pugi::xml_encoding detectXmlEncoding(const char* data, size_t size);

// For tests: the size of the pieces a scan reads, down to a byte (0: the usual size).
void setSclScanPieceForTests(qint64 bytes);
