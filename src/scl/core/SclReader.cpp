#include "scl/core/SclReader.h"
#include "base/Files.h"
#include "base/TextNumbers.h"
#include "base/XmlFile.h"
#include "scl/core/SclIedList.h"
#include "scl/core/SclScan.h"
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QStringBuilder>
#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Attribute names are compared exactly as written too. Comments are not even parsed, so
// enumerations never see them.

namespace {

using Nodes = std::vector<pugi::xml_node>;

// Every child element named `name` (or `other`, when given), in document order.
Nodes children(const pugi::xml_node& parent, const char* name, const char* other = nullptr)
{
    Nodes nodes;
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (isElement(n, name) || (other && isElement(n, other)))
            nodes.push_back(n);
    return nodes;
}

const char* attr(const pugi::xml_node& node, const char* name) { return node.attribute(name).value(); }

// Descriptions given on the instance (the desc of DOI, SDI and DAI) are this device's own words
// for its data ("Test mode" on LLN0.Mod): they take the place of the type's and show as those do.
template <typename Item> Item* itemNamed(const std::vector<std::unique_ptr<Item>>& items, const char* name)
{
    const QString wanted = QString::fromUtf8(name);
    for (const auto& item : items)
        if (item->name == wanted)
            return item.get();
    return nullptr;
}

void takeInstanceDescription(const pugi::xml_node& instance, QString& desc)
{
    if (const char* given = attr(instance, "desc"); *given)
        desc = QString::fromUtf8(given);
}

void describeAttribute(const pugi::xml_node& instance, DataAttribute& da)
{
    takeInstanceDescription(instance, da.desc);
    for (pugi::xml_node n = instance.first_child(); n; n = n.next_sibling())
        if (isElement(n, "SDI") || isElement(n, "DAI"))
            if (DataAttribute* component = itemNamed(da.attributes, attr(n, "name")))
                describeAttribute(n, *component);
}

void describeDataObject(const pugi::xml_node& instance, DataObject& dataObject)
{
    takeInstanceDescription(instance, dataObject.desc);
    for (pugi::xml_node n = instance.first_child(); n; n = n.next_sibling()) {
        if (!isElement(n, "SDI") && !isElement(n, "DAI"))
            continue;
        const char* name = attr(n, "name");
        if (DataObject* sub = isElement(n, "SDI") ? itemNamed(dataObject.dataObjects, name) : nullptr)
            describeDataObject(n, *sub);
        else if (DataAttribute* da = itemNamed(dataObject.attributes, name))
            describeAttribute(n, *da);
    }
}

// Every type definition by id, built once per file: a look-up per data object stays cheap
// however many thousand types a substation file holds. All definitions sharing an id are
// kept, in document order; definitions without id are left out.
class TypeIndex {
public:
    explicit TypeIndex(const pugi::xml_node& dtt)
    {
        for (pugi::xml_node n = dtt.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element)
                continue;
            const pugi::xml_attribute id = n.attribute("id");
            if (!id)
                continue;
            if (std::strcmp(n.name(), "LNodeType") == 0)
                lNodeTypes[id.value()].push_back(n);
            else if (std::strcmp(n.name(), "DOType") == 0)
                doTypes[id.value()].push_back(n);
            else if (std::strcmp(n.name(), "DAType") == 0)
                daTypes[id.value()].push_back(n);
        }
    }
    const Nodes& lNodeType(std::string_view id) const { return find(lNodeTypes, id); }
    const Nodes& doType(std::string_view id) const { return find(doTypes, id); }
    const Nodes& daType(std::string_view id) const { return find(daTypes, id); }

private:
    // Keys point into the parsed document, which outlives the index.
    using Map = std::unordered_map<std::string_view, Nodes>;
    Map lNodeTypes, doTypes, daTypes;

    static const Nodes& find(const Map& map, std::string_view id)
    {
        static const Nodes none;
        const auto it = map.find(id);
        return it == map.end() ? none : it->second;
    }
};

// A data set member as an FCDA element names it.
struct MemberNames {
    QString ldInst, prefix, lnClass, lnInst, doName, daName, fc;
};

