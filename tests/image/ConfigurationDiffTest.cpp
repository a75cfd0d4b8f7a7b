#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include "image/core/ConfigurationDiff.h"
#include "image/core/ImageDiff.h"
#include "support/ImageTestSupport.h"
#include <QCryptographicHash>
#include <functional>
#include <gtest/gtest.h>

using namespace ImageTest;
using Image::DeviceImage;

namespace {

// What one side of a comparison holds, written as a configuration folder.
struct Side {
    CommunicationSettings settings = defaultCommunicationSettings();
    std::vector<Attrs> variables = {exampleVariable()};
    std::vector<std::vector<Attrs>> members = {exampleMembers()};
    Attrs dataSetAttrs = exampleDataSet();
    std::map<QString, QByteArray> extraCatalog = {{QStringLiteral("Relay.cid"), "<SCL/>"}};

    void write(const Project& p) const
    {
        p.writeParGenFile(settings);
        QByteArray dataSets;
        for (const auto& m : members)
            dataSets += dataSet(dataSetAttrs, m);
        p.writeAccess(accessFileXml(variables, dataSets));
        for (const auto& [name, bytes] : extraCatalog)
            writeTestFile(joinPath(p.paths().catalogFolder(), name), bytes);
    }
};

QString sha(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}

struct DiffCase {
    const char* name;
    std::function<void(Side&)> change; // turns the first configuration into the second
    QStringList lines;
};

void PrintTo(const DiffCase& c, std::ostream* out) { *out << c.name; }

const QString variable = QStringLiteral("LD0/MMXU1.TotW.mag.f");

const DiffCase diffCases[] = {
    {"Equal", [](Side&) {}, {}},
    {"SettingChanged", [](Side& s) { s.settings["EtherNetIP_IP4"] = "6"; }, {"setting EtherNetIP_IP4: 5 -> 6"}},
    {"CatalogFileChanged", [](Side& s) { s.extraCatalog["Relay.cid"] = "<SCL></SCL>"; },
        {"catalog file Relay.cid: SHA-256: " + sha("<SCL/>") + " -> " + sha("<SCL></SCL>")}},
    {"CatalogFileAdded", [](Side& s) { s.extraCatalog["Station.scd"] = "<SCL/>"; }, {"catalog file Station.scd: added"}},
    {"CatalogFileRemoved", [](Side& s) { s.extraCatalog.clear(); }, {"catalog file Relay.cid: removed"}},
    {"RowAdded",
        [](Side& s) {
            s.variables.push_back(With(exampleVariable(), {{"Reference", "LD0/MMXU1.TotVAr.mag.f"}}));
        },
        {"variable LD0/MMXU1.TotVAr.mag.f: added"}},
    {"RowRemoved", [](Side& s) { s.variables.clear(); }, {"variable " + variable + ": removed"}},
    {"RowFieldsChanged",
        [](Side& s) {
            s.variables[0] = With(exampleVariable(), {{"Position", "12"}, {"Mnemonic", "P total"}});
        },
        {"variable " + variable + ": Position: 10 -> 12", "variable " + variable + ": Mnemonic: Total power -> P total"}},
    // Two rows of one reference are told apart by their order.
    {"SecondRowOfOneReference",
        [](Side& s) {
            s.variables = {exampleVariable(), With(exampleVariable(), {{"ReadWrite", "Write"}})};
        },
        {"variable " + variable + " #2: added"}},
    {"DataSetFieldChanged",
        [](Side& s) {
            s.dataSetAttrs = With(exampleDataSet(), {{"Time", "1000"}});
        },
        {"data set IED1LD0/LLN0.DS1: Time: 2000 -> 1000"}},
    {"MemberFieldChanged",
        [](Side& s) {
            s.members[0][1] = With(exampleMember(2), {{"Position", "200"}});
        },
        {"data set IED1LD0/LLN0.DS1, member 2 (IED1LD0/GGIO1.AnIn2.mag.i): Position: 108 -> 200"}},
    {"MemberAdded", [](Side& s) { s.members[0].push_back(exampleMember(4)); },
        {"data set IED1LD0/LLN0.DS1, member 4 (IED1LD0/GGIO1.AnIn4.mag.i): added"}},
    {"MemberRemoved", [](Side& s) { s.members[0].pop_back(); },
        {"data set IED1LD0/LLN0.DS1, member 3 (IED1LD0/GGIO1.AnIn3.mag.i): removed"}},
    // Members are compared in order: their place is their place in what the device receives.
    {"MembersSwapped", [](Side& s) { std::swap(s.members[0][1], s.members[0][2]); },
        {"data set IED1LD0/LLN0.DS1, member 2 (IED1LD0/GGIO1.AnIn2.mag.i): Reference: IED1LD0/GGIO1.AnIn2.mag.i -> "
         "IED1LD0/GGIO1.AnIn3.mag.i",
            "data set IED1LD0/LLN0.DS1, member 2 (IED1LD0/GGIO1.AnIn2.mag.i): Position: 108 -> 112",
            "data set IED1LD0/LLN0.DS1, member 3 (IED1LD0/GGIO1.AnIn3.mag.i): Reference: IED1LD0/GGIO1.AnIn3.mag.i -> "
            "IED1LD0/GGIO1.AnIn2.mag.i",
            "data set IED1LD0/LLN0.DS1, member 3 (IED1LD0/GGIO1.AnIn3.mag.i): Position: 112 -> 108"}},
    {"DataSetRemoved", [](Side& s) { s.members.clear(); }, {"data set IED1LD0/LLN0.DS1: removed"}},
    // A value holding a placeholder is shown as it is.
    {"ValueWithPercentSigns",
        [](Side& s) {
            s.variables[0] = With(exampleVariable(), {{"Mnemonic", "%1 %2"}});
        },
        {"variable " + variable + ": Mnemonic: Total power -> %1 %2"}},
};

class ConfigurationDiffCases : public testing::TestWithParam<DiffCase> { };

TEST_P(ConfigurationDiffCases, ListsWhatChanged)
{
    const DiffCase& c = GetParam();
    Project a, b;
    Side before, after;
    c.change(after);
    before.write(a);
    after.write(b);
    ConfigurationContent first, second;
    ASSERT_TRUE(readConfigurationContent(a.paths(), first).ok);
    ASSERT_TRUE(readConfigurationContent(b.paths(), second).ok);
    const TextTable texts;
    QStringList lines;
    for (const Difference& d : compareConfigurations(first, second))
        lines << differenceLine(d, texts);
    EXPECT_EQ(lines, c.lines);
    // The other way round, every addition is a removal and every change goes back.
    QStringList back;
    for (const Difference& d : compareConfigurations(second, first))
        back << differenceLine(d, texts);
    EXPECT_EQ(back.size(), lines.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationDiffCases, testing::ValuesIn(diffCases), [](const auto& row) { return std::string(row.param.name); });

TEST(ConfigurationDiff, ARowKeepsItsDeviceWhenADeviceBeforeItIsRemoved)
{
    Project a, b;
    Side side;
    side.write(a);
    side.write(b);
    // In b the same IED stands second, after a device that no row uses.
    QByteArray xml = readTestFile(b.paths().accessFile());
    xml.replace("<List_ICD_Files>", "<List_ICD_Files><ICD_File Name=\"Spare\" FileName=\"Relay.cid\"/>");
    xml.replace("Index=\"0\"", "Index=\"1\"");
    writeTestFile(b.paths().accessFile(), xml);
    ConfigurationContent first, second;
    ASSERT_TRUE(readConfigurationContent(a.paths(), first).ok);
    ASSERT_TRUE(readConfigurationContent(b.paths(), second).ok);
    const Differences d = compareConfigurations(first, second);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(differenceLine(d[0], TextTable()), "device Spare - Relay.cid: added");
}

TEST(ConfigurationDiff, CsvNamesPartItemChangeFieldAndBothValues)
{
    const Differences d = {{Difference::Part::Setting, Difference::Change::Changed, "EtherNetIP_IP4", {}, "5", "6"},
        {Difference::Part::Member, Difference::Change::Changed, "DS1\t2\tIED1LD0/GGIO1.AnIn2.mag.i", "Mnemonic", "", "a, \"b\""}};
    EXPECT_EQ(differencesCsv(d),
        "part,item,change,field,old,new\n"
        "setting,EtherNetIP_IP4,changed,,5,6\n"
        "member,\"DS1, member 2 (IED1LD0/GGIO1.AnIn2.mag.i)\",changed,Mnemonic,,\"a, \"\"b\"\"\"\n");
}

TEST(ConfigurationDiff, UnreadableFilesAreErrors)
{
    Project p;
    Side().write(p);
    writeTestFile(p.paths().accessFile(), "<IEC_68850_Client><List_DA_Selected><DA_Item Index=\"0\"/>");
    ConfigurationContent content;
    EXPECT_FALSE(readConfigurationContent(p.paths(), content).ok);
    writeTestFile(p.paths().accessFile(), accessFileXml({exampleVariable()}));
    writeTestFile(p.paths().communicationFile(), "<Par_Gen>");
    EXPECT_FALSE(readConfigurationContent(p.paths(), content).ok);
}

// Images built from two configurations that differ in one value.
struct ImagePair {
    DeviceImage before, after;
};
void buildPair(ImagePair& pair, const Attrs& changes)
{
    Project a, b;
    Side first, second;
    second.variables[0] = With(exampleVariable(), changes);
    first.write(a);
    second.write(b);
    ASSERT_TRUE(pair.before.buildImages(a.paths(), u'.').ok);
    ASSERT_TRUE(pair.after.buildImages(b.paths(), u'.').ok);
}

QStringList imageLines(std::span<const quint8> a, std::span<const quint8> b)
{
    Differences d;
    EXPECT_TRUE(compareImages("a.bin", a, "b.bin", b, "bank2.bin", d).ok);
    QStringList lines;
    for (const Difference& x : d)
        lines << differenceLine(x, TextTable());
    return lines;
}

TEST(ImageDiff, TwoImagesDifferingInOneFieldGiveThatField)
{
    ImagePair pair;
    buildPair(pair, {{"Position", "12"}});
    EXPECT_EQ(imageLines(pair.before.bank2(), pair.after.bank2()), QStringList{"image bank2.bin Variable 1: position: 10 -> 12"});
    EXPECT_EQ(imageLines(pair.before.bank1(), pair.after.bank1()), QStringList{});
}

// A longer string moves every string after it: the strings are compared, not their addresses.
TEST(ImageDiff, StringsAreComparedByTextNotByAddress)
{
    ImagePair pair;
    buildPair(pair, {{"IPAddress", "192.168.0.100"}});
    EXPECT_EQ(imageLines(pair.before.bank2(), pair.after.bank2()),
        QStringList{"image bank2.bin Variable 1: hostname_Add: \"192.168.0.10\" -> \"192.168.0.100\""});
}

TEST(ImageDiff, ImagesOfTwoKindsOrNoImageAreErrors)
{
    ImagePair pair;
    buildPair(pair, {});
    Differences d;
    EXPECT_EQ(
        compareImages("a.bin", pair.before.bank1(), "b.bin", pair.after.bank2(), {}, d).textNumber, Text::ErrorImagesOfTwoKinds);
    const quint8 junk[] = {1, 2, 3};
    EXPECT_EQ(compareImages("a.bin", junk, "b.bin", pair.after.bank2(), {}, d).textNumber, Text::ErrorNotAnImage);
    EXPECT_TRUE(d.empty());
}

} // namespace
