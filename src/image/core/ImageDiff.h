#pragma once
#include "base/Result.h"
#include "image/core/ConfigurationDiff.h"
#include <QtGlobal>
#include <span>

// Compares two device images as `inspect` decodes them, field by field: records by their place
// ("Variable 3"), fields by name, a string by its text rather than by the address it lies at,
// so that a longer string before it is no difference of every later one. `item` prefixes each
// record (a file name, or empty). An image that is neither a parameter block nor request tables,
// or two images of different kinds, is an error naming the files.
Result compareImages(const QString& beforeFile, std::span<const quint8> before, const QString& afterFile,
    std::span<const quint8> after, const QString& item, Differences& differences);
