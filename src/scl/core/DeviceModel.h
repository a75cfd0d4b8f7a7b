#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

// The IEC 61850 model of one server, read from one SCL file: a strict ownership tree in
// document order. Strings are the model's own; nothing links back to the XML document.

class DataAttribute {
public:
    QString reference;
    QString fc;
    QString bType;
    QString name;
    std::vector<std::unique_ptr<DataAttribute>> attributes;
    QString desc = {}; // of the DA or BDA element in the type definitions

    bool isLeaf() const { return attributes.empty(); }
    DataAttribute* findAttribute(const QString& attributeName) const;
    DataAttribute* firstLeaf() const;
};

class DataObject {
public:
    QString name;
    std::vector<std::unique_ptr<DataObject>> dataObjects;
    std::vector<std::unique_ptr<DataAttribute>> attributes;
    QString desc = {};

    DataObject* findDataObject(const QString& dataObjectName) const;
    // Searches the attributes and their components, not the sub data objects.
    DataAttribute* findAttribute(const QString& attributeName) const;
    DataAttribute* firstLeaf() const;
    // The same with the functional constraint `fc` (none: any): the first attribute of that name
    // with it; the leftmost leaf of the first attribute with it, else of the first sub data
    // object that has one.
    DataAttribute* findAttribute(const QString& attributeName, const QString& fc) const;
    DataAttribute* firstLeaf(const QString& fc) const;
};

class DataSet {
public:
    QString name;
    QString reference; // the node's prefix, class and instance, then the name (E1CTRL/Q0XCBR1.DS1)
    QString gooseName;
    std::vector<DataAttribute*> attributes; // members, owned by the data object trees of the same device
    QString desc = {};

    // Earlier versions looked a member up by its node's class alone (the first node of that
    // class) and left the node's prefix and instance out of the data set's reference; access
    // files they wrote hold that reading. Kept only where it differs from the one above.
    struct ClassOnlyReading {
        QString reference; // E1CTRL/XCBR.DS1
        // One per member the file names that either reading finds, in file order: the member
        // (null when only the class finds one) and the class-only member (null when only the
        // full name of the node finds one).
        std::vector<std::pair<DataAttribute*, DataAttribute*>> pairs;

        std::vector<DataAttribute*> members() const;
    };
    std::unique_ptr<ClassOnlyReading> classOnly = {};
};

class LogicalNode {
public:
    QString lnClass;
    QString lnType;
    QString prefix;
    QString inst;
    std::vector<std::unique_ptr<DataObject>> dataObjects;
    std::vector<std::unique_ptr<DataSet>> dataSets;
    QString desc = {};

    DataObject* findDataObject(const QString& name) const;
    // Prefix, class and instance: the node's name in references (Q0XCBR1).
    QString fullName() const { return prefix + lnClass + inst; }
};

class LogicalDevice {
public:
    QString name;
    std::vector<std::unique_ptr<LogicalNode>> logicalNodes;
    QString desc = {};

    // The first logical node of that class; prefix and instance are not compared.
    LogicalNode* findLogicalNode(const QString& lnClass) const;
    // The logical node of that prefix, class and instance (LLN0: of that class, which a logical
    // device has once and which has neither prefix nor instance).
    LogicalNode* findLogicalNode(const QString& prefix, const QString& lnClass, const QString& inst) const;
};

class Ied {
public:
    QString name;
    QString fileName;
    // A device listed in the access file whose SCL file is not in the catalog: kept, empty,
    // at its position so that the entries' device indexes still point at the right devices.
    bool fileMissing = false;
    // Why the catalog file could not be read, for a placeholder whose file is there but unreadable.
    QString fileError;
    // A placeholder whose file is read but no longer holds the IED of its stored name (`name`):
    // another IED of the file is never taken in its place. fileError says so.
    bool iedNotInFile = false;
    std::vector<std::unique_ptr<LogicalDevice>> logicalDevices;
    QString desc = {};
    // The IP addresses of the IED's access points in the file's Communication section.
    QStringList ipAddresses = {};

    LogicalDevice* findLogicalDevice(const QString& deviceName) const;
    // The server's address for new entries: the IED's only IP address; empty when the file
    // gives none or several.
    QString serverAddress() const { return ipAddresses.size() == 1 ? ipAddresses.front() : QString(); }
};
