#include "scl/core/SclScan.h"
#include "base/Files.h"
#include "base/XmlFile.h"
#include <QFile>
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

// The scan follows the XML parser's own grammar step by step, including its habits at the end
// of the file: the parser zero-terminates its buffer by overwriting the last byte, treats the
// first zero byte as the end of the text, and lets a few closing characters ('>', '-', ...)
// stand in that last position (`endch`). Every refusal carries the reason and offset the
// parser reports, so that messages and their line numbers are the same both ways.
//
// The file comes in pieces into a window that moves along it. Until the file's end is in the
// window, only the bytes up to the window's last '>' (never its last byte) are shown to the
// grammar, ended by a zero, and `endch` is zero: a piece of markup cut there either reaches a
// search that runs into that end or is refused, and then it is read again from its first byte
// with more of the file. Nothing is kept of a piece of markup before it is complete.

namespace {

enum : unsigned char { space = 1, symbol = 2, startSymbol = 4 };

// The parser's character classes: blanks are CR, LF, TAB and space; names start with a letter,
// '_', ':' or any byte from 128 up, and go on with those, digits, '-' and '.'.
constexpr auto charTable = [] {
    struct Table {
        unsigned char at[256] = {};
    } t;
    for (const char c : {'\r', '\n', '\t', ' '})
        t.at[static_cast<unsigned char>(c)] = space;
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 128;
        if (letter)
            t.at[c] = symbol | startSymbol;
        else if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            t.at[c] = symbol;
    }
    return t;
}();

inline bool is(char c, unsigned char kind) { return charTable.at[static_cast<unsigned char>(c)] & kind; }

qint64& pieceForTests()
{
    static qint64 bytes = 0;
    return bytes;
}

// Big enough that reading costs little next to scanning, small enough to stay in the cache.
constexpr qint64 usualPiece = qint64(256) << 10;

class Scanner {
public:
    Scanner(SclSource& from, const QString& filePath, const SclScanHandler& scanHandler)
        : source(from)
        , path(filePath)
        , handler(scanHandler)
    {
    }

    SclScanOutcome run()
    {
        result.status = pugi::status_ok;
        result.encoding = pugi::encoding_utf8;
        piece = pieceForTests() > 0 ? pieceForTests() : usualPiece;
        capacity = piece;
        buffer.reset(new char[size_t(capacity) + 4]());
        data = buffer.get();
        if (!load())
            return {failure};
        // A declaration that names its encoding is read whole before the encoding is judged.
        while (!atEof && loaded >= 5 && std::memcmp(data, "<?xml", 5) == 0 && !std::memchr(data + 5, '?', size_t(loaded - 5)))
            if (!load())
                return {failure};
        if (loaded == 0)
            return refusal(pugi::status_no_document_element, 0);
        if (detectXmlEncoding(data, size_t(loaded)) != pugi::encoding_utf8)
            return {Result::success(), true};
        if (!settle())
            return {failure};
        char* s = data;
        if (s[0] == '\xef' && s[1] == '\xbb' && s[2] == '\xbf')
            s += 3;
        const bool ok = parseTree(s);
        if (!failure.ok)
            return {failure};
        if (!ok) {
            qint64 offset = qint64(result.offset);
            if (offset > 0 && offset == fileSize - 1 && endch == 0)
                --offset;
            return refusal(result.status, offset);
        }
        if (endch == '<')
            return refusal(pugi::status_unrecognized_tag, fileSize - 1);
        if (!topLevelElement)
            return refusal(pugi::status_no_document_element, fileSize - 1);
        return {};
    }

private:
    SclSource& source;
    const QString& path;
    const SclScanHandler& handler;
    Result failure = Result::success(); // of the source or of the handler: ends the scan

    // The window: bytes [base, base + loaded) of the file at data[0 .. loaded).
    std::unique_ptr<char[]> buffer;
    char* data = nullptr;
    qint64 piece = 0;
    qint64 capacity = 0;
    qint64 base = 0;
    qint64 loaded = 0;
    bool atEof = false; // every byte of the file has been read
    bool final = false; // the text's end is in the window: the grammar sees the real end
    char* end = nullptr; // where the text shown ends: the first zero byte
    char hidden = 0; // the byte under that zero while the window is not final
    bool hiding = false;
    qint64 fileSize = 0; // once final
    char endch = 0; // the file's last byte, which the parser replaces with zero; zero until final
    bool needMore = false; // a search ran into the end of a window that is not final

