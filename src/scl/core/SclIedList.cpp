#include "scl/core/SclFiles.h"
#include "scl/core/SclIedList.h"
#include "base/Files.h"
#include "base/XmlFile.h"
#include "scl/core/SclScan.h"
#include <QHash>
#include <cstring>
#include <optional>

namespace {

template <typename Visit> void forEachChild(const pugi::xml_node& parent, const char* name, Visit visit)
{
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (isElement(n, name))
            visit(n);
}

QString attr(const pugi::xml_node& node, const char* name) { return QString::fromUtf8(node.attribute(name).value()); }

// IP addresses by IED name, for the IEDs `wanted` accepts.
template <typename Wanted> QHash<QString, QStringList> ipAddressesByIed(const pugi::xml_node& communication, Wanted wanted)
{
    QHash<QString, QStringList> addresses;
    forEachChild(communication, "SubNetwork", [&](const pugi::xml_node& subNetwork) {
        forEachChild(subNetwork, "ConnectedAP", [&](const pugi::xml_node& ap) {
            const QString ied = attr(ap, "iedName");
            if (!wanted(ied))
                return;
            forEachChild(firstChild(ap, "Address"), "P", [&](const pugi::xml_node& p) {
                const QString ip = QString::fromUtf8(p.child_value()).trimmed();
                QStringList& list = addresses[ied];
                if (attr(p, "type") == u"IP" && !ip.isEmpty() && !list.contains(ip))
                    list << ip;
            });
        });
    });
    return addresses;
}

IedSummary summaryOf(const pugi::xml_node& ied)
{
    IedSummary summary;
    summary.name = attr(ied, "name");
    summary.desc = attr(ied, "desc");
    summary.manufacturer = attr(ied, "manufacturer");
    summary.type = attr(ied, "type");
    forEachChild(firstChild(firstChild(ied, "AccessPoint"), "Server"), "LDevice", [&](const pugi::xml_node& ld) {
        ++summary.logicalDevices;
        for (pugi::xml_node n = ld.first_child(); n; n = n.next_sibling())
            if (isElement(n, "LN0") || isElement(n, "LN"))
                ++summary.logicalNodes;
    });
    return summary;
}

void addAddresses(const pugi::xml_node& communication, std::vector<IedSummary>& ieds)
{
    const QHash<QString, QStringList> addresses = ipAddressesByIed(communication, [](const QString&) { return true; });
    for (IedSummary& ied : ieds)
        ied.ipAddresses = addresses.value(ied.name);
}

// Parses the whole file, as other encodings are converted by the parser as a whole.
Result listFromDocument(const QByteArray& data, const QString& path, std::vector<IedSummary>& ieds)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(data.constData(), size_t(data.size()), sclParseFlags);
    if (!parsed)
        return xmlParseError(path, parsed, data.constData(), size_t(data.size()));
    const pugi::xml_node scl = firstChild(doc, "SCL");
    forEachChild(scl, "IED", [&](const pugi::xml_node& ied) { ieds.push_back(summaryOf(ied)); });
    addAddresses(firstChild(scl, "Communication"), ieds);
    return Result::success();
}

} // namespace

namespace {

// One IED parsed at a time as the scan finds it: a station file's list never holds the
// document, nor the bytes, of the whole file.
template <typename WholeFile>
Result listFromScan(SclSource& source, const QString& path, std::vector<IedSummary>& ieds, WholeFile wholeFile)
{
    ieds.clear();
    std::optional<SclElementText> communication;
    pugi::xml_document doc;
    SclScanHandler handler;
    handler.keep = [](SclPart part, std::string_view) { return part != SclPart::DataTypeTemplates; };
    handler.take = [&](SclElementText&& element) {
        if (element.part == SclPart::Communication) {
            communication = std::move(element);
            return Result::success();
        }
        // Not expected after the scan of the element.
        if (const pugi::xml_parse_result parsed = parseSclElement(element, doc); !parsed)
            return sclParseError(path, parsed, source);
        ieds.push_back(summaryOf(doc.first_child()));
        return Result::success();
    };
    const SclScanOutcome scanned = scanScl(source, path, handler);
    if (scanned.otherEncoding) {
        ieds.clear();
        QByteArray data;
        if (Result read = wholeFile(data); !read)
            return read;
        return listFromDocument(data, path, ieds);
    }
    if (!scanned.result) {
        ieds.clear();
        return scanned.result;
    }
    if (communication) {
        if (const pugi::xml_parse_result parsed = parseSclElement(*communication, doc); !parsed) {
            ieds.clear();
            return sclParseError(path, parsed, source);
        }
        addAddresses(doc.first_child(), ieds);
    }
    return Result::success();
}

} // namespace

Result listSclIeds(const QByteArray& data, const QString& path, std::vector<IedSummary>& ieds)
{
    const std::unique_ptr<SclSource> source = sclMemorySource(data);
    return listFromScan(*source, path, ieds, [&](QByteArray& whole) {
        whole = data;
        return Result::success();
    });
}

Result listSclIedsOfFile(const QString& path, std::vector<IedSummary>& ieds)
{
    const std::unique_ptr<SclSource> source = sclFileSource(path, sclFileLimit.bytes, sclFileLimit.kind);
    return listFromScan(*source, path, ieds, [&](QByteArray& whole) { return readWholeFile(path, whole, sclFileLimit); });
}

int preferredIed(const std::vector<IedSummary>& ieds)
{
    for (size_t i = 0; i < ieds.size(); ++i)
        if (!ieds[i].isClient() && !ieds[i].listed)
            return int(i);
    for (size_t i = 0; i < ieds.size(); ++i)
        if (!ieds[i].isClient())
            return int(i);
    return 0;
}

QStringList iedIpAddresses(const pugi::xml_node& communication, const QString& iedName)
{
    return ipAddressesByIed(communication, [&](const QString& ied) { return ied == iedName; }).value(iedName);
}
