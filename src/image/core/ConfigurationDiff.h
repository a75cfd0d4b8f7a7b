#pragma once
#include "access/core/AccessFileModel.h"
#include "base/Result.h"
#include "comm/core/CommunicationSettings.h"
#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

class ConfigurationPaths;
class TextTable;

// What differs between two configurations (or a configuration and what was last sent to the
// device): one entry per setting, catalog file, device, row or field, in the order an engineer
// reads them. The one comparison behind `swquelmor-cli diff` and the update summary.
struct Difference {
    enum class Part { Setting, CatalogFile, Device, Variable, DataSet, Member, Image };
    enum class Change { Added, Removed, Changed };
    Part part = Part::Setting;
    Change change = Change::Changed;
    QString item; // key, file name, "IED - file", reference, or image record
    QString field; // what changed in a Changed entry
    QString before;
    QString after;
    bool operator==(const Difference&) const = default;
};
using Differences = std::vector<Difference>;

// One side of a comparison: what goes into the device images and where it comes from.
struct ConfigurationContent {
    bool hasCommunicationFile = false;
    CommunicationSettings settings = defaultCommunicationSettings();
    std::map<QString, QByteArray> catalog; // file name -> SHA-256 of its bytes, in hex
    AccessFileModel access;
};

// The SHA-256 of every file of the catalog folder (none when there is no folder), leaving out
// what interrupted saves left there; an unreadable file is an error naming it.
Result hashCatalogFolder(const QString& folder, std::map<QString, QByteArray>& hashes);

// Reads the communication file, the access file and the catalog of `configuration`. A missing
// file is empty, as the image build takes it; a file that cannot be read or parsed is an error.
Result readConfigurationContent(const ConfigurationPaths& configuration, ConfigurationContent& content);

// Everything that differs from `before` to `after`. Settings by key; catalog files by name and
// content hash; devices by "IED - file"; variables and data sets matched by reference (the
// second row of one reference with the second, and so on), each field compared, a row's device
// by the IED and file it names rather than by its position in the list; data set members
// compared in order.
Differences compareConfigurations(const ConfigurationContent& before, const ConfigurationContent& after);

// One readable line: "variable IED1LD0/MMXU1.TotW.mag.f: Position: 10 -> 12".
QString differenceLine(const Difference& difference, const TextTable& texts);
// The differences as CSV records with a heading: part, item, change, field, old, new.
QByteArray differencesCsv(const Differences& differences);