    pugi::xml_parse_result result;
    // Names of the open elements, outermost first, one after the other.
    std::string openNames;
    std::vector<size_t> openStarts;
    bool topLevelElement = false;
    enum class SclState { Before, Inside, Done } scl = SclState::Before;
    bool templatesSeen = false, communicationSeen = false;
    // The open IED, DataTypeTemplates or Communication element.
    bool inPart = false;
    SclPart part = SclPart::Ied;
    qint64 partBegin = 0;
    bool keeping = false;
    QByteArray kept;

    SclScanOutcome refusal(pugi::xml_parse_status status, qint64 offset)
    {
        pugi::xml_parse_result refused;
        refused.status = status;
        refused.offset = ptrdiff_t(offset);
        refused.encoding = pugi::encoding_utf8;
        return {sclParseError(path, refused, source)};
    }
    bool error(pugi::xml_parse_status status, const char* at)
    {
        result.status = status;
        result.offset = ptrdiff_t(base + (at - data));
        return false;
    }
    bool endsWith(char c, char e) const { return c == e || (c == 0 && endch == e); }
    static void skipSpace(char*& s)
    {
        while (is(*s, space))
            ++s;
    }
    char* find(char* s, char c)
    {
        char* p = static_cast<char*>(std::memchr(s, c, size_t(end - s)));
        if (p)
            return p;
        needMore = !final;
        return end;
    }
    // The first `a a e` (e.g. "-->" or "]]>") from s, the last character possibly standing in
    // the file's last byte; `end` when there is none.
    char* findClose(char* s, char a, char e)
    {
        for (char* p = find(s, a); p != end; p = find(p + 1, a))
            if (p[1] == a && endsWith(p[2], e))
                return p;
        return end;
    }

    // Reads more of the file behind the window, growing the window when it is half full.
    bool load()
    {
        if (loaded > capacity / 2) {
            const qint64 larger = capacity * 2;
            std::unique_ptr<char[]> grown(new char[size_t(larger) + 4]());
            std::memcpy(grown.get(), data, size_t(loaded));
            buffer = std::move(grown);
            data = buffer.get();
            capacity = larger;
        }
        while (!atEof && loaded < capacity) {
            qint64 got = 0;
            if (Result read = source.read(data + loaded, capacity - loaded, got); !read) {
                failure = read;
                return false;
            }
            if (got == 0) {
                atEof = true;
                if (Result finished = source.finish(); !finished) {
                    failure = finished;
                    return false;
                }
            }
            loaded += got;
        }
        std::memset(data + loaded, 0, 4);
        return true;
    }
    // The end of the text shown to the grammar, from what the window holds.
    bool settle()
    {
        for (;;) {
            if (!atEof && std::memchr(data, 0, size_t(loaded))) {
                // The text ends at that zero; only the file's last byte still matters.
                char last = data[loaded - 1];
                qint64 rest = 0;
                char scratch[4096];
                for (;;) {
                    qint64 got = 0;
                    if (Result read = source.read(scratch, sizeof scratch, got); !read) {
                        failure = read;
                        return false;
                    }
                    if (got == 0)
                        break;
                    last = scratch[got - 1];
                    rest += got;
                }
                if (Result finished = source.finish(); !finished) {
                    failure = finished;
                    return false;
                }
                atEof = true;
                final = true;
                fileSize = base + loaded + rest;
                endch = last;
                if (rest == 0)
                    data[loaded - 1] = 0;
                end = static_cast<char*>(std::memchr(data, 0, size_t(loaded)));
                return true;
            }
            if (atEof) {
                final = true;
                fileSize = base + loaded;
                if (loaded > 0) {
                    endch = data[loaded - 1];
                    data[loaded - 1] = 0;
                }
                end = static_cast<char*>(std::memchr(data, 0, size_t(loaded) + 1));
                return true;
            }
            // Up to the last '>' before the window's last byte, which may be the file's last.
            for (char* p = data + loaded - 2; p >= data; --p)
                if (*p == '>') {
                    end = p + 1;
                    hidden = *end;
                    hiding = true;
                    *end = 0;
                    return true;
                }
            if (!load())
                return false;
        }
    }
    // Moves the window on to start at `s` (kept bytes before it are taken along) and reads more.
    bool refill(char*& s)
    {
        if (hiding) {
            *end = hidden;
            hiding = false;
        }
        const qint64 drop = s - data;
        if (keeping && partBegin < base + drop)
            kept.append(data + std::max<qint64>(partBegin - base, 0), qsizetype(base + drop - std::max(partBegin, base)));
        std::memmove(data, s, size_t(loaded - drop));
        loaded -= drop;
        base += drop;
        const bool ok = load() && settle();
        s = data; // the window may have moved in memory
        return ok;
    }

