// Displays of the connection structures: the connect options ZKCNO, the
// client channel definition ZKCD, the TLS configuration options ZKSCO with
// their authentication information records ZKAIR and LDAP user names, and
// the connection security parameters ZKCSP.
//
// All of them are read in the area's word width, through the layout rows
// of zkStructures.h, in the area's host byte order (ZkHostOrderImage): the
// exits' own, or that of the machine that wrote a trace. Fields of
// version 1 are shown whatever the Version says; a newer field only when
// the Version brings it and its bytes are all in the image. No password
// is ever shown: a password field shows one asterisk per byte when it
// holds anything but blanks and zero bytes, and the password of the
// security parameters is not even read.
#include <cstdint>
#include <iterator>

#include "aextFormatterTables.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextShowParsed.h"
#include "aextShowParsedFields.h"
#include "aextTraceFileIo.h"

namespace {

// ---- coded values ------------------------------------------------------------------
// The names of a coded field; the end row holds the label of the unknown
// report for a value that no row names.

constexpr ConstantIntEntry ChannelTypeNames[] = {
    {1, "SENDER"},   {2, "SERVER"},  {3, "RECEIVER"}, {4, "REQUESTER"}, {5, "ALL"},
    {6, "CLNTCONN"}, {7, "SVRCONN"}, {8, "CLUSRCVR"}, {9, "CLUSSDR"},   {TableEndValue, "ZKCD - ZKCHT_..."},
};

constexpr ConstantIntEntry TransportTypeNames[] = {
    {0, "LOCAL"}, {1, "LU62"},   {2, "TCP"}, {3, "NETBIOS"},
    {4, "SPX"},   {5, "DECNET"}, {6, "UDP"}, {TableEndValue, "ZKCD - ZKXPT_..."},
};

constexpr ConstantIntEntry PutAuthorityNames[] = {
    {1, "DEFAULT"}, {2, "CONTEXT"}, {3, "ONLY_MCA"}, {4, "ALTERNATE_OR_MCA"}, {TableEndValue, "ZKCD - ZKPA_..."},
};

constexpr ConstantIntEntry DataConversionNames[] = {
    {0, "NO_SENDER_CONVERSION"},
    {1, "SENDER_CONVERSION"},
    {TableEndValue, "ZKCD - ZKCDC_..."},
};

constexpr ConstantIntEntry McaTypeNames[] = {
    {1, "PROCESS"},
    {2, "THREAD"},
    {TableEndValue, "ZKCD - ZKMCAT_..."},
};

constexpr ConstantIntEntry MsgSpeedNames[] = {
    {1, "NORMAL"},
    {2, "FAST"},
    {TableEndValue, "ZKCD - ZKNPMS_..."},
};

constexpr ConstantIntEntry ClientAuthNames[] = {
    {0, "REQUIRED"},
    {1, "OPTIONAL"},
    {TableEndValue, "ZKCD - ZKSCA_..."},
};

constexpr ConstantIntEntry AuthenticationTypeNames[] = {
    {0, "NONE"},
    {1, "USER_ID_AND_PWD"},
    {TableEndValue, "ZKCSP - ZKCSP_AUTH_..."},
};

constexpr ConstantIntEntry AuthInfoTypeNames[] = {
    {1, "CRL_LDAP"},
    {TableEndValue, "ZKAIR - ZKAIT_..."},
};

constexpr ConstantIntEntry FipsRequiredNames[] = {
    {0, "NO"},
    {1, "YES"},
    {TableEndValue, "ZKSCO - ZKSSL_FIPS_.."},
};

const char* EndRowText(const ConstantIntEntry* table) {
    while (table->Value != TableEndValue) {
        ++table;
    }
    return table->Name;
}

// ---- connect options -------------------------------------------------------------------

// STANDARD_BINDING is the absence of every other binding bit: the decoder
// sees it as a mark of its own, on a bit that no connect option uses and
// that is cleared from the word before the mark is set.
constexpr std::uint32_t BindingBits = 0xF01;
constexpr std::uint32_t StandardBindingMark = 0x20000;
constexpr std::uint32_t ConnectOptionBits = 0x1F1DFFFF;
static_assert((StandardBindingMark & ConnectOptionBits) == 0, "the mark is no connect option");

constexpr FlagName ConnectOptionNames[] = {
    {0x1, "FASTPATH_BINDING"},
    {0x100, "SHARED_BINDING"},
    {0x200, "ISOLATED_BINDING"},
    {0x400, "LOCAL_BINDING"},
    {0x800, "CLIENT_BINDING"},
    {StandardBindingMark, "STANDARD_BINDING"},
    {0x2, "SERIALIZE_CONN_TAG_Q_MGR"},
    {0x4, "SERIALIZE_CONN_TAG_QSG"},
    {0x8, "RESTRICT_CONN_TAG_Q_MGR"},
    {0x10, "RESTRICT_CONN_TAG_QSG"},
    {0x20, "HANDLE_SHARE_NONE"},
    {0x40, "HANDLE_SHARE_BLOCK"},
    {0x80, "HANDLE_SHARE_NO_BLOCK"},
    {0x1000, "ACCOUNTING_ZKI_ENABLED"},
    {0x2000, "ACCOUNTING_ZKI_DISABLED"},
    {0x4000, "ACCOUNTING_Q_ENABLED"},
    {0x8000, "ACCOUNTING_Q_DISABLED"},
    {0x10000, "NO_CONV_SHARING"},
    {0x40000, "ALL_CONVS_SHARE"},
    {0x80000, "CD_FOR_OUTPUT_ONLY"},
    {0x100000, "USE_CD_SELECTION"},
    {0x1000000, "RECONNECT"},
    {0x2000000, "RECONNECT_DISABLED"},
    {0x4000000, "RECONNECT_Q_MGR"},
    {0x8000000, "ACTIVITY_TRACE_ENABLED"},
    {0x10000000, "ACTIVITY_TRACE_DISABLED"},
};

constexpr const char* ConnectOptionsLabel = "ZKCNO - Options";
constexpr FlagDecoder ConnectOptions{"Options",
                                     ConnectOptionNames,
                                     std::size(ConnectOptionNames),
                                     ConnectOptionBits | StandardBindingMark,
                                     ConnectOptionsLabel,
                                     false};

// ---- field writers ----------------------------------------------------------------------

// A coded field: the name of its value; for a value without a name the
// number, then the unknown report with the label of the table's end row.
void WriteRowCoded(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    const std::int32_t value = image.Int(row.Field);
    if (const char* name = SearchConstantIntKnown(value, row.Table)) {
        ShowFieldText(area, row.Name, name);
        return;
    }
    ShowFieldName(area, row.Name);
    ShowFieldValueZklong(area, "", value, true);
    ShowUnknownAttribute(area, EndRowText(row.Table), value);
}

// A password field: nothing when it holds only blanks and zero bytes, else
// one asterisk for each of its bytes (whatever they are).
void WriteRowMasked(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowFieldValueMasked(area, row.Name, image.At(row.Field), static_cast<std::int64_t>(image.Size(row.Field)));
}

// A byte string shown as a dump below its prefix, "(null)" when all zero.
void WriteRowHexLines(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowParsedHexValueMultipleLines(area, row.Name, image.At(row.Field),
                                    static_cast<std::int32_t>(image.Size(row.Field)), true);
}

// The name of element index of an array field: "name[index]".
void AppendElementName(LineWriter& line, const char* name, std::size_t index) {
    line.Append(name);
    line.AppendChar('[');
    line.AppendUnsigned(index);
    line.AppendChar(']');
}

// An array of compression settings, one line each, numbered from 1.
void WriteRowCompressList(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    const std::size_t count = image.Size(row.Field) / 4;
    for (std::size_t i = 0; i < count; ++i) {
        char text[64];
        LineWriter name(text, sizeof text);
        AppendElementName(name, row.Name, i + 1);
        ShowParsedCompressInfo(area, name.Text(), image.IntAt(image.Offset(row.Field) + i * 4), false, true);
    }
}

// An array of numbers, one line each, numbered from 0.
void WriteRowNumberList(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    const std::size_t count = image.Size(row.Field) / 4;
    for (std::size_t i = 0; i < count; ++i) {
        char text[64];
        LineWriter name(text, sizeof text);
        AppendElementName(name, row.Name, i);
        ShowFieldValueZklong(area, name.Text(), image.IntAt(image.Offset(row.Field) + i * 4), true);
    }
}

// Two lines under one name: the number, then its name from the table.
void WriteRowNumberThenName(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    WriteRowNumber(area, image, row);
    WriteRowName(area, image, row);
}

void WriteConnectOptions(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    const auto options = static_cast<std::uint32_t>(image.Int(row.Field));
    const std::uint32_t marked =
        (options & ConnectOptionBits) | ((options & BindingBits) == 0 ? StandardBindingMark : 0);
    ShowFlagField(area, ConnectOptions, static_cast<std::int32_t>(marked));
    if ((options & ~ConnectOptionBits) != 0) {
        ShowUnknownAttribute(area, ConnectOptionsLabel, static_cast<std::int32_t>(options));
    }
}

// ---- display rows ------------------------------------------------------------------------

constexpr DisplayRow ConnectOptionRows[] = {
    {ZkCno::Version, "Version", WriteRowNumber, nullptr},
    {ZkCno::Options, "Options", WriteConnectOptions, nullptr},
    {ZkCno::ConnTag, "ConnTag", WriteRowHexLines, nullptr},
    {ZkCno::ConnectionId, "ConnectionId", WriteRowHex, nullptr},
};

constexpr DisplayRow ChannelDefinitionRows[] = {
    {ZkCd::ChannelName, "ChannelName", WriteRowChars, nullptr},
    {ZkCd::Version, "Version", WriteRowNumber, nullptr},
    {ZkCd::ChannelType, "ChannelType", WriteRowCoded, ChannelTypeNames},
    {ZkCd::TransportType, "TransportType", WriteRowCoded, TransportTypeNames},
    {ZkCd::Desc, "Channel description", WriteRowChars, nullptr},
    {ZkCd::QMgrName, "QMgrName", WriteRowChars, nullptr},
    {ZkCd::XmitQName, "XmitQName", WriteRowChars, nullptr},
    {ZkCd::ShortConnectionName, "ShortConnectionName", WriteRowChars, nullptr},
    {ZkCd::MCAName, "MCAName", WriteRowChars, nullptr},
    {ZkCd::ModeName, "LU 6.2 ModeName", WriteRowChars, nullptr},
    {ZkCd::TpName, "LU 6.2 TpName", WriteRowChars, nullptr},
    {ZkCd::BatchSize, "BatchSize", WriteRowNumber, nullptr},
    {ZkCd::DiscInterval, "DiscInterval", WriteRowNumber, nullptr},
    {ZkCd::ShortRetryCount, "ShortRetryCount", WriteRowNumber, nullptr},
    {ZkCd::ShortRetryInterval, "ShortRetryInterval", WriteRowNumber, nullptr},
    {ZkCd::LongRetryCount, "LongRetryCount", WriteRowNumber, nullptr},
    {ZkCd::LongRetryInterval, "LongRetryInterval", WriteRowNumber, nullptr},
    {ZkCd::SecurityExit, "SecurityExit", WriteRowChars, nullptr},
    {ZkCd::MsgExit, "MsgExit", WriteRowChars, nullptr},
    {ZkCd::SendExit, "SendExit", WriteRowChars, nullptr},
    {ZkCd::ReceiveExit, "ReceiveExit", WriteRowChars, nullptr},
    {ZkCd::SeqNumberWrap, "SeqNumberWrap", WriteRowNumber, nullptr},
    {ZkCd::MaxMsgLength, "MaxMsgLength", WriteRowNumber, nullptr},
    {ZkCd::PutAuthority, "PutAuthority", WriteRowCoded, PutAuthorityNames},
    {ZkCd::DataConversion, "DataConversion", WriteRowCoded, DataConversionNames},
    {ZkCd::SecurityUserData, "SecurityUserData", WriteRowChars, nullptr},
    {ZkCd::MsgUserData, "MsgUserData", WriteRowChars, nullptr},
    {ZkCd::SendUserData, "SendUserData", WriteRowChars, nullptr},
    {ZkCd::ReceiveUserData, "ReceiveUserData", WriteRowChars, nullptr},
    {ZkCd::UserIdentifier, "UserIdentifier", WriteRowChars, nullptr},
    {ZkCd::Password, "Password", WriteRowMasked, nullptr},
    {ZkCd::MCAUserIdentifier, "MCAUserIdentifier", WriteRowChars, nullptr},
    {ZkCd::MCAType, "MCAType", WriteRowCoded, McaTypeNames},
    {ZkCd::ConnectionName, "ConnectionName", WriteRowChars, nullptr},
    {ZkCd::RemoteUserIdentifier, "RemoteUserIdentifier", WriteRowChars, nullptr},
    {ZkCd::RemotePassword, "RemotePassword", WriteRowMasked, nullptr},
    {ZkCd::MsgRetryExit, "MsgRetryExit", WriteRowChars, nullptr},
    {ZkCd::MsgRetryUserData, "MsgRetryUserData", WriteRowChars, nullptr},
    {ZkCd::MsgRetryCount, "MsgRetryCount", WriteRowNumber, nullptr},
    {ZkCd::MsgRetryInterval, "MsgRetryInterval", WriteRowNumber, nullptr},
    {ZkCd::HeartbeatInterval, "HeartbeatInterval", WriteRowNumber, nullptr},
    {ZkCd::BatchInterval, "BatchInterval", WriteRowNumber, nullptr},
    {ZkCd::NonPersistentMsgSpeed, "NonPersistentMsgSpeed", WriteRowCoded, MsgSpeedNames},
    {ZkCd::StrucLength, "StrucLength", WriteRowNumber, nullptr},
    {ZkCd::ExitNameLength, "ExitNameLength", WriteRowNumber, nullptr},
    {ZkCd::ExitDataLength, "ExitDataLength", WriteRowNumber, nullptr},
    {ZkCd::MsgExitsDefined, "MsgExitsDefined", WriteRowNumber, nullptr},
    {ZkCd::SendExitsDefined, "SendExitsDefined", WriteRowNumber, nullptr},
    {ZkCd::ReceiveExitsDefined, "ReceiveExitsDefined", WriteRowNumber, nullptr},
    {ZkCd::ClustersDefined, "ClustersDefined", WriteRowNumber, nullptr},
    {ZkCd::NetworkPriority, "NetworkPriority", WriteRowNumber, nullptr},
    {ZkCd::LongMCAUserIdLength, "LongMCAUserIdLength", WriteRowNumber, nullptr},
    {ZkCd::LongRemoteUserIdLength, "LongRemoteUserIdLength", WriteRowNumber, nullptr},
    {ZkCd::MCASecurityId, "MCASecurityId", WriteRowHex, nullptr},
    {ZkCd::RemoteSecurityId, "RemoteSecurityId", WriteRowHex, nullptr},
    {ZkCd::SSLCipherSpec, "SSLCipherSpec", WriteRowChars, nullptr},
    {ZkCd::SSLPeerNameLength, "SSLPeerNameLength", WriteRowNumber, nullptr},
    {ZkCd::SSLClientAuth, "SSLClientAuth", WriteRowCoded, ClientAuthNames},
    {ZkCd::KeepAliveInterval, "KeepAliveInterval", WriteRowNumber, nullptr},
    {ZkCd::LocalAddress, "LocalAddress", WriteRowChars, nullptr},
    {ZkCd::BatchHeartbeat, "BatchHeartbeat", WriteRowNumber, nullptr},
    {ZkCd::HdrCompList, "HdrCompList", WriteRowCompressList, nullptr},
    {ZkCd::MsgCompList, "MsgCompList", WriteRowCompressList, nullptr},
    {ZkCd::CLWLChannelRank, "CLWLChannelRank", WriteRowNumber, nullptr},
    {ZkCd::CLWLChannelPriority, "CLWLChannelPriority", WriteRowNumber, nullptr},
    {ZkCd::CLWLChannelWeight, "CLWLChannelWeight", WriteRowNumber, nullptr},
    {ZkCd::ChannelMonitoring, "ChannelMonitoring", WriteRowName, Constant_Zkmon},
    {ZkCd::ChannelStatistics, "ChannelStatistics", WriteRowName, Constant_Zkmon},
    {ZkCd::SharingConversations, "SharingConversations", WriteRowNumber, nullptr},
    {ZkCd::PropertyControl, "PropertyControl", WriteRowName, Constant_Zkprop},
    {ZkCd::MaxInstances, "MaxInstances", WriteRowNumber, nullptr},
    {ZkCd::MaxInstancesPerClient, "MaxInstancesPerClient", WriteRowNumber, nullptr},
    {ZkCd::ClientChannelWeight, "ClientChannelWeight", WriteRowNumber, nullptr},
    {ZkCd::ConnectionAffinity, "ConnectionAffinity", WriteRowNumberThenName, Constant_Zkcafty},
    {ZkCd::BatchDataLimit, "BatchDataLimit", WriteRowNumber, nullptr},
    {ZkCd::UseDLQ, "UseDLQ", WriteRowName, Constant_Zkusedlq},
    {ZkCd::DefReconnect, "DefReconnect", WriteRowName, Constant_Zkrcn},
};

constexpr DisplayRow TlsOptionRows[] = {
    {ZkSco::Version, "Version", WriteRowNumber, nullptr},
    {ZkSco::KeyRepository, "KeyRepository", WriteRowChars, nullptr},
    {ZkSco::CryptoHardware, "CryptoHardware", WriteRowChars, nullptr},
    {ZkSco::AuthInfoRecCount, "AuthInfoRecCount", WriteRowNumber, nullptr},
    {ZkSco::KeyResetCount, "KeyResetCount", WriteRowNumber, nullptr},
    {ZkSco::FipsRequired, "FipsRequired", WriteRowCoded, FipsRequiredNames},
    {ZkSco::EncryptionPolicySuiteB, "EncryptionPolicySuiteB", WriteRowNumberList, nullptr},
    {ZkSco::CertificateValPolicy, "CertificateValPolicy", WriteRowName, Constant_Zkcert},
};

constexpr DisplayRow AuthInfoRecordRows[] = {
    {ZkAir::Version, "Version", WriteRowNumber, nullptr},
    {ZkAir::AuthInfoType, "AuthInfoType", WriteRowCoded, AuthInfoTypeNames},
    {ZkAir::AuthInfoConnName, "AuthInfoConnName", WriteRowChars, nullptr},
    {ZkAir::LdapPassword, "LDAPPassword", WriteRowMasked, nullptr},
    {ZkAir::OCSPResponderURL, "OCSPResponderURL", WriteRowChars, nullptr},
};

constexpr DisplayRow SecurityParmRows[] = {
    {ZkCsp::AuthenticationType, "AuthenticationType", WriteRowCoded, AuthenticationTypeNames},
};

// Fields of version 1 are shown whatever the Version says.
std::int32_t ShownVersion(std::int32_t version) {
    return version < 1 ? 1 : version;
}

// ---- security parameters ------------------------------------------------------------------

// The longest user id that the display reads from the application's
// memory; a longer length is taken for a wrong one and nothing is read.
constexpr std::int32_t MaxCspUserIdLength = 1024;

// True when the image is a structure in this process's own memory, passed
// by the application to the API exit: only then do its pointers and offsets
// lead anywhere. A structure of a channel flow, or one rebuilt from a
// trace, is never followed.
bool ImageIsCallersMemory(const CommonArea* area, const ZkImage& image) {
    return area->ExitKind == ExitKindApi && image.Wide == kZk64Bit && !image.Reversed;
}

// The user id through its pointer or, when that is null, at the start of
// the structure plus its offset; null when neither locates it.
const unsigned char* LocateUserId(const ZkImage& csp) {
    if (const std::uint64_t pointer = csp.PointerValue(ZkCsp::CSPUserIdPtr)) {
        return reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(pointer));
    }
    const std::int32_t offset = csp.Int(ZkCsp::CSPUserIdOffset);
    return offset > 0 ? csp.Data + offset : nullptr;
}

