#include "image/core/ImageDiff.h"
#include "base/TextNumbers.h"
#include "image/core/ImageInspect.h"
#include <QDir>
#include <QHash>
#include <utility>

namespace {

struct Record {
    QString title;
    std::vector<std::pair<QString, QString>> fields; // name, value
};

std::vector<Record> recordsOf(const Image::Inspection& inspection)
{
    std::vector<Record> records;
    for (const Image::InspectedField& f : inspection.fields) {
        if (records.empty() || records.back().title != f.record)
            records.push_back({f.record, {}});
        records.back().fields.emplace_back(f.name, f.value);
    }
    return records;
}

// The kind of image: the first record's title ("Parameter block" or "Header"); empty for none.
QString kindOf(const std::vector<Record>& records) { return records.empty() ? QString() : records.front().title; }

} // namespace

Result compareImages(const QString& beforeFile, std::span<const quint8> before, const QString& afterFile,
    std::span<const quint8> after, const QString& item, Differences& differences)
{
    const Image::Inspection a = Image::inspectImage(before), b = Image::inspectImage(after);
    const std::vector<Record> ra = recordsOf(a), rb = recordsOf(b);
    if (ra.empty())
        return Result::failed(Text::ErrorNotAnImage, {QDir::toNativeSeparators(beforeFile), a.text.trimmed()});
    if (rb.empty())
        return Result::failed(Text::ErrorNotAnImage, {QDir::toNativeSeparators(afterFile), b.text.trimmed()});
    if (kindOf(ra) != kindOf(rb))
        return Result::failed(
            Text::ErrorImagesOfTwoKinds, {QDir::toNativeSeparators(beforeFile), QDir::toNativeSeparators(afterFile)});
    auto itemOf = [&](const QString& title) { return item.isEmpty() ? title : item + u' ' + title; };
    QHash<QString, size_t> inAfter;
    for (size_t i = 0; i < rb.size(); ++i)
        inAfter.insert(rb[i].title, i);
    QHash<QString, size_t> inBefore;
    for (size_t i = 0; i < ra.size(); ++i) {
        inBefore.insert(ra[i].title, i);
        const auto other = inAfter.constFind(ra[i].title);
        if (other == inAfter.cend()) {
            differences.push_back({Difference::Part::Image, Difference::Change::Removed, itemOf(ra[i].title), {}, {}, {}});
            continue;
        }
        const Record& r = rb[*other];
        // Fields by name, in order; a record the file ends inside has fewer.
        for (size_t f = 0; f < std::max(ra[i].fields.size(), r.fields.size()); ++f) {
            const bool inA = f < ra[i].fields.size(), inB = f < r.fields.size();
            const QString name = inA ? ra[i].fields[f].first : r.fields[f].first;
            const QString va = inA ? ra[i].fields[f].second : QString(), vb = inB ? r.fields[f].second : QString();
            if (va != vb || !inA || !inB)
                differences.push_back({Difference::Part::Image, Difference::Change::Changed, itemOf(ra[i].title), name, va, vb});
        }
    }
    for (const Record& r : rb)
        if (!inBefore.contains(r.title))
            differences.push_back({Difference::Part::Image, Difference::Change::Added, itemOf(r.title), {}, {}, {}});
    return Result::success();
}