// Resolves data set members as the finders do (first logical device of that instance, the
// logical node of that prefix, class and instance, depth-first first data object and attribute
// of that name and functional constraint), through indexes built on first use, so that many
// members stay linear. It also gives the member that earlier versions found through the first
// node of the class alone, whatever the constraint, so that what they stored is known again.
class MemberResolver {
public:
    explicit MemberResolver(const Ied& device)
    {
        for (const auto& ld : device.logicalDevices)
            if (!logicalDevices.contains(ld->name))
                logicalDevices.insert(ld->name, ld.get());
    }

    DataAttribute* resolve(const MemberNames& names)
    {
        LogicalDevice* ld = logicalDevice(names);
        if (!ld)
            return nullptr;
        // LLN0 is once in a logical device, without prefix or instance, however a file names it.
        const bool lln0 = names.lnClass == u"LLN0";
        const QString key = lln0 ? names.lnClass : nodeKey(names.prefix, names.lnClass, names.lnInst);
        LogicalNode* ln = (lln0 ? classIndex(*ld) : nameIndex(*ld)).value(key);
        DataObject* dataObject = ln ? doIndex(*ln).value(names.doName) : nullptr;
        if (!dataObject)
            return nullptr;
        if (names.daName.isEmpty())
            return dataObject->firstLeaf(names.fc);
        DataAttribute* first = daIndex(*dataObject).value(names.daName);
        if (!first || names.fc.isEmpty() || first->fc == names.fc)
            return first;
        return dataObject->findAttribute(names.daName, names.fc);
    }

    DataAttribute* resolveByClass(const MemberNames& names)
    {
        LogicalDevice* ld = logicalDevice(names);
        LogicalNode* ln = ld ? classIndex(*ld).value(names.lnClass) : nullptr;
        DataObject* dataObject = ln ? doIndex(*ln).value(names.doName) : nullptr;
        if (!dataObject)
            return nullptr;
        return names.daName.isEmpty() ? dataObject->firstLeaf() : daIndex(*dataObject).value(names.daName);
    }

private:
    QHash<QString, LogicalDevice*> logicalDevices;
    std::unordered_map<const LogicalDevice*, QHash<QString, LogicalNode*>> byClass, byName;
    std::unordered_map<const LogicalNode*, QHash<QString, DataObject*>> dataObjects;
    std::unordered_map<const DataObject*, QHash<QString, DataAttribute*>> dataAttributes;

    LogicalDevice* logicalDevice(const MemberNames& names) const
    {
        if (names.ldInst.isEmpty() || names.lnClass.isEmpty() || names.doName.isEmpty())
            return nullptr;
        return logicalDevices.value(names.ldInst);
    }
    // The three parts apart, so that no two nodes share a key.
    static QString nodeKey(const QString& prefix, const QString& lnClass, const QString& inst)
    {
        return prefix % u'\x1F' % lnClass % u'\x1F' % inst;
    }
    template <typename T> static void addFirst(QHash<QString, T*>& index, const QString& name, T* item)
    {
        if (!index.contains(name))
            index.insert(name, item);
    }
    // Pre-order, so the first entry of a name is the one a depth-first search finds.
    template <typename T>
    static void addTree(QHash<QString, T*>& index, const std::vector<std::unique_ptr<T>>& list,
        const std::vector<std::unique_ptr<T>>& (*children)(const T&))
    {
        for (const auto& item : list) {
            addFirst(index, item->name, item.get());
            addTree(index, children(*item), children);
        }
    }
    static const std::vector<std::unique_ptr<DataObject>>& subDOs(const DataObject& d) { return d.dataObjects; }
    static const std::vector<std::unique_ptr<DataAttribute>>& components(const DataAttribute& a) { return a.attributes; }

