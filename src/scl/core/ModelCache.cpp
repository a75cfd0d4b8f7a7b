#include "scl/core/ModelCache.h"
#include "scl/core/SclReader.h"
#include <QFileInfo>
#include <unordered_set>

namespace {

// A file changed twice within the file system's timestamp resolution could keep its size and
// time: only a stamp older than this is trusted.
constexpr qint64 settledMs = 2000;

// What the allocator adds to every block it hands out.
constexpr qint64 blockOverhead = 16;

// Adds up a model's blocks; a string the reader shares among objects counts once.
class ModelBytes {
public:
    qint64 total = 0;

    void add(qint64 objectSize) { total += blockOverhead + objectSize; }
    void add(const QString& text)
    {
        if (text.isEmpty() || (!text.isDetached() && !shared.insert(text.constData()).second))
            return;
        total += blockOverhead + 16 + 2 * (text.capacity() + 1);
    }
    template <typename T> void add(const std::vector<T>& list)
    {
        if (list.capacity())
            add(qint64(list.capacity() * sizeof(T)));
    }

    void add(const DataAttribute& da)
    {
        add(qint64(sizeof da));
        for (const QString* text : {&da.reference, &da.fc, &da.bType, &da.name, &da.desc})
            add(*text);
        add(da.attributes);
        for (const auto& component : da.attributes)
            add(*component);
    }
    void add(const DataObject& dobj)
    {
        add(qint64(sizeof dobj));
        add(dobj.name);
        add(dobj.desc);
        add(dobj.dataObjects);
        add(dobj.attributes);
        for (const auto& sub : dobj.dataObjects)
            add(*sub);
        for (const auto& da : dobj.attributes)
            add(*da);
    }
    void add(const DataSet& ds)
    {
        add(qint64(sizeof ds));
        for (const QString* text : {&ds.name, &ds.reference, &ds.gooseName, &ds.desc})
            add(*text);
        add(ds.attributes);
        if (ds.classOnly) {
            add(qint64(sizeof *ds.classOnly));
            add(ds.classOnly->reference);
            add(ds.classOnly->pairs);
        }
    }
    void add(const LogicalNode& ln)
    {
        add(qint64(sizeof ln));
        for (const QString* text : {&ln.lnClass, &ln.lnType, &ln.prefix, &ln.inst, &ln.desc})
            add(*text);
        add(ln.dataObjects);
        add(ln.dataSets);
        for (const auto& dobj : ln.dataObjects)
            add(*dobj);
        for (const auto& ds : ln.dataSets)
            add(*ds);
    }
    void add(const Ied& device)
    {
        add(qint64(sizeof device));
        for (const QString* text : {&device.name, &device.fileName, &device.fileError, &device.desc})
            add(*text);
        for (const QString& address : device.ipAddresses)
            add(address);
        add(device.logicalDevices);
        for (const auto& ld : device.logicalDevices) {
            add(qint64(sizeof *ld));
            add(ld->name);
            add(ld->desc);
            add(ld->logicalNodes);
            for (const auto& ln : ld->logicalNodes)
                add(*ln);
        }
    }

private:
    std::unordered_set<const void*> shared;
};

} // namespace

Result ModelCache::take(const QString& path, const QString& iedName, std::unique_ptr<Ied>& device)
{
    const QFileInfo info(path);
    Entry entry{info.absoluteFilePath(), iedName, info.size(), info.lastModified(), {}, {}};
    for (auto it = idle.begin(); it != idle.end(); ++it) {
        if (it->path == entry.path && it->iedName == iedName && it->size == entry.size && it->modified == entry.modified) {
            device = std::move(it->model);
            lent.insert_or_assign(device.get(), std::move(*it));
            idle.erase(it);
            return Result::success();
        }
    }
    ++reads;
    const Result read = readSclFile(path, iedName, device);
    if (read && device && info.exists() && entry.modified.msecsTo(QDateTime::currentDateTimeUtc()) > settledMs) {
        entry.modelName = device->name;
        lent.insert_or_assign(device.get(), std::move(entry));
    }
    return read;
}

void ModelCache::giveBack(std::unique_ptr<Ied> device)
{
    const auto it = lent.find(device.get());
    if (it == lent.end())
        return;
    Entry entry = std::move(it->second);
    lent.erase(it);
    // The device lent may have been destroyed and another made at its address since.
    if (device->name != entry.modelName || device->fileName != QFileInfo(entry.path).fileName())
        return;
    entry.bytes = estimatedModelBytes(*device);
    if (entry.bytes > budget)
        return;
    qint64 kept = entry.bytes;
    for (const Entry& other : idle)
        kept += other.bytes;
    auto oldest = idle.begin();
    for (; oldest != idle.end() && kept > budget; ++oldest)
        kept -= oldest->bytes;
    idle.erase(idle.begin(), oldest);
    entry.model = std::move(device);
    idle.push_back(std::move(entry));
}

void ModelCache::dropIdle() { idle.clear(); }

qint64 estimatedModelBytes(const Ied& device)
{
    ModelBytes bytes;
    bytes.add(device);
    return bytes.total;
}

ModelCache& catalogModels()
{
    static ModelCache cache;
    return cache;
}