    std::string_view openName() const { return std::string_view(openNames).substr(openStarts.back()); }
    void opened(const char* tagBegin, std::string_view name)
    {
        if (openStarts.empty()) {
            topLevelElement = true;
            if (scl == SclState::Before && name == "SCL")
                scl = SclState::Inside;
        } else if (openStarts.size() == 1 && scl == SclState::Inside) {
            inPart = true;
            if (name == "IED")
                part = SclPart::Ied;
            else if (name == "DataTypeTemplates" && !templatesSeen)
                part = SclPart::DataTypeTemplates, templatesSeen = true;
            else if (name == "Communication" && !communicationSeen)
                part = SclPart::Communication, communicationSeen = true;
            else
                inPart = false;
            partBegin = base + (tagBegin - data);
        }
        openStarts.push_back(openNames.size());
        openNames.append(name);
    }
    void startTagDone(const char* after)
    {
        if (openStarts.size() != 2 || !inPart)
            return;
        const char* tag = data + (partBegin - base);
        keeping = handler.keep(part, std::string_view(tag, size_t(after - tag)));
        kept.clear();
    }
    // An element inside SCL never ends on the file's last byte: SCL's end tag follows it.
    void closed(const char* after, const char* startTagEnd = nullptr)
    {
        if (startTagEnd)
            startTagDone(startTagEnd);
        openNames.resize(openStarts.back());
        openStarts.pop_back();
        if (openStarts.size() == 1 && inPart) {
            inPart = false;
            if (!keeping)
                return;
            keeping = false;
            const qint64 from = std::max(partBegin, base);
            kept.append(data + (from - base), qsizetype(base + (after - data) - from));
            if (Result taken = handler.take({part, std::move(kept), partBegin}); !taken)
                failure = taken;
            kept = QByteArray();
        } else if (openStarts.empty() && scl == SclState::Inside) {
            scl = SclState::Done;
        }
    }

    bool parseTree(char* s);
    bool parseMarkup(char*& s);
    bool parseElement(char*& s);
    bool parseEndTag(char*& s);
    bool parseQuestion(char*& s);
    bool parseExclamation(char*& s);
    char* doctypeGroup(char* s);
    char* doctypePrimitive(char* s);
    char* doctypeIgnore(char* s);
};

bool Scanner::parseTree(char* s)
{
    bool inText = false; // in text that is not only blanks, across a move of the window
    for (;;) {
        if (!failure.ok)
            return false;
        if (!*s) {
            if (final)
                break;
            if (!refill(s)) // at the end shown: nothing before it is needed again
                return false;
            continue;
        }
        if (!inText && *s != '<') {
            char* mark = s;
            skipSpace(s);
            if (*s == '<' || !*s)
                continue; // blanks between tags are no text
            s = mark;
            inText = true;
        }
        if (inText) {
            s = find(s, '<');
            if (needMore) {
                needMore = false;
                if (!refill(s))
                    return false;
                continue;
            }
            inText = false;
            if (!*s)
                break;
            if (!openStarts.empty() && !s[1]) {
                ++s;
                break;
            }
        }
        // s is at '<'
        char* markup = s;
        char* t = s + 1;
        const bool ok = parseMarkup(t);
        if (!final && (needMore || !ok)) {
            // Cut by the window's end: again from its '<' with more of the file.
            needMore = false;
            result.status = pugi::status_ok;
            s = markup;
            if (!refill(s))
                return false;
            continue;
        }
        if (!ok)
            return false;
        s = t;
    }
    if (!openStarts.empty())
        return error(pugi::status_end_element_mismatch, s);
    return true;
}

// After '<'.
bool Scanner::parseMarkup(char*& s)
{
    if (is(*s, startSymbol))
        return parseElement(s);
    if (*s == '/')
        return parseEndTag(s);
    if (*s == '?')
        return parseQuestion(s);
    if (*s == '!')
        return parseExclamation(s);
    if (*s == 0 && endch == '?')
        return error(pugi::status_bad_pi, s);
    return error(pugi::status_unrecognized_tag, s);
}