    const QHash<QString, LogicalNode*>& classIndex(const LogicalDevice& ld)
    {
        auto [it, added] = byClass.try_emplace(&ld);
        if (added)
            for (const auto& ln : ld.logicalNodes)
                addFirst(it->second, ln->lnClass, ln.get());
        return it->second;
    }
    const QHash<QString, LogicalNode*>& nameIndex(const LogicalDevice& ld)
    {
        auto [it, added] = byName.try_emplace(&ld);
        if (added)
            for (const auto& ln : ld.logicalNodes)
                addFirst(it->second, nodeKey(ln->prefix, ln->lnClass, ln->inst), ln.get());
        return it->second;
    }
    const QHash<QString, DataObject*>& doIndex(const LogicalNode& ln)
    {
        auto [it, added] = dataObjects.try_emplace(&ln);
        if (added)
            addTree(it->second, ln.dataObjects, &subDOs);
        return it->second;
    }
    const QHash<QString, DataAttribute*>& daIndex(const DataObject& dataObject)
    {
        auto [it, added] = dataAttributes.try_emplace(&dataObject);
        if (added)
            addTree(it->second, dataObject.attributes, &components);
        return it->second;
    }
};

class SclDecoder {
public:
    SclDecoder(const QString& filePath, const SclLimits& sclLimits)
        : path(filePath)
        , limits(sclLimits)
    {
    }

    // The model of the IED element `ied` with the type definitions of `dtt`; its addresses from
    // the Communication element `communication` (may be empty).
    Result decodeDevice(const pugi::xml_node& ied, const pugi::xml_node& dtt, const pugi::xml_node& communication, Ied& device);

private:
    const QString& path;
    const SclLimits& limits;
    const TypeIndex* types = nullptr;
    // Types being expanded on the current path, to stop at a type that contains itself.
    std::vector<std::string_view> doPath, daPath;
    // What the model holds and what reading it took, against the limits.
    qint64 dataObjects = 0, attributes = 0, typeElementsRead = 0, referenceBytes = 0;
    int deepest = 0;
    Result failure;
    // Names, functional constraints and basic types repeat endlessly: share one string each.
    std::unordered_map<std::string_view, QString> strings;

    const QString& text(const char* text)
    {
        auto [it, added] = strings.try_emplace(text);
        if (added)
            it->second = QString::fromUtf8(text);
        return it->second;
    }
    bool failed() const { return !failure.ok; }
    // The message names the file and the limit passed, then what the reading reached.
    void fail(int textNo, qint64 limit)
    {
        failure = Result::failed(textNo,
            {QDir::toNativeSeparators(path), QString::number(limit), QString::number(dataObjects), QString::number(attributes),
                QString::number(deepest)});
    }
    // False (and a failure) once the model or the work of reading it grows beyond reason: a
    // large real device stays well inside, a trap of types that expand into each other does not.
    bool withinLimits()
    {
        if (failed())
            return false;
        if (dataObjects + attributes > limits.maxObjects)
            fail(Text::ErrorSclObjectLimit, limits.maxObjects);
        else if (typeElementsRead > typeReadsPerObject * limits.maxObjects)
            fail(Text::ErrorSclTypeReadLimit, typeReadsPerObject * limits.maxObjects);
        else if (referenceBytes > limits.maxReferenceBytes)
            fail(Text::ErrorSclReferenceLimit, limits.maxReferenceBytes >> 20);
        return !failed();
    }
    // A reference the model keeps; references of logical devices and nodes count too, so that
    // huge names repeated many times cannot keep the reader copying for ever.
    bool spend(const QString& reference)
    {
        referenceBytes += 2 * reference.size();
        return withinLimits();
    }
    bool addDataObject(const QString& reference)
    {
        ++dataObjects;
        return spend(reference);
    }
    bool addAttribute(const QString& reference)
    {
        ++attributes;
        return spend(reference);
    }
    // Each type definition and each of its children looked at counts, so that huge
    // definitions used many times still end in bounded time.
    bool visit()
    {
        ++typeElementsRead;
        return withinLimits();
    }
    bool enter(std::vector<std::string_view>& typePath, const char* type)
    {
        const int depth = int(doPath.size() + daPath.size());
        if (depth >= limits.maxDepth) {
            if (!failed())
                fail(Text::ErrorSclDepthLimit, limits.maxDepth);
            return false;
        }
        typePath.push_back(type);
        deepest = std::max(deepest, depth + 1);
        return true;
    }
    static bool onPath(const std::vector<std::string_view>& path, std::string_view type)
    {
        for (std::string_view t : path)
            if (t == type)
                return true;
        return false;
    }

