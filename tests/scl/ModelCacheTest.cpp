#include "scl/SclTestData.h"
#include "scl/core/ModelCache.h"
#include "support/TestSupport.h"
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QDateTime anHourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);

} // namespace

TEST(ModelCache, AModelGivenBackIsTakenAgainWhileItsFileIsUnchanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("A.icd");
    writeTestFile(path, testScl("IED1"));
    setModifiedTime(path, anHourAgo);
    ModelCache cache;
    std::unique_ptr<Ied> device;

    struct Step {
        const char* what;
        std::function<void()> before;
        QString iedName;
        bool read; // whether the file is read
    };
    const Step steps[] = {
        {"first", [] {}, {}, true},
        {"unchanged", [] {}, {}, false},
        {"another IED name", [] {}, "IED2", true},
        {"the first name again", [] {}, {}, false},
        {"newer", [&] { setModifiedTime(path, anHourAgo.addSecs(1)); }, {}, true},
        {"longer, same time",
            [&] {
                writeTestFile(path, testScl("IED10"));
                setModifiedTime(path, anHourAgo.addSecs(1));
            },
            {}, true},
        {"idle models dropped", [&] { cache.dropIdle(); }, {}, true},
        {"written just now", [&] { writeTestFile(path, testScl("IED11")); }, {}, true},
        {"and read again", [] {}, {}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        const int reads = cache.fileReads();
        ASSERT_TRUE(cache.take(path, step.iedName, device).ok);
        EXPECT_EQ(cache.fileReads() - reads, step.read ? 1 : 0);
        EXPECT_EQ(device->fileName, "A.icd");
        cache.giveBack(std::move(device));
    }
    // A device the cache did not lend is not kept.
    auto other = std::make_unique<Ied>();
    other->fileName = "A.icd";
    other->name = "IED11";
    cache.giveBack(std::move(other));
    const int reads = cache.fileReads();
    ASSERT_TRUE(cache.take(path, {}, device).ok);
    EXPECT_EQ(cache.fileReads() - reads, 1);
}

// Models nobody uses stay within the cache's budget: one larger than it is not kept, and the one
// given back longest ago makes room for a newer one.
TEST(ModelCache, IdleModelsStayWithinTheBudget)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("A.icd"), b = dir.filePath("B.icd");
    writeTestFile(a, testScl("IED1"));
    writeTestFile(b, testScl("IED2"));
    setModifiedTime(a, anHourAgo);
    setModifiedTime(b, anHourAgo);
    std::unique_ptr<Ied> model;
    ASSERT_TRUE(ModelCache().take(a, {}, model).ok);
    const qint64 oneModel = estimatedModelBytes(*model);
    EXPECT_GT(oneModel, 1000);

    const struct {
        const char* what;
        qint64 budget;
        bool aKept, bKept;
    } cases[] = {
        {"room for both", 3 * oneModel, true, true},
        {"room for one: the newer stays", oneModel * 3 / 2, false, true},
        {"no room", oneModel / 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModelCache cache(c.budget);
        std::unique_ptr<Ied> fromA, fromB;
        ASSERT_TRUE(cache.take(a, {}, fromA).ok);
        ASSERT_TRUE(cache.take(b, {}, fromB).ok);
        cache.giveBack(std::move(fromA));
        cache.giveBack(std::move(fromB));
        int reads = cache.fileReads();
        ASSERT_TRUE(cache.take(b, {}, fromB).ok);
        EXPECT_EQ(cache.fileReads() - reads, c.bKept ? 0 : 1) << "B";
        reads = cache.fileReads();
        ASSERT_TRUE(cache.take(a, {}, fromA).ok);
        EXPECT_EQ(cache.fileReads() - reads, c.aKept ? 0 : 1) << "A";
    }
}