void ShowSecurityUserId(CommonArea* area, const ZkImage& csp) {
    if (!csp.Has(ZkCsp::CSPUserIdLength) || !ImageIsCallersMemory(area, csp)) {
        return;
    }
    const std::int32_t length = csp.Int(ZkCsp::CSPUserIdLength);
    if (length == 0 || length > MaxCspUserIdLength) {
        return;
    }
    if (const unsigned char* userId = LocateUserId(csp)) {
        ShowParsedHexValueFormatSelect(area, "CSPUserId", userId, length);
    }
}

// The password's place and length are read, its bytes never.
void ShowSecurityPassword(CommonArea* area, const ZkImage& csp) {
    if (!csp.Has(ZkCsp::CSPPasswordLength) || csp.Int(ZkCsp::CSPPasswordLength) == 0) {
        return;
    }
    if (csp.PointerValue(ZkCsp::CSPPasswordPtr) != 0 || csp.Int(ZkCsp::CSPPasswordOffset) != 0) {
        ShowFieldText(area, "CSPPassword", "********");
    }
}

}  // namespace

void ShowParsedZkcno(CommonArea* area, const void* connectOptions, std::int64_t length) {
    const ZkImage image = ZkHostOrderImage(area, connectOptions, length);
    ShowDisplayRows(area, image, ShownVersion(image.Int(ZkCno::Version)), "CNO", ConnectOptionRows);
}