    void decodeLDevice(const pugi::xml_node& element, const QString& strReference, LogicalDevice& ld, bool dataSetSearch,
        MemberResolver* resolver);
    void decodeLn(const pugi::xml_node& element, const QString& strReference, LogicalNode& ln);
    void decodeDo(const pugi::xml_node& element, const QString& strReference, DataObject& dataObject);
    void decodeDa(const pugi::xml_node& element, const QString& strReference, const QString& fcFather, DataAttribute& da);
    void decodeLnDataSet(const pugi::xml_node& element, const QString& strReference, LogicalNode& ln, MemberResolver& resolver);
    void decodeDataSet(const pugi::xml_node& element, const QString& strReference, const QString& classOnlyReference,
        DataSet& dataSet, MemberResolver& resolver);
    void decodeLnGoose(const pugi::xml_node& element, LogicalNode& ln, QHash<QString, DataSet*>& dataSets);
};

Result SclDecoder::decodeDevice(
    const pugi::xml_node& ied, const pugi::xml_node& dtt, const pugi::xml_node& communication, Ied& device)
{
    const TypeIndex index(dtt);
    types = &index;
    device.name = QString::fromUtf8(attr(ied, "name"));
    device.desc = QString::fromUtf8(attr(ied, "desc"));
    device.ipAddresses = iedIpAddresses(communication, device.name);
    const pugi::xml_node server = firstChild(firstChild(ied, "AccessPoint"), "Server");
    const Nodes ldElements = children(server, "LDevice");

    // Structure pass, then data sets: a member may live in a logical device read later.
    for (size_t k = 0; k < ldElements.size() && !failed(); ++k) {
        device.logicalDevices.push_back(std::make_unique<LogicalDevice>());
        decodeLDevice(ldElements[k], device.name, *device.logicalDevices.back(), false, nullptr);
    }
    MemberResolver resolver(device);
    for (size_t k = 0; k < ldElements.size() && !failed(); ++k)
        decodeLDevice(ldElements[k], device.name, *device.logicalDevices[k], true, &resolver);
    return failure;
}

void SclDecoder::decodeLDevice(
    const pugi::xml_node& element, const QString& strReference, LogicalDevice& ld, bool dataSetSearch, MemberResolver* resolver)
{
    ld.name = QString::fromUtf8(attr(element, "inst"));
    ld.desc = text(attr(element, "desc"));
    const QString reference = strReference + ld.name;
    if (!spend(reference))
        return;
    const Nodes lnElements = children(element, "LN0", "LN");
    for (size_t k = 0; k < lnElements.size() && !failed(); ++k) {
        if (!dataSetSearch) {
            ld.logicalNodes.push_back(std::make_unique<LogicalNode>());
            decodeLn(lnElements[k], reference, *ld.logicalNodes.back());
        } else if (k < ld.logicalNodes.size()) {
            decodeLnDataSet(lnElements[k], reference, *ld.logicalNodes[k], *resolver);
        }
    }
}

void SclDecoder::decodeLn(const pugi::xml_node& element, const QString& strReference, LogicalNode& ln)
{
    ln.lnClass = text(attr(element, "lnClass"));
    ln.lnType = text(attr(element, "lnType"));
    ln.prefix = text(attr(element, "prefix"));
    ln.inst = text(attr(element, "inst"));
    ln.desc = text(attr(element, "desc"));
    if (ln.lnType.isEmpty())
        return;
    const QString reference = strReference % u'/' % ln.prefix % ln.lnClass % ln.inst;
    if (!spend(reference))
        return;
    for (const pugi::xml_node& type : types->lNodeType(attr(element, "lnType")))
        for (pugi::xml_node n = type.first_child(); visit() && n; n = n.next_sibling()) {
            if (!isElement(n, "DO"))
                continue;
            ln.dataObjects.push_back(std::make_unique<DataObject>());
            decodeDo(n, reference, *ln.dataObjects.back());
        }
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling())
        if (isElement(n, "DOI"))
            if (DataObject* dataObject = itemNamed(ln.dataObjects, attr(n, "name")))
                describeDataObject(n, *dataObject);
}