// The element counts as opened only once its start tag is complete, so that a start tag cut
// by the window's end leaves nothing behind.
bool Scanner::parseElement(char*& s)
{
    const char* tagBegin = s - 1;
    char* name = s;
    while (is(*s, symbol))
        ++s;
    const std::string_view tagName(name, size_t(s - name));
    const char ch = *s++;
    if (ch == '>') {
        opened(tagBegin, tagName);
        startTagDone(s);
        return true;
    }
    if (ch == '/') {
        if (!endsWith(*s, '>'))
            return error(pugi::status_bad_start_element, s);
        s += (*s == '>');
        opened(tagBegin, tagName);
        closed(s, s);
        return true;
    }
    if (ch == 0) {
        --s;
        if (endch != '>')
            return error(pugi::status_bad_start_element, s);
        opened(tagBegin, tagName);
        return true; // left open: refused at the end
    }
    if (!is(ch, space))
        return error(pugi::status_bad_start_element, s);
    for (;;) {
        skipSpace(s);
        if (is(*s, startSymbol)) {
            while (is(*s, symbol))
                ++s;
            char c = *s++;
            if (is(c, space)) {
                skipSpace(s);
                c = *s++;
            }
            if (c != '=')
                return error(pugi::status_bad_attribute, s);
            skipSpace(s);
            if (*s != '"' && *s != '\'')
                return error(pugi::status_bad_attribute, s);
            const char quote = *s++;
            char* close = find(s, quote);
            if (!*close)
                return error(pugi::status_bad_attribute, s);
            s = close + 1;
            if (is(*s, startSymbol))
                return error(pugi::status_bad_attribute, s);
        } else if (*s == '/') {
            ++s;
            if (*s == '>') {
                ++s;
                opened(tagBegin, tagName);
                closed(s, s);
                return true;
            }
            if (*s == 0 && endch == '>') {
                opened(tagBegin, tagName);
                closed(s, s);
                return true;
            }
            return error(pugi::status_bad_start_element, s);
        } else if (*s == '>') {
            ++s;
            opened(tagBegin, tagName);
            startTagDone(s);
            return true;
        } else if (*s == 0 && endch == '>') {
            opened(tagBegin, tagName);
            return true; // left open: refused at the end
        } else {
            return error(pugi::status_bad_start_element, s);
        }
    }
}

bool Scanner::parseEndTag(char*& s)
{
    ++s;
    char* mark = s;
    if (openStarts.empty())
        return error(pugi::status_end_element_mismatch, mark);
    const std::string_view name = openName();
    size_t i = 0;
    for (; is(*s, symbol); ++s, ++i)
        if (i >= name.size() || *s != name[i])
            return error(pugi::status_end_element_mismatch, mark);
    if (i < name.size()) {
        if (*s == 0 && name[i] == endch && i + 1 == name.size())
            return error(pugi::status_bad_end_element, s);
        return error(pugi::status_end_element_mismatch, mark);
    }
    skipSpace(s);
    if (*s == 0) {
        if (endch != '>')
            return error(pugi::status_bad_end_element, s);
    } else {
        if (*s != '>')
            return error(pugi::status_bad_end_element, s);
        ++s;
    }
    closed(s);
    return true;
}

bool Scanner::parseQuestion(char*& s)
{
    ++s;
    if (!is(*s, startSymbol))
        return error(pugi::status_bad_pi, s);
    while (is(*s, symbol))
        ++s;
    if (!*s)
        return error(pugi::status_bad_pi, s);
    for (s = find(s, '?'); *s && !endsWith(s[1], '>'); s = find(s + 1, '?')) { }
    if (!*s)
        return error(pugi::status_bad_pi, s);
    s += (s[1] == '>' ? 2 : 1);
    return true;
}

bool Scanner::parseExclamation(char*& s)
{
    ++s;
    if (*s == '-') {
        ++s;
        if (*s != '-')
            return error(pugi::status_bad_comment, s);
        s = findClose(s + 1, '-', '>');
        if (!*s)
            return error(pugi::status_bad_comment, s);
        s += (s[2] == '>' ? 3 : 2);
        return true;
    }
    if (*s == '[') {
        for (const char c : std::string_view("CDATA[")) {
            ++s;
            if (*s != c)
                return error(pugi::status_bad_cdata, s);
        }
        s = findClose(s + 1, ']', '>');
        if (!*s)
            return error(pugi::status_bad_cdata, s);
        s += (s[2] == '>' ? 3 : 2);
        return true;
    }
    if (std::strncmp(s, "DOCTYP", 6) == 0 && endsWith(s[6], 'E')) {
        s -= 2;
        if (!openStarts.empty())
            return error(pugi::status_bad_doctype, s);
        s = doctypeGroup(s);
        if (!s)
            return false;
        if (*s)
            ++s;
        return true;
    }
    if (*s == 0 && endch == '-')
        return error(pugi::status_bad_comment, s);
    if (*s == 0 && endch == '[')
        return error(pugi::status_bad_cdata, s);
    return error(pugi::status_unrecognized_tag, s);
}