void ShowParsedZkcd(CommonArea* area, const void* channelDefinition, std::int64_t length) {
    const ZkImage image = ZkHostOrderImage(area, channelDefinition, length);
    ShowDisplayRows(area, image, ShownVersion(image.Int(ZkCd::Version)), "CD", ChannelDefinitionRows);
}

void ShowParsedZksco(CommonArea* area, const void* tlsOptions, std::int64_t length) {
    const ZkImage image = ZkHostOrderImage(area, tlsOptions, length);
    ShowDisplayRows(area, image, ShownVersion(image.Int(ZkSco::Version)), nullptr, TlsOptionRows);
}

void ShowParsedZkair(CommonArea* area, const void* authInfoRecord, std::int64_t length) {
    const ZkImage image = ZkHostOrderImage(area, authInfoRecord, length);
    ShowDisplayRows(area, image, ShownVersion(image.Int(ZkAir::Version)), nullptr, AuthInfoRecordRows);
}

void ShowParsedZkcsp(CommonArea* area, const void* securityParms, std::int64_t length) {
    const ZkImage image = ZkHostOrderImage(area, securityParms, length);
    if (ShowDisplayRows(area, image, 1, nullptr, SecurityParmRows) < std::size(SecurityParmRows)) {
        return;
    }
    ShowSecurityUserId(area, image);
    ShowSecurityPassword(area, image);
}

void ShowParsedLDAPUserName(CommonArea* area, const void* name, std::int32_t length) {
    ShowFieldValueStringFixed(area, "LDAPUserName", name, name != nullptr ? length : 0);
}