void SclDecoder::decodeDo(const pugi::xml_node& element, const QString& strReference, DataObject& dataObject)
{
    dataObject.name = text(attr(element, "name"));
    dataObject.desc = text(attr(element, "desc"));
    const QString reference = strReference % u'.' % dataObject.name;
    if (!addDataObject(reference))
        return;
    const char* type = attr(element, "type");
    // A type already being expanded above this data object would repeat forever.
    if (!*type || onPath(doPath, type) || !enter(doPath, type))
        return;
    for (const pugi::xml_node& doType : types->doType(type)) {
        for (pugi::xml_node n = doType.first_child(); visit() && n; n = n.next_sibling()) {
            if (isElement(n, "SDO")) {
                dataObject.dataObjects.push_back(std::make_unique<DataObject>());
                decodeDo(n, reference, *dataObject.dataObjects.back());
            } else if (isElement(n, "DA")) {
                dataObject.attributes.push_back(std::make_unique<DataAttribute>());
                decodeDa(n, reference, QString(), *dataObject.attributes.back());
            }
        }
    }
    doPath.pop_back();
}

void SclDecoder::decodeDa(const pugi::xml_node& element, const QString& strReference, const QString& fcFather, DataAttribute& da)
{
    da.name = text(attr(element, "name"));
    da.reference = strReference % u'.' % da.name;
    if (!addAttribute(da.reference))
        return;
    da.bType = text(attr(element, "bType"));
    da.desc = text(attr(element, "desc"));
    const pugi::xml_attribute fc = element.attribute("fc");
    da.fc = fc ? text(fc.value()) : fcFather;
    // Enumerations are leaves; a type already being expanded above this attribute would
    // repeat forever.
    const pugi::xml_attribute type = element.attribute("type");
    if (!type || da.bType == u"Enum" || onPath(daPath, type.value()) || !enter(daPath, type.value()))
        return;
    for (const pugi::xml_node& daType : types->daType(type.value()))
        for (pugi::xml_node n = daType.first_child(); visit() && n; n = n.next_sibling()) {
            if (!isElement(n, "BDA"))
                continue;
            da.attributes.push_back(std::make_unique<DataAttribute>());
            decodeDa(n, da.reference, da.fc, *da.attributes.back());
        }
    daPath.pop_back();
}

void SclDecoder::decodeLnDataSet(
    const pugi::xml_node& element, const QString& strReference, LogicalNode& ln, MemberResolver& resolver)
{
    if (!*attr(element, "lnType"))
        return;
    // The node's full name, as in the references of its data objects.
    const QString reference = strReference % u'/' % ln.fullName();
    if (!spend(reference))
        return;
    const QString classOnlyReference = strReference % u'/' % ln.lnClass;
    for (pugi::xml_node n = element.first_child(); n && !failed(); n = n.next_sibling()) {
        if (!isElement(n, "DataSet"))
            continue;
        ln.dataSets.push_back(std::make_unique<DataSet>());
        decodeDataSet(n, reference, classOnlyReference, *ln.dataSets.back(), resolver);
    }
    QHash<QString, DataSet*> byName; // filled on the first GOOSE control block
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling())
        if (isElement(n, "GSEControl"))
            decodeLnGoose(n, ln, byName);
}

void SclDecoder::decodeDataSet(const pugi::xml_node& element, const QString& strReference, const QString& classOnlyReference,
    DataSet& dataSet, MemberResolver& resolver)
{
    dataSet.name = QString::fromUtf8(attr(element, "name"));
    dataSet.desc = text(attr(element, "desc"));
    dataSet.reference = strReference % u'.' % dataSet.name;
    if (!spend(dataSet.reference))
        return;
    DataSet::ClassOnlyReading classOnly{classOnlyReference % u'.' % dataSet.name, {}};
    bool differs = classOnly.reference != dataSet.reference;
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) {
        if (!isElement(n, "FCDA"))
            continue;
        // Names are compared whole: a daName such as mag.f finds nothing and is dropped.
        const MemberNames names{text(attr(n, "ldInst")), text(attr(n, "prefix")), text(attr(n, "lnClass")),
            text(attr(n, "lnInst")), text(attr(n, "doName")), text(attr(n, "daName")), text(attr(n, "fc"))};
        DataAttribute* member = resolver.resolve(names);
        DataAttribute* byClass = resolver.resolveByClass(names);
        if (member)
            dataSet.attributes.push_back(member);
        if (member || byClass)
            classOnly.pairs.emplace_back(member, byClass);
        differs = differs || member != byClass;
    }
    if (differs)
        dataSet.classOnly = std::make_unique<DataSet::ClassOnlyReading>(std::move(classOnly));
}