// DOCTYPE holds nested groups: <!...> may contain <![...]]>, <!-- -->, <? ?> and quoted text.
char* Scanner::doctypeGroup(char* s)
{
    size_t depth = 0;
    s += 2;
    while (*s) {
        if (s[0] == '<' && s[1] == '!' && s[2] != '-') {
            if (s[2] == '[') {
                s = doctypeIgnore(s);
                if (!s)
                    return nullptr;
            } else {
                s += 2;
                ++depth;
            }
        } else if (s[0] == '<' || s[0] == '"' || s[0] == '\'') {
            s = doctypePrimitive(s);
            if (!s)
                return nullptr;
        } else if (*s == '>') {
            if (depth == 0)
                return s;
            --depth;
            ++s;
        } else {
            ++s;
        }
    }
    if (depth != 0 || endch != '>') {
        error(pugi::status_bad_doctype, s);
        return nullptr;
    }
    return s;
}

char* Scanner::doctypePrimitive(char* s)
{
    if (*s == '"' || *s == '\'') {
        s = find(s + 1, *s);
        if (!*s) {
            error(pugi::status_bad_doctype, s);
            return nullptr;
        }
        return s + 1;
    }
    if (s[0] == '<' && s[1] == '?') {
        s += 2;
        while (*s && !(s[0] == '?' && s[1] == '>'))
            ++s;
        if (!*s) {
            error(pugi::status_bad_doctype, s);
            return nullptr;
        }
        return s + 2;
    }
    if (s[0] == '<' && s[1] == '!' && s[2] == '-' && s[3] == '-') {
        s += 4;
        while (*s && !(s[0] == '-' && s[1] == '-' && s[2] == '>'))
            ++s;
        if (!*s) {
            error(pugi::status_bad_doctype, s);
            return nullptr;
        }
        return s + 3;
    }
    error(pugi::status_bad_doctype, s);
    return nullptr;
}

char* Scanner::doctypeIgnore(char* s)
{
    size_t depth = 0;
    s += 3;
    while (*s) {
        if (s[0] == '<' && s[1] == '!' && s[2] == '[') {
            s += 3;
            ++depth;
        } else if (s[0] == ']' && s[1] == ']' && s[2] == '>') {
            s += 3;
            if (depth == 0)
                return s;
            --depth;
        } else {
            ++s;
        }
    }
    error(pugi::status_bad_doctype, s);
    return nullptr;
}

// The value of encoding="..." in an XML declaration, if the declaration has one before any '?'.
bool declaredEncoding(const unsigned char* data, size_t size, std::string_view& encoding)
{
    if (size < 6 || std::memcmp(data, "<?xml", 5) != 0 || !is(char(data[5]), space))
        return false;
    for (size_t i = 6; i + 1 < size; ++i) {
        if (data[i] == '?')
            return false;
        if (data[i] != 'e' || data[i + 1] != 'n')
            continue;
        size_t at = i;
        const auto take = [&](char c) { return at < size && data[at] == c ? (++at, true) : false; };
        const auto skip = [&](unsigned char kind) {
            while (at < size && is(char(data[at]), kind))
                ++at;
        };
        for (const char c : std::string_view("encoding"))
            if (!take(c))
                return false;
        skip(space);
        if (!take('='))
            return false;
        skip(space);
        const char quote = at < size && data[at] == '"' ? '"' : '\'';
        if (!take(quote))
            return false;
        const size_t start = at;
        skip(symbol);
        encoding = std::string_view(reinterpret_cast<const char*>(data) + start, at - start);
        return take(quote);
    }
    return false;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if ((lower[i] >= 'a' && lower[i] <= 'z' ? char(text[i] | ' ') : text[i]) != lower[i])
            return false;
    return true;
}

