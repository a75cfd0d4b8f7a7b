#include "scl/core/DeviceModel.h"

namespace {

// Depth-first, pre-order search through a list and the lists below each entry.
template <typename T, typename Children>
T* findDepthFirst(const std::vector<std::unique_ptr<T>>& list, const QString& name, Children children)
{
    for (const auto& item : list) {
        if (item->name == name)
            return item.get();
        if (T* found = findDepthFirst(children(*item), name, children))
            return found;
    }
    return nullptr;
}

const auto subDOs = [](const DataObject& d) -> const std::vector<std::unique_ptr<DataObject>>& { return d.dataObjects; };
const auto components = [](const DataAttribute& a) -> const std::vector<std::unique_ptr<DataAttribute>>& { return a.attributes; };

DataAttribute* firstLeafOf(const std::vector<std::unique_ptr<DataAttribute>>& list)
{
    if (list.empty())
        return nullptr;
    DataAttribute* first = list.front().get();
    return first->isLeaf() ? first : first->firstLeaf();
}

} // namespace

DataAttribute* DataAttribute::findAttribute(const QString& attributeName) const
{
    return findDepthFirst(attributes, attributeName, components);
}
DataAttribute* DataAttribute::firstLeaf() const { return firstLeafOf(attributes); }

DataObject* DataObject::findDataObject(const QString& dataObjectName) const
{
    return findDepthFirst(dataObjects, dataObjectName, subDOs);
}
DataAttribute* DataObject::findAttribute(const QString& attributeName) const
{
    return findDepthFirst(attributes, attributeName, components);
}
DataAttribute* DataObject::firstLeaf() const { return firstLeafOf(attributes); }

DataAttribute* DataObject::findAttribute(const QString& attributeName, const QString& fc) const
{
    if (fc.isEmpty())
        return findAttribute(attributeName);
    // Components inherit their attribute's constraint unless they name their own.
    DataAttribute* found = nullptr;
    const auto search = [&](const auto& self, const std::vector<std::unique_ptr<DataAttribute>>& list) -> bool {
        for (const auto& a : list) {
            if (a->name == attributeName && a->fc == fc) {
                found = a.get();
                return true;
            }
            if (self(self, a->attributes))
                return true;
        }
        return false;
    };
    search(search, attributes);
    return found;
}

DataAttribute* DataObject::firstLeaf(const QString& fc) const
{
    if (fc.isEmpty())
        return firstLeaf();
    for (const auto& a : attributes)
        if (a->fc == fc)
            return a->isLeaf() ? a.get() : a->firstLeaf();
    // Values of that constraint may live only in the sub data objects (phsA.cVal of a WYE).
    for (const auto& d : dataObjects)
        if (DataAttribute* leaf = d->firstLeaf(fc))
            return leaf;
    return nullptr;
}

DataObject* LogicalNode::findDataObject(const QString& name) const { return findDepthFirst(dataObjects, name, subDOs); }

LogicalNode* LogicalDevice::findLogicalNode(const QString& lnClass) const
{
    for (const auto& ln : logicalNodes)
        if (ln->lnClass == lnClass)
            return ln.get();
    return nullptr;
}

LogicalNode* LogicalDevice::findLogicalNode(const QString& prefix, const QString& lnClass, const QString& inst) const
{
    if (lnClass == u"LLN0")
        return findLogicalNode(lnClass);
    for (const auto& ln : logicalNodes)
        if (ln->lnClass == lnClass && ln->prefix == prefix && ln->inst == inst)
            return ln.get();
    return nullptr;
}

std::vector<DataAttribute*> DataSet::ClassOnlyReading::members() const
{
    std::vector<DataAttribute*> list;
    for (const auto& [member, classOnlyMember] : pairs)
        if (classOnlyMember)
            list.push_back(classOnlyMember);
    return list;
}

LogicalDevice* Ied::findLogicalDevice(const QString& deviceName) const
{
    for (const auto& ld : logicalDevices)
        if (ld->name == deviceName)
            return ld.get();
    return nullptr;
}