void SclDecoder::decodeLnGoose(const pugi::xml_node& element, LogicalNode& ln, QHash<QString, DataSet*>& dataSets)
{
    const char* name = attr(element, "name");
    const char* datSet = attr(element, "datSet");
    if (!*name || !*datSet)
        return;
    if (dataSets.isEmpty())
        for (const auto& dataSet : ln.dataSets)
            if (!dataSets.contains(dataSet->name))
                dataSets.insert(dataSet->name, dataSet.get());
    if (DataSet* dataSet = dataSets.value(QString::fromUtf8(datSet)))
        dataSet->gooseName = QString::fromUtf8(name);
}

Result outOfMemory(const QString& path, qint64 size)
{
    return Result::failed(Text::ErrorSclOutOfMemory, {QDir::toNativeSeparators(path), QLocale::c().formattedDataSize(size)});
}

// The parser's refusal, with its line counted in the unparsed bytes.
Result parseFailure(const QString& path, const pugi::xml_parse_result& result, const char* data, size_t size)
{
    if (result.status == pugi::status_out_of_memory)
        return outOfMemory(path, qint64(size));
    return xmlParseError(path, result, data, size);
}

Result decode(const pugi::xml_node& ied, const pugi::xml_node& dtt, const pugi::xml_node& communication, const QString& path,
    std::unique_ptr<Ied>& device, const SclLimits& limits)
{
    auto built = std::make_unique<Ied>();
    built->fileName = QFileInfo(path).fileName();
    // Without an IED or type templates the device stays empty, its name unread.
    if (ied && dtt) {
        SclDecoder decoder(path, limits);
        if (auto decoded = decoder.decodeDevice(ied, dtt, communication, *built); !decoded)
            return decoded;
    }
    device = std::move(built);
    return Result::success();
}

// The IED element called `iedName` among the children of SCL, else the first IED element.
pugi::xml_node chooseIed(const pugi::xml_node& scl, const QByteArray& iedName)
{
    pugi::xml_node first;
    for (pugi::xml_node n = scl.first_child(); n; n = n.next_sibling()) {
        if (!isElement(n, "IED"))
            continue;
        if (!iedName.isEmpty() && iedName == attr(n, "name"))
            return n;
        if (!first)
            first = n;
    }
    return first;
}

// Parses a copy in place, as the parser treats the buffer's last byte differently when it
// copies it itself; the bytes stay unparsed for the line of an error.
Result readWhole(const char* data, size_t size, const QString& path, const QString& iedName, std::unique_ptr<Ied>& device,
    const SclLimits& limits)
{
    std::unique_ptr<char[]> copy(new char[size]);
    std::memcpy(copy.get(), data, size);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(copy.get(), size, sclParseFlags);
    if (!parsed)
        return parseFailure(path, parsed, data, size);
    const pugi::xml_node scl = firstChild(doc, "SCL");
    return decode(chooseIed(scl, iedName.toUtf8()), firstChild(scl, "DataTypeTemplates"), firstChild(scl, "Communication"), path,
        device, limits);
}

// The `name` of an IED as the parser gives it (references and blanks in the value decoded),
// taken from its start tag alone.
QByteArray iedNameOf(std::string_view startTag)
{
    std::string tag(startTag);
    if (tag.size() < 2 || tag[tag.size() - 2] != '/')
        tag.insert(tag.size() - 1, 1, '/');
    pugi::xml_document doc;
    if (!doc.load_buffer(tag.data(), tag.size(), sclParseFlags, pugi::encoding_utf8))
        return {};
    return attr(doc.first_child(), "name");
}

