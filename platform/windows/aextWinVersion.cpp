// The name and edition of the running Windows version, decided from the
// system's version and system information records.
#include <cstring>

#include "aextLineWriter.h"
#include "aextWinLogic.h"

namespace {

// ProductType 1 marks a workstation. Every other value takes the server branch in the name and
// edition choices.
constexpr std::uint8_t Workstation = 1;
constexpr std::uint16_t ArchitectureX86 = 0;
constexpr std::uint16_t ArchitectureItanium = 6;
constexpr std::uint16_t ArchitectureX64 = 9;

// Flags of SuiteMask. Each one is tested with a bitwise AND, and the order of the tests decides
// which one wins when several are set.
constexpr std::uint16_t SuiteEnterprise = 0x0002;
constexpr std::uint16_t SuiteDatacenter = 0x0080;
constexpr std::uint16_t SuitePersonal = 0x0200;
constexpr std::uint16_t SuiteBlade = 0x0400;
constexpr std::uint16_t SuiteStorageServer = 0x2000;
constexpr std::uint16_t SuiteComputeServer = 0x4000;
constexpr std::uint16_t SuiteHomeServer = 0x8000;

// Nothing is written for a null or zero-size buffer. Otherwise the text goes through LineWriter.
void SetEdition(char* edition, std::size_t size, const char* text) {
    if (edition != nullptr && size > 0) {
        LineWriter line(edition, size);
        line.Append(text);
    }
}

// Covers major version 6, choosing between the workstation name and the server name for minor
// versions 0 to 2. Any other minor version gives the plain "Windows".
const char* VersionSixName(const WindowsVersionInfo& version) {
    bool workstation = version.ProductType == Workstation;
    switch (version.MinorVersion) {
    case 0:
        return workstation ? "Windows Vista" : "Windows Server 2008";
    case 1:
        return workstation ? "Windows 7" : "Windows Server 2008 R2";
    case 2:
        return workstation ? "Windows 8" : "Windows Server 2012";
    default:
        return "Windows";
    }
}

// On Itanium, Datacenter wins over Enterprise, and neither gives an empty edition. On x64, the
// fallback is Standard. On other architectures, Compute Cluster is checked first. For example, a
// SuiteMask of 0x0082 on x86 gives "Datacenter Edition".
const char* ServerEditionFiveTwo(const WindowsVersionInfo& version, const WindowsSystemInfo& system) {
    std::uint16_t suite = version.SuiteMask;
    if (system.ProcessorArchitecture == ArchitectureItanium) {
        if (suite & SuiteDatacenter) {
            return "Datacenter Edition for Itanium-based Systems";
        }
        return (suite & SuiteEnterprise) ? "Enterprise Edition for Itanium-based Systems" : "";
    }
    if (system.ProcessorArchitecture == ArchitectureX64) {
        if (suite & SuiteDatacenter) {
            return "Datacenter x64 Edition";
        }
        return (suite & SuiteEnterprise) ? "Enterprise x64 Edition" : "Standard x64 Edition";
    }
    if (suite & SuiteComputeServer) {
        return "Compute Cluster Edition";
    }
    if (suite & SuiteDatacenter) {
        return "Datacenter Edition";
    }
    if (suite & SuiteEnterprise) {
        return "Enterprise Edition";
    }
    return (suite & SuiteBlade) ? "Web Edition" : "Standard Edition";
}

const char* VersionFiveTwoName(const WindowsVersionInfo& version, const WindowsSystemInfo& system,
                               const WindowsVersionQuery& query) {
    // Without a ServerR2Metric callback, the value counts as 0, so R2 is never chosen. A nonzero
    // result wins over every suite flag.
    int serverR2 = query.ServerR2Metric != nullptr ? query.ServerR2Metric(query.Context) : 0;
    if (serverR2 != 0) {
        return "Windows Server 2003 R2";
    }
    if (version.SuiteMask & SuiteStorageServer) {
        return "Windows Storage Server 2003";
    }
    if (version.SuiteMask & SuiteHomeServer) {
        return "Windows Home Server";
    }
    // A workstation reporting version 5.2 on x64 is XP x64. Every other 5.2 case falls back to
    // Server 2003.
    if (version.ProductType == Workstation && system.ProcessorArchitecture == ArchitectureX64) {
        return "Windows XP Professional x64 Edition";
    }
    return "Windows Server 2003";
}

}  // namespace

const char* DecideWindowsVersionName(const WindowsVersionInfo& version, const WindowsSystemInfo& system,
                                     const WindowsVersionQuery& query, char* edition, std::size_t editionSize) {
    // Versions not matched below keep these defaults: the name "Windows" and an empty edition.
    const char* name = "Windows";
    const char* editionText = "";
    switch (version.MajorVersion) {
    case 6: {
        name = VersionSixName(version);
        std::uint32_t productType = 0;
        // Without ProductInfo, or when it returns false, the edition stays empty. Otherwise
        // SearchProductEdition maps the product type to the edition text.
        if (query.ProductInfo != nullptr &&
            query.ProductInfo(query.Context, version.MajorVersion, version.MinorVersion, &productType)) {
            editionText = SearchProductEdition(productType);
        }
        break;
    }
    case 5:
        if (version.MinorVersion == 2) {
            name = VersionFiveTwoName(version, system, query);
            // Only non-workstation 5.2 systems get a server edition; XP x64 gets none.
            if (version.ProductType != Workstation) {
                editionText = ServerEditionFiveTwo(version, system);
            }
        } else if (version.MinorVersion == 1) {
            name = "Windows XP";
            editionText = (version.SuiteMask & SuitePersonal) ? "Home Edition" : "Professional";
        } else if (version.MinorVersion == 0) {
            name = "Windows 2000";
        }
        break;
    case 4:
        // Minor versions other than 90, 10 and 0 keep the default name.
        if (version.MinorVersion == 90) {
            name = "Windows Me";
        } else if (version.MinorVersion == 10) {
            name = "Windows 98";
        } else if (version.MinorVersion == 0) {
            name = "Windows 95/NT4";
        }
        break;
    case 3:
        if (version.MinorVersion == 51) {
            name = "Windows NT 3.51";
        }
        break;
    default:
        break;
    }
    // Runs for every version, so the caller's buffer always receives the chosen text, even when it
    // is empty.
    SetEdition(edition, editionSize, editionText);
    return name;
}

// Any architecture code not listed here gives "unknown CPU type".
const char* ProcessorArchitectureText(std::uint16_t architecture) {
    switch (architecture) {
    case ArchitectureX64:
        return "x64";
    case ArchitectureItanium:
        return "IPF";
    case ArchitectureX86:
        return "x86";
    default:
        return "unknown CPU type";
    }
}
