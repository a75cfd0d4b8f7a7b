#pragma once
#include "support/ImageTestSupport.h"

// A configuration mapping one relay of tests/fixtures/impact, whose SCL file relay.cid comes in
// versions: v1 (IED Relay1: LD0/MMXU1.TotW and .Hz FLOAT32, LD0/GGIO1.AnIn1.mag.i INT32, data
// set LLN0.Measures with TotW.q and AnIn1.q); v2 (Hz removed, AnIn1.mag.i FLOAT32, AnIn1.t added
// to Measures); renamed (v1 with the IED called Relay2); station (v1 with the IED called Relay9,
// after a client stub Client1).
namespace RelayFixture {

using namespace ImageTest;

inline QString relayFile(const QString& version) { return Fixture(QStringLiteral("impact/%1/relay.cid").arg(version)); }

inline Attrs variable(const char* bType, const char* reference, int position)
{
    return With(exampleVariable(),
        {{"bType", bType}, {"Reference", QString::fromLatin1(reference)}, {"Position", QString::number(position)}});
}

// Rows 1 and 4 stay in every version; v2 drops row 2's attribute and changes row 3's type.
inline std::vector<Attrs> variables()
{
    return {variable("FLOAT32", "Relay1LD0/MMXU1.TotW.mag.f", 10), variable("FLOAT32", "Relay1LD0/MMXU1.Hz.mag.f", 20),
        variable("INT32", "Relay1LD0/GGIO1.AnIn1.mag.i", 30), variable("Quality", "Relay1LD0/MMXU1.TotW.q", 40)};
}

inline QByteArray measures()
{
    const auto member = [](const char* reference, int position) {
        return With(exampleMember(1),
            {{"bType", "Quality"}, {"Reference", QString::fromLatin1(reference)}, {"Position", QString::number(position)}});
    };
    return dataSet(With(exampleDataSet(), {{"Reference", "Relay1LD0/LLN0.Measures"}}),
        {member("Relay1LD0/MMXU1.TotW.q", 100), member("Relay1LD0/GGIO1.AnIn1.q", 104)});
}

inline QByteArray accessFile(const std::vector<Attrs>& rows = variables(), const QByteArray& dataSets = measures())
{
    QByteArray list;
    for (const Attrs& v : rows)
        list += Element("DA_Item", v);
    return "<IEC_68850_Client><List_ICD_Files><ICD_File Name=\"Relay1\" FileName=\"relay.cid\"/></List_ICD_Files>"
           "<List_DA_Selected>"
        + list + "</List_DA_Selected><List_DataSet_Selected>" + dataSets
        + "</List_DataSet_Selected></IEC_68850_Client><!--SW_VERSION = 1.000-->";
}

// The catalog copy of relay.cid in `version`.
inline void writeCatalogCopy(const QString& configurationFolder, const QString& version)
{
    const QString catalog = ConfigurationPaths(configurationFolder).catalogFolder();
    QDir().mkpath(catalog);
    writeTestFile(joinPath(catalog, QStringLiteral("relay.cid")), readTestFile(relayFile(version)));
}

// A configuration whose catalog holds relay.cid in `version` and whose access file maps it.
inline void writeConfiguration(const Project& project, const QString& version, const QByteArray& access = accessFile())
{
    writeCatalogCopy(project.state.configurationFolder, version);
    writeTestFile(project.paths().accessFile(), access);
    project.writeParGenFile(defaultCommunicationSettings());
}

} // namespace RelayFixture