// Reads a file in pieces through the file seam's checked reader.
class FileSource : public SclSource {
public:
    FileSource(const QString& filePath, qint64 maxBytes, const char* kind)
        : path(filePath)
        , reader(filePath, {maxBytes, kind})
    {
    }
    Result read(char* into, qint64 most, qint64& got) override
    {
        got = 0;
        if (!opened) {
            opened = true;
            if (Result open = reader.open(); !open)
                return open;
        }
        return reader.read(into, most, got);
    }
    Result finish() override { return reader.finish(); }
    qint64 lineAt(qint64 offset) override
    {
        qint64 line = 1;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return line;
        std::vector<char> chunk(size_t(64) << 10);
        for (qint64 done = 0; done < offset;) {
            const qint64 n = file.read(chunk.data(), std::min<qint64>(qint64(chunk.size()), offset - done));
            if (n <= 0)
                break;
            line += std::count(chunk.data(), chunk.data() + n, '\n');
            done += n;
        }
        return line;
    }

private:
    QString path;
    PieceReader reader;
    bool opened = false;
};

class MemorySource : public SclSource {
public:
    explicit MemorySource(const QByteArray& bytes)
        : data(bytes)
    {
    }
    Result read(char* into, qint64 most, qint64& got) override
    {
        got = std::min(most, qint64(data.size()) - done);
        std::memcpy(into, data.constData() + done, size_t(got));
        done += got;
        return Result::success();
    }
    Result finish() override { return Result::success(); }
    qint64 lineAt(qint64 offset) override
    {
        const qint64 upTo = std::clamp<qint64>(offset, 0, data.size());
        return 1 + std::count(data.constData(), data.constData() + upTo, '\n');
    }

private:
    const QByteArray& data;
    qint64 done = 0;
};

} // namespace

pugi::xml_encoding detectXmlEncoding(const char* text, size_t size)
{
    const auto* data = reinterpret_cast<const unsigned char*>(text);
    if (size < 4)
        return pugi::encoding_utf8;
    const unsigned d0 = data[0], d1 = data[1], d2 = data[2], d3 = data[3];
    if (d0 == 0 && d1 == 0 && d2 == 0xfe && d3 == 0xff)
        return pugi::encoding_utf32_be;
    if (d0 == 0xff && d1 == 0xfe && d2 == 0 && d3 == 0)
        return pugi::encoding_utf32_le;
    if (d0 == 0xfe && d1 == 0xff)
        return pugi::encoding_utf16_be;
    if (d0 == 0xff && d1 == 0xfe)
        return pugi::encoding_utf16_le;
    if (d0 == 0xef && d1 == 0xbb && d2 == 0xbf)
        return pugi::encoding_utf8;
    if (d0 == 0 && d1 == 0 && d2 == 0 && d3 == '<')
        return pugi::encoding_utf32_be;
    if (d0 == '<' && d1 == 0 && d2 == 0 && d3 == 0)
        return pugi::encoding_utf32_le;
    if (d0 == 0 && d1 == '<')
        return pugi::encoding_utf16_be;
    if (d0 == '<' && d1 == 0)
        return pugi::encoding_utf16_le;
    std::string_view encoding;
    if (d0 == '<' && d1 == '?' && d2 == 'x' && d3 == 'm' && declaredEncoding(data, size, encoding)
        && (equalsIgnoringCase(encoding, "iso-8859-1") || equalsIgnoringCase(encoding, "latin1")))
        return pugi::encoding_latin1;
    return pugi::encoding_utf8;
}

std::unique_ptr<SclSource> sclFileSource(const QString& path, qint64 maxBytes, const char* kind)
{
    return std::make_unique<FileSource>(path, maxBytes, kind);
}

std::unique_ptr<SclSource> sclMemorySource(const QByteArray& data) { return std::make_unique<MemorySource>(data); }

SclScanOutcome scanScl(SclSource& source, const QString& path, const SclScanHandler& handler)
{
    return Scanner(source, path, handler).run();
}

pugi::xml_parse_result parseSclElement(SclElementText& element, pugi::xml_document& doc)
{
    pugi::xml_parse_result parsed
        = doc.load_buffer_inplace(element.bytes.data(), size_t(element.bytes.size()), sclParseFlags, pugi::encoding_utf8);
    if (!parsed)
        parsed.offset += ptrdiff_t(element.offset);
    return parsed;
}

Result sclParseError(const QString& path, const pugi::xml_parse_result& result, SclSource& source)
{
    return xmlParseErrorOnLine(path, result, source.lineAt(qint64(result.offset < 0 ? 0 : result.offset)));
}

void setSclScanPieceForTests(qint64 bytes) { pieceForTests() = bytes; }
