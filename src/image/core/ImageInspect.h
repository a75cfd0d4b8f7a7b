#pragma once
#include <QString>
#include <QtGlobal>
#include <span>
#include <vector>

namespace Image {

// A device image decoded into text for an engineer: every field by name, addresses resolved
// to the strings they point at, the checksum checked. `Problems` counts what is not as a
// build writes it (wrong checksum, changed fixed word, pointer outside the file...).
struct InspectedField {
    QString record; // "Parameter block", "Header", "Variable 3", "Data set 1, attribute 2"
    QString name;
    QString value; // as shown, an address as the string it points at
    bool operator==(const InspectedField&) const = default;
};
struct Inspection {
    QString text;
    int problems = 0;
    // Every field decoded, in file order, for comparing two images field by field.
    std::vector<InspectedField> fields;
};

// Tells a parameter block from request tables by their content and describes it.
Inspection inspectImage(std::span<const quint8> bytes);
Inspection describeParameterBlock(std::span<const quint8> bytes);
Inspection describeRequestTables(std::span<const quint8> bytes, quint32 base);

} // namespace Image
