#pragma once
#include "base/Version.h"
#include <QString>

inline const QString SoftwareCode = QStringLiteral("SWQuelmor");
inline const QString SoftwareDescription = QStringLiteral("IEC61850 Client / EtherNet/IP - Converter");
// The version of the package, --version and the About window alike.
inline const QString SoftwareVersion = QStringLiteral(SWQ_VERSION);
// The version as the maker's version service numbers versions, "d.ddd" read as four digits
// (1.002 is 1002): the major version, then minor and patch as one digit and two (1.0.2 is 1002).
constexpr int softwareVersionNumber = SWQ_VERSION_MAJOR * 1000 + SWQ_VERSION_MINOR * 100 + SWQ_VERSION_PATCH;
inline const QString MakerLabel = QStringLiteral("Tessav");

inline QString mainWindowTitle()
{
    return MakerLabel + QStringLiteral(" - Configurator SWQuelmor - IEC61850 Client / EtherNet/IP ");
}