// One scan of the whole file, keeping only the chosen IED element (the first one until one of
// that name comes), the type templates and the Communication section; then those are parsed.
// `wholeFile` gives the bytes of a file that is not UTF-8, which the parser converts as a whole.
template <typename WholeFile>
Result readStream(SclSource& source, const QString& path, const QString& iedName, std::unique_ptr<Ied>& device,
    const SclLimits& limits, WholeFile wholeFile)
{
    const QByteArray wanted = iedName.toUtf8();
    std::optional<SclElementText> ied, templates, communication;
    bool found = false; // the IED of that name is kept
    bool match = false; // the IED being kept is of that name
    SclScanHandler handler;
    handler.keep = [&](SclPart part, std::string_view startTag) {
        if (part != SclPart::Ied)
            return true;
        if (found)
            return false;
        match = !wanted.isEmpty() && iedNameOf(startTag) == wanted;
        return match || !ied;
    };
    handler.take = [&](SclElementText&& element) {
        if (element.part == SclPart::Ied) {
            found = match;
            ied = std::move(element);
        } else {
            (element.part == SclPart::DataTypeTemplates ? templates : communication) = std::move(element);
        }
        return Result::success();
    };
    const SclScanOutcome scanned = scanScl(source, path, handler);
    if (scanned.otherEncoding) {
        QByteArray data;
        if (Result read = wholeFile(data); !read)
            return read;
        return readWhole(data.constData(), size_t(data.size()), path, iedName, device, limits);
    }
    if (!scanned.result)
        return scanned.result;
    if (!ied || !templates)
        return decode({}, {}, {}, path, device, limits);
    pugi::xml_document iedDocument, templatesDocument, communicationDocument;
    for (auto [doc, element] : {std::pair{&iedDocument, &ied}, std::pair{&templatesDocument, &templates},
             std::pair{&communicationDocument, &communication}}) {
        if (!*element)
            continue;
        // Not expected after the scan.
        if (const pugi::xml_parse_result parsed = parseSclElement(**element, *doc); !parsed) {
            if (parsed.status == pugi::status_out_of_memory)
                throw std::bad_alloc();
            return sclParseError(path, parsed, source);
        }
    }
    return decode(
        iedDocument.first_child(), templatesDocument.first_child(), communicationDocument.first_child(), path, device, limits);
}

// Runs a reading: running out of memory on the way is an error, not the end of the program.
template <typename Read> Result withEnoughMemory(const QString& path, qint64 size, std::unique_ptr<Ied>& device, Read read)
{
    try {
        return read();
    } catch (const std::bad_alloc&) {
        device.reset();
        return outOfMemory(path, size);
    }
}

} // namespace

Result readSclData(
    const QByteArray& data, const QString& path, const QString& iedName, std::unique_ptr<Ied>& device, const SclLimits& limits)
{
    device.reset();
    return withEnoughMemory(path, data.size(), device, [&] {
        const std::unique_ptr<SclSource> source = sclMemorySource(data);
        return readStream(*source, path, iedName, device, limits, [&](QByteArray& whole) {
            whole = data;
            return Result::success();
        });
    });
}

Result readSclDataFully(
    const QByteArray& data, const QString& path, const QString& iedName, std::unique_ptr<Ied>& device, const SclLimits& limits)
{
    device.reset();
    return withEnoughMemory(path, data.size(), device,
        [&] { return readWhole(data.constData(), size_t(data.size()), path, iedName, device, limits); });
}

Result readSclFile(const QString& path, const QString& iedName, std::unique_ptr<Ied>& device, const SclLimits& limits)
{
    device.reset();
    if (!QFileInfo::exists(path)) {
        device = std::make_unique<Ied>();
        device->fileName = QFileInfo(path).fileName();
        return Result::success();
    }
    // Read in pieces with checked reads, never mapped: a file that another program shortens
    // under a mapping kills the process when the parse touches the lost pages.
    const ReadLimit limit{limits.maxFileBytes, sclFileLimit.kind};
    return withEnoughMemory(path, QFileInfo(path).size(), device, [&] {
        const std::unique_ptr<SclSource> source = sclFileSource(path, limit.bytes, limit.kind);
        return readStream(
            *source, path, iedName, device, limits, [&](QByteArray& whole) { return readWholeFile(path, whole, limit); });
    });
}
