// The displays of the connection structures: connect options, channel
// definition, TLS options, authentication information records, security
// parameters and LDAP user names. Images are built at the offsets of the
// published layouts (written out here, apart from the layout rows under
// test) in the 32-bit and in the 64-bit form, whatever the build; every
// expected line is whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FormatterTestSupport.h"
#include "aextShowParsed.h"

using formattertest::Capture;
using formattertest::Field;
using formattertest::Lines;
using formattertest::UnknownBox;

namespace {

using Text = std::vector<std::string>;

// ---- images ---------------------------------------------------------------------------------

// A structure image of one word width; each field is placed at the offset
// of that width.
class Image {
public:
    // Starts zero-filled, so every byte that no call sets reads as zero; the channel definition
    // builders rely on this for fields past the version they stop at.
    Image(bool wide, std::size_t length) : wide_(wide), bytes_(length, 0) {}

    // Stores a 32-bit integer in host byte order at the offset of the image's width; At checks
    // that the four bytes fit.
    void Int(std::size_t offset32, std::size_t offset64, std::int32_t value) {
        // The at() call throws std::out_of_range when the start offset itself lies past the end,
        // on top of the failure that At records.
        std::memcpy(&bytes_.at(At(offset32, offset64, 4)), &value, 4);
    }
    // For fields whose offset is the same in both widths, which covers every field of the channel
    // definition up to offset 1480.
    void Int(std::size_t offset, std::int32_t value) { Int(offset, offset, value); }
    // Blank-padded to length.
    void Chars(std::size_t offset32, std::size_t offset64, const std::string& text, std::size_t length) {
        // Blanks the whole field first, then copies at most length bytes of text. For example,
        // "TO.QM1" into a 20-byte field gives six characters and fourteen blanks, and an empty
        // text leaves the field all blanks.
        const std::size_t start = At(offset32, offset64, length);
        std::memset(&bytes_[start], ' ', length);
        std::memcpy(&bytes_[start], text.data(), text.size() < length ? text.size() : length);
    }
    void Chars(std::size_t offset, const std::string& text, std::size_t length) { Chars(offset, offset, text, length); }
    // Fills the span with one byte value; tests use it to zero a field or to mark part of one.
    void Fill(std::size_t offset32, std::size_t offset64, std::size_t length, unsigned char byte) {
        std::memset(&bytes_[At(offset32, offset64, length)], byte, length);
    }
    // A pointer field: 4 bytes or 8.
    void Pointer(std::size_t offset32, std::size_t offset64, unsigned char byte) {
        // Writes eight bytes in a 64-bit image and four in a 32-bit one, so the fields that follow
        // in the 64-bit layout sit further on.
        Fill(offset32, offset64, wide_ ? 8 : 4, byte);
    }

    const unsigned char* Data() const { return bytes_.data(); }
    // Signed 64-bit to match the length argument that the ShowParsed displays take.
    std::int64_t Length() const { return static_cast<std::int64_t>(bytes_.size()); }
    bool Wide() const { return wide_; }

private:
    // Chooses the offset for the image's width. EXPECT_LE only records a failure when the field
    // would run past the end; the offset is still returned.
    std::size_t At(std::size_t offset32, std::size_t offset64, std::size_t length) const {
        const std::size_t offset = wide_ ? offset64 : offset32;
        EXPECT_LE(offset + length, bytes_.size());
        return offset;
    }

    bool wide_;
    std::vector<unsigned char> bytes_;
};

// A capture area whose displays read images of one word width.
class WidthCapture : public Capture {
public:
    // The displays read LayoutWordWidth to choose between the 32-bit and 64-bit offsets, so it
    // must match the width the image was built in.
    explicit WidthCapture(bool wide) { Area()->LayoutWordWidth = wide ? 64 : 32; }
};

// Label used in SCOPED_TRACE so that a failure names the width under test.
const char* WidthName(bool wide) {
    return wide ? "64-bit layout" : "32-bit layout";
}

// Builds the version separator line and pads it with dashes to 29 characters, or cuts it there.
// "|> --- CD version 2" is 19 characters, so ten dashes are added; "|> --- CNO version 3" is 20,
// so nine are added.
std::string Separator(const std::string& label, int version) {
    std::string line = "|> --- " + label + " version " + std::to_string(version);
    line.resize(29, '-');
    return line;
}

// Masked values are runs of asterisks whose count the display fixes; the tests build them with
// this.
std::string Stars(std::size_t count) {
    return std::string(count, '*');
}

// ---- the channel definition ----------------------------------------------------------------

// Lengths of each version of a channel definition: 32-bit, 64-bit.
constexpr std::size_t CdLength32[] = {984, 1312, 1480, 1540, 1552, 1648, 1748, 1840, 1864, 1876};
// Both tables are indexed by version minus one. The lengths match up to version 3 and differ from
// version 4 on, where the pointer fields start to widen.
constexpr std::size_t CdLength64[] = {984, 1312, 1480, 1568, 1584, 1688, 1792, 1884, 1908, 1920};

// Valid only for versions 1 to 10; callers clamp the version before calling.
std::size_t CdLength(bool wide, int version) {
    return (wide ? CdLength64 : CdLength32)[version - 1];
}

// A channel definition with a value in every field; pointer fields hold
// 0xFF bytes, so that a field read at a wrong offset shows them.
Image ChannelDefinition(bool wide, int version, std::size_t length, const std::string& password,
                        const std::string& remotePassword) {
    // Fields are filled version by version, and each early return leaves the bytes of later
    // versions zero. The numbers written are the ones the CdSection lines expect.
    Image cd(wide, length);
    cd.Chars(0, "TO.QM1", 20);
    cd.Int(20, version);
    cd.Int(24, 6);
    cd.Int(28, 2);
    cd.Chars(32, "Client channel", 64);
    cd.Chars(96, "QM1", 48);
    cd.Chars(144, "", 48);
    cd.Chars(192, "host", 20);
    cd.Chars(212, "", 20);
    cd.Chars(232, "MODE1", 8);
    cd.Chars(240, "TP1", 64);
    // These six integers fill 304 to 324 in order: BatchSize, DiscInterval, the short and long
    // retry counts and intervals.
    const std::int32_t numbers[] = {50, 6000, 10, 60, 999999999, 1200};
    for (std::size_t i = 0; i < 6; ++i) {
        cd.Int(304 + 4 * i, numbers[i]);
    }
    cd.Chars(328, "secexit(Entry)", 128);
    cd.Chars(456, "msgexit", 128);
    cd.Chars(584, "", 128);
    cd.Chars(712, "rcvexit", 128);
    cd.Int(840, 999999999);
    cd.Int(844, 4194304);
    cd.Int(848, 1);
    cd.Int(852, 0);
    cd.Chars(856, "secdata", 32);
    cd.Chars(888, "", 32);
    cd.Chars(920, "senddata", 32);
    cd.Chars(952, "", 32);
    // A version-1 image ends here at 984 bytes; the length decides the size, and the early return
    // leaves nothing past the version-1 fields.
    if (version < 2) {
        return cd;
    }
    cd.Chars(984, "appuser", 12);
    cd.Chars(996, password, 12);
    cd.Chars(1008, "mcauser", 12);
    cd.Int(1020, 1);
    cd.Chars(1024, "host(1414)", 264);
    cd.Chars(1288, "remote", 12);
    cd.Chars(1300, remotePassword, 12);
    if (version < 3) {
        return cd;
    }
    cd.Chars(1312, "retryexit", 128);
    cd.Chars(1440, "", 32);
    cd.Int(1472, 10);
    cd.Int(1476, 1000);
    if (version < 4) {
        return cd;
    }
    cd.Int(1480, 300);
    cd.Int(1484, 0);
    cd.Int(1488, 2);
    // StrucLength always holds the version-10 length of this width, whatever version is built;
    // CdDisplay swaps the STRUCLENGTH placeholder for that same number.
    cd.Int(1492, static_cast<std::int32_t>(CdLength(wide, 10)));
    const std::int32_t counts[] = {128, 32, 0, 1, 2};
    for (std::size_t i = 0; i < 5; ++i) {
        cd.Int(1496 + 4 * i, counts[i]);
    }
    // Six pointer fields that the display does not show. In 32-bit they fill 1516 to 1540; in
    // 64-bit they start at 1520 and end at 1568, leaving 1516 to 1519 zero. The 0xFF bytes would
    // show in any field read at a wrong offset.
    for (std::size_t i = 0; i < 6; ++i) {
        cd.Pointer(1516 + 4 * i, 1520 + 8 * i, 0xFF);
    }
    if (version < 5) {
        return cd;
    }
    // From version 5 the offsets split by width; every later field takes a 32-bit and a 64-bit
    // offset.
    cd.Pointer(1540, 1568, 0xFF);
    cd.Int(1544, 1576, 3);
    cd.Int(1548, 1580, 5);
    if (version < 6) {
        return cd;
    }
    cd.Int(1552, 1584, 0);
    cd.Int(1556, 1588, 12);
    cd.Pointer(1560, 1592, 0xFF);
    cd.Pointer(1564, 1600, 0xFF);
    // Forty bytes of text that the display shows as a hex dump followed by the characters in
    // brackets.
    cd.Chars(1568, 1608, "MCASECIDMCASECIDMCASECIDMCASECIDMCASECID", 40);
    // Zeroes RemoteSecurityId explicitly; an all-zero identifier is expected to display as
    // "(null)".
    cd.Fill(1608, 1648, 40, 0);
    if (version < 7) {
        return cd;
    }
    cd.Chars(1648, 1688, "TLS_AES_256", 32);
    cd.Pointer(1680, 1720, 0xFF);
    cd.Int(1684, 1728, 0);
    cd.Int(1688, 1732, 1);
    // A KeepAliveInterval of -1, which the display is expected to print as the number -1.
    cd.Int(1692, 1736, -1);
    cd.Chars(1696, 1740, "10.0.0.1", 48);
    cd.Int(1744, 1788, 0);
    if (version < 8) {
        return cd;
    }
    // These two integers are HdrCompList[1] and [2], 0 and -1; the sixteen-entry array below is
    // MsgCompList and starts right after them.
    cd.Int(1748, 1792, 0);
    cd.Int(1752, 1796, -1);
    // The entries test single names, a mix of bits (3 gives "RLE / ZLIBFAST"), a value with no
    // name (16 gives "16 ()"), and -1 shown as "not available".
    const std::int32_t compression[16] = {1, 2, 4, 8, 0x0FFFFFFF, 3, 16, 0, -1, -1, -1, -1, -1, -1, -1, -1};
    for (std::size_t i = 0; i < 16; ++i) {
        cd.Int(1756 + 4 * i, 1800 + 4 * i, compression[i]);
    }
    cd.Int(1820, 1864, 0);
    cd.Int(1824, 1868, 0);
    cd.Int(1828, 1872, 50);
    // ChannelMonitoring -3 and ChannelStatistics 65 are expected to display as "queue manager" and
    // "high" in CdSection's version-8 lines.
    cd.Int(1832, 1876, -3);
    cd.Int(1836, 1880, 65);
    if (version < 9) {
        return cd;
    }
    cd.Int(1840, 1884, 10);
    cd.Int(1844, 1888, 0);
    cd.Int(1848, 1892, 999999999);
    cd.Int(1852, 1896, 999999998);
    cd.Int(1856, 1900, 0);
    // ConnectionAffinity 1 is expected as two lines: the number, then the name "preferred".
    cd.Int(1860, 1904, 1);
    if (version < 10) {
        return cd;
    }
    cd.Int(1864, 1908, 5000);
    // UseDLQ 2 and DefReconnect 3 are expected as "yes" and "disabled".
    cd.Int(1868, 1912, 2);
    cd.Int(1872, 1916, 3);
    return cd;
}

Image ChannelDefinition(bool wide, int version, const std::string& password = "",
                        const std::string& remotePassword = "") {
    // Sizes the image to its own version, and versions above 10 take the version-10 length.
    // Versions below 1 need the overload above with an explicit length.
    return ChannelDefinition(wide, version, CdLength(wide, version < 10 ? version : 10), password, remotePassword);
}

// The lines of each version section of that channel definition, the
// separator first (none for version 1).
Text CdSection(int version, bool passwords) {
    // Version 1 carries the Version placeholder "10" and version 4 carries the StrucLength
    // placeholder; CdDisplay replaces both. With passwords false, the masked fields are expected
    // empty.
    switch (version) {
        case 1:
            return {Field("ChannelName", "TO.QM1"),
                    Field("Version", "10"),
                    Field("ChannelType", "CLNTCONN"),
                    Field("TransportType", "TCP"),
                    Field("Channel description", "Client channel"),
                    Field("QMgrName", "QM1"),
                    Field("XmitQName", ""),
                    Field("ShortConnectionName", "host"),
                    Field("MCAName", ""),
                    Field("LU 6.2 ModeName", "MODE1"),
                    Field("LU 6.2 TpName", "TP1"),
                    Field("BatchSize", "50"),
                    Field("DiscInterval", "6000"),
                    Field("ShortRetryCount", "10"),
                    Field("ShortRetryInterval", "60"),
                    Field("LongRetryCount", "999999999"),
                    Field("LongRetryInterval", "1200"),
                    Field("SecurityExit", "secexit(Entry)"),
                    Field("MsgExit", "msgexit"),
                    Field("SendExit", ""),
                    Field("ReceiveExit", "rcvexit"),
                    Field("SeqNumberWrap", "999999999"),
                    Field("MaxMsgLength", "4194304"),
                    Field("PutAuthority", "DEFAULT"),
                    Field("DataConversion", "NO_SENDER_CONVERSION"),
                    Field("SecurityUserData", "secdata"),
                    Field("MsgUserData", ""),
                    Field("SendUserData", "senddata"),
                    Field("ReceiveUserData", "")};
        case 2:
            // Each password field is 12 bytes, so a non-blank password is expected as twelve
            // asterisks, never its text.
            return {Separator("CD", 2),
                    Field("UserIdentifier", "appuser"),
                    Field("Password", passwords ? Stars(12) : ""),
                    Field("MCAUserIdentifier", "mcauser"),
                    Field("MCAType", "PROCESS"),
                    Field("ConnectionName", "host(1414)"),
                    Field("RemoteUserIdentifier", "remote"),
                    Field("RemotePassword", passwords ? Stars(12) : "")};
        case 3:
            return {Separator("CD", 3), Field("MsgRetryExit", "retryexit"), Field("MsgRetryUserData", ""),
                    Field("MsgRetryCount", "10"), Field("MsgRetryInterval", "1000")};
        case 4:
            return {Separator("CD", 4),
                    Field("HeartbeatInterval", "300"),
                    Field("BatchInterval", "0"),
                    Field("NonPersistentMsgSpeed", "FAST"),
                    Field("StrucLength", "STRUCLENGTH"),
                    Field("ExitNameLength", "128"),
                    Field("ExitDataLength", "32"),
                    Field("MsgExitsDefined", "0"),
                    Field("SendExitsDefined", "1"),
                    Field("ReceiveExitsDefined", "2")};
        case 5:
            return {Separator("CD", 5), Field("ClustersDefined", "3"), Field("NetworkPriority", "5")};
        case 6:
            // MCASecurityId's dump shows its ten words, then the characters in brackets;
            // RemoteSecurityId holds zero bytes only.
            return {Separator("CD", 6), Field("LongMCAUserIdLength", "0"), Field("LongRemoteUserIdLength", "12"),
                    Field("MCASecurityId",
                          "4D434153 45434944 4D434153 45434944 4D434153 45434944 4D434153 45434944 4D434153 "
                          "45434944  [MCASECIDMCASECIDMCASECIDMCASECIDMCASECID]"),
                    Field("RemoteSecurityId", "(null)")};
        case 7:
            return {Separator("CD", 7),
                    Field("SSLCipherSpec", "TLS_AES_256"),
                    Field("SSLPeerNameLength", "0"),
                    Field("SSLClientAuth", "OPTIONAL"),
                    Field("KeepAliveInterval", "-1"),
                    Field("LocalAddress", "10.0.0.1"),
                    Field("BatchHeartbeat", "0")};
        case 8:
            // The version-8 lines come in image order: two header-compression entries, sixteen
            // message-compression entries, then the cluster workload, monitoring and statistics
            // fields.
            return {Separator("CD", 8),
                    Field("HdrCompList[1]", "0 (none)"),
                    Field("HdrCompList[2]", "-1 (not available)"),
                    Field("MsgCompList[1]", "1 (RLE)"),
                    Field("MsgCompList[2]", "2 (ZLIBFAST)"),
                    Field("MsgCompList[3]", "4 (ZLIBHIGH)"),
                    Field("MsgCompList[4]", "8 (SYSTEM)"),
                    Field("MsgCompList[5]", "268435455 (any)"),
                    Field("MsgCompList[6]", "3 (RLE / ZLIBFAST)"),
                    Field("MsgCompList[7]", "16 ()"),
                    Field("MsgCompList[8]", "0 (none)"),
                    Field("MsgCompList[9]", "-1 (not available)"),
                    Field("MsgCompList[10]", "-1 (not available)"),
                    Field("MsgCompList[11]", "-1 (not available)"),
                    Field("MsgCompList[12]", "-1 (not available)"),
                    Field("MsgCompList[13]", "-1 (not available)"),
                    Field("MsgCompList[14]", "-1 (not available)"),
                    Field("MsgCompList[15]", "-1 (not available)"),
                    Field("MsgCompList[16]", "-1 (not available)"),
                    Field("CLWLChannelRank", "0"),
                    Field("CLWLChannelPriority", "0"),
                    Field("CLWLChannelWeight", "50"),
                    Field("ChannelMonitoring", "queue manager"),
                    Field("ChannelStatistics", "high")};
        case 9:
            return {Separator("CD", 9),
                    Field("SharingConversations", "10"),
                    Field("PropertyControl", "compatibility"),
                    Field("MaxInstances", "999999999"),
                    Field("MaxInstancesPerClient", "999999998"),
                    Field("ClientChannelWeight", "0"),
                    Field("ConnectionAffinity", "1"),
                    Field("ConnectionAffinity", "preferred")};
        case 10:
            return {Separator("CD", 10), Field("BatchDataLimit", "5000"), Field("UseDLQ", "yes"),
                    Field("DefReconnect", "disabled")};
        // Any version outside 1 to 10 adds no lines, so CdDisplay stops adding sections at ten.
        default:
            return {};
    }
}

// The display of that channel definition up to a version, Version shown as
// given.
std::string CdDisplay(bool wide, int upTo, int version, bool passwords) {
    // Joins the sections for versions 1 to upTo, fixing the two placeholders on the way. For
    // example, upTo 3 with version 3 gives version 1's lines with "Version: 3", then the
    // separators and lines of versions 2 and 3.
    Text lines;
    for (int v = 1; v <= upTo; ++v) {
        for (std::string line : CdSection(v, passwords)) {
            // Exact line comparison, so only the placeholder Version line is changed.
            if (line == Field("Version", "10")) {
                line = Field("Version", std::to_string(version));
            }
            // The value written at 1492 is the version-10 length for this width, never the image's
            // own length.
            if (line == Field("StrucLength", "STRUCLENGTH")) {
                line = Field("StrucLength", std::to_string(CdLength(wide, 10)));
            }
            lines.push_back(line);
        }
    }
    return Lines(lines);
}

// A negative length passes the whole image; tests that cut an image pass a shorter length and
// leave the bytes beyond it in place.
std::string ShowCd(bool wide, const Image& cd, std::int64_t length = -1) {
    WidthCapture capture(wide);
    // The display reads only the first length bytes, so the tail of the image stays unread when
    // the length is cut.
    ShowParsedZkcd(capture.Area(), cd.Data(), length < 0 ? cd.Length() : length);
    EXPECT_EQ(capture.Area()->UnknownAttributeFlag, 0);
    return capture.Text();
}

TEST(ChannelDefinitionDisplay, VersionTenInBothWidthsWithAndWithoutPasswords) {
    // Runs each width and each password case, four runs in all, whatever the build's own width.
    for (bool wide : {false, true}) {
        for (bool passwords : {false, true}) {
            SCOPED_TRACE(std::string(WidthName(wide)) + (passwords ? ", passwords" : ", blank passwords"));
            // "TopSecret" and "Hidden42" are shorter than the 12-byte fields, so blanks follow
            // them; both must still display as twelve asterisks.
            const Image cd =
                passwords ? ChannelDefinition(wide, 10, "TopSecret", "Hidden42") : ChannelDefinition(wide, 10);
            const std::string text = ShowCd(wide, cd);
            EXPECT_EQ(text, CdDisplay(wide, 10, 10, passwords));
            // Neither password text may appear anywhere in the output.
            EXPECT_EQ(text.find("TopSecret"), std::string::npos);
            EXPECT_EQ(text.find("Hidden42"), std::string::npos);
        }
    }
}

// A password that fills its field, or holds zero bytes among its blanks,
// is still twelve asterisks; zero bytes alone are an empty field.
TEST(ChannelDefinitionDisplay, PasswordsAreMaskedWhateverTheyHold) {
    // Built in the build's own width. "ABCDEFGHIJKL" fills the whole 12-byte Password field with
    // no blank.
    Image cd = ChannelDefinition(kZk64Bit, 2, "ABCDEFGHIJKL", "");
    // Zeroes RemotePassword and then sets its first byte to 'x', which leaves one character and
    // eleven zero bytes.
    cd.Fill(1300, 1300, 12, 0);
    cd.Fill(1300, 1300, 1, 'x');
    const std::string text = ShowCd(kZk64Bit, cd);
    EXPECT_NE(text.find(Field("Password", Stars(12)) + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find(Field("RemotePassword", Stars(12)) + "\n"), std::string::npos) << text;
    // A Password field of zero bytes alone is expected to show an empty value, not asterisks.
    cd.Fill(996, 996, 12, 0);
    EXPECT_NE(ShowCd(kZk64Bit, cd).find(Field("Password", "") + "\n"), std::string::npos);
}

// Each version shows its own section and those before it, each after its
// separator; a Version above 10 shows all ten, one of 0 or below the
// fields of version 1 (the dump gives it the newest length).
TEST(ChannelDefinitionDisplay, EveryVersionSectionBoundary) {
    for (bool wide : {false, true}) {
        // Covers -1 and 0 below the range and 11 and 12 above it, as well as each real version.
        for (int version = -1; version <= 12; ++version) {
            SCOPED_TRACE(std::string(WidthName(wide)) + ", version " + std::to_string(version));
            // Clamps to 1 to 10. For example, -1 shows the version-1 fields and 12 shows all ten
            // sections.
            const int shown = version < 1 ? 1 : version > 10 ? 10 : version;
            // Versions below 1 build a full version-10 image at version-10 length; the others
            // build their own version at their clamped length.
            const Image cd = ChannelDefinition(wide, version < 1 ? 10 : version,
                                               CdLength(wide, version < 1 ? 10 : shown), "pw1", "pw2");
            Image withVersion = cd;
            // Writes back the raw version, so the display sees -1, 0, 11 or 12 as given, and the
            // Version line is expected to show it.
            withVersion.Int(20, version);
            EXPECT_EQ(ShowCd(wide, withVersion), CdDisplay(wide, shown, version, true));
        }
    }
}

// An image one byte short of the last shown field of a version: every
// field before it is shown, then the display stops. An image cut before
// the first field of a version shows no separator for it.
TEST(ChannelDefinitionDisplay, ShortImagesStopAtTheFirstMissingField) {
    // lastEnd is one past the final byte of the version's last displayed field. For example,
    // version 4 ends at 1516, four bytes after ReceiveExitsDefined at 1512.
    struct Case {
        int version;
        std::size_t lastEnd32;  // end of the version's last shown field
        std::size_t lastEnd64;
        const char* lastName;
    };
    const Case cases[] = {
        {1, 984, 984, "ReceiveUserData"},      {2, 1312, 1312, "RemotePassword"},
        {3, 1480, 1480, "MsgRetryInterval"},   {4, 1516, 1516, "ReceiveExitsDefined"},
        {5, 1552, 1584, "NetworkPriority"},    {6, 1648, 1688, "RemoteSecurityId"},
        {7, 1748, 1792, "BatchHeartbeat"},     {8, 1840, 1884, "ChannelStatistics"},
        {9, 1864, 1908, "ConnectionAffinity"}, {10, 1876, 1920, "DefReconnect"},
    };
    for (bool wide : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(WidthName(wide)) + ", " + c.lastName);
            const Image cd = ChannelDefinition(wide, 10);
            const std::size_t end = wide ? c.lastEnd64 : c.lastEnd32;
            // Starts from the full display up to that version, with blank passwords, since the
            // image is built without them.
            Text expected = jwtest::SplitLines(CdDisplay(wide, c.version, 10, false));
            // Drops each trailing line that begins as that field's empty-valued line.
            // ConnectionAffinity has two such lines, so both go.
            while (!expected.empty() && expected.back().rfind(Field(c.lastName, ""), 0) == 0) {
                expected.pop_back();
            }
            // Cutting one byte short of the field's end must stop the display before that field,
            // so none of its lines appear.
            EXPECT_EQ(ShowCd(wide, cd, static_cast<std::int64_t>(end - 1)), Lines(expected));
            if (c.version < 10) {
                // With the length exactly at the version's own length, the whole version shows and
                // no separator for the next one appears.
                const std::size_t next = CdLength(wide, c.version);
                EXPECT_EQ(ShowCd(wide, cd, static_cast<std::int64_t>(next)), CdDisplay(wide, c.version, 10, false));
            }
        }
    }
    // Less than the channel name and version: nothing; the name alone.
    const Image cd = ChannelDefinition(kZk64Bit, 10);
    // ChannelName takes 20 bytes and Version the next four. A length of 0 shows nothing, and 23
    // shows the name but not the Version line.
    EXPECT_EQ(ShowCd(kZk64Bit, cd, 0), "");
    EXPECT_EQ(ShowCd(kZk64Bit, cd, 23), Field("ChannelName", "TO.QM1") + "\n");
    // An empty image, whose data() may be null, shows nothing even when a length of 100 is
    // claimed.
    EXPECT_EQ(ShowCd(kZk64Bit, Image(kZk64Bit, 0), 100), "");
}

TEST(ChannelDefinitionDisplay, CodedFieldsWithoutANameAreReported) {
    struct Case {
        std::size_t offset;
        std::int32_t value;
        const char* name;
        const char* label;
    };
    // Each offset holds one coded field, and each value is one with no name. All offsets lie below
    // 1480, so they are the same in both widths.
    const Case cases[] = {
        {24, 10, "ChannelType", "ZKCD - ZKCHT_..."},    {28, 7, "TransportType", "ZKCD - ZKXPT_..."},
        {848, 0, "PutAuthority", "ZKCD - ZKPA_..."},    {852, 2, "DataConversion", "ZKCD - ZKCDC_..."},
        {1020, -1, "MCAType", "ZKCD - ZKMCAT_..."},     {1488, 3, "NonPersistentMsgSpeed", "ZKCD - ZKNPMS_..."},
        {1688, 2, "SSLClientAuth", "ZKCD - ZKSCA_..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image cd = ChannelDefinition(false, 10);
        // Overwrites one field in a 32-bit version-10 image; the others keep their named values.
        cd.Int(c.offset, c.value);
        WidthCapture capture(false);
        ShowParsedZkcd(capture.Area(), cd.Data(), cd.Length());
        char hex[16];
        // The report shows the value as eight hex digits. For example, -1 becomes 0xFFFFFFFF and
        // 10 becomes 0x0000000A, which fits the 16-byte buffer.
        std::snprintf(hex, sizeof hex, "0x%08X", static_cast<std::uint32_t>(c.value));
        // The field line shows the plain number and is followed at once by the unknown-value box.
        const std::string expected = Field(c.name, std::to_string(c.value)) + "\n" + UnknownBox(c.label, hex);
        EXPECT_NE(capture.Text().find(expected), std::string::npos) << capture.Text();
        // Unlike the table-named fields below, these raise the unknown-attribute flag and write a
        // message line.
        EXPECT_EQ(capture.Area()->UnknownAttributeFlag, 1);
        EXPECT_NE(capture.Messages().find(std::string("Unknown API attribute : ") + c.label + " value " + hex),
                  std::string::npos);
    }
}

// Values that a constant table lacks are shown by the table's end row,
// without a report.
TEST(ChannelDefinitionDisplay, TableNamedFieldsShowTheEndRowForUnknownValues) {
    // Version-10 image in the 64-bit layout, so the offsets below are the 64-bit ones.
    Image cd = ChannelDefinition(true, 10);
    cd.Int(1876, 1876, 2);   // ChannelMonitoring
    cd.Int(1888, 1888, 7);   // PropertyControl
    cd.Int(1904, 1904, 5);   // ConnectionAffinity
    cd.Int(1912, 1912, 9);   // UseDLQ
    cd.Int(1916, 1916, -2);  // DefReconnect
    const std::string text = ShowCd(true, cd);
    // ConnectionAffinity keeps its number line before "(Unknown value)"; the others show only the
    // end row. ShowCd also checks that no flag was raised.
    for (const std::string& line :
         {Field("ChannelMonitoring", "(Unknown value)"), Field("PropertyControl", "(Unknown value)"),
          Field("ConnectionAffinity", "5") + "\n" + Field("ConnectionAffinity", "(Unknown value)"),
          Field("UseDLQ", "(Unknown value)"), Field("DefReconnect", "(Unknown value)")}) {
        EXPECT_NE(text.find(line + "\n"), std::string::npos) << line;
    }
}

// ---- connect options ----------------------------------------------------------------------------

constexpr std::size_t CnoLength32[] = {12, 20, 148, 156, 188};
// Lengths for versions 1 to 5, indexed by version minus one; version 1 is 12 bytes in both widths.
constexpr std::size_t CnoLength64[] = {12, 24, 152, 164, 200};

// The options argument goes in as given, and later versions add their fields. Versions 2 and 4 add
// no displayed lines, so what they write at 12, 152/160 and 180/188 is expected not to appear.
Image ConnectOptions(bool wide, int version, std::int32_t options) {
    Image cno(wide, (wide ? CnoLength64 : CnoLength32)[version - 1]);
    cno.Chars(0, "CNO ", 4);
    cno.Int(4, version);
    cno.Int(8, options);
    if (version >= 2) {
        cno.Int(12, 0x44);
        // An 8-byte pointer in 64-bit fills 16 to 24, which moves ConnTag from 20 to 24.
        cno.Pointer(16, 16, 0xFF);
    }
    if (version >= 3) {
        // ConnTag is 128 bytes: 16 bytes of text, then zeros. It ends at 148 in 32-bit and 152 in
        // 64-bit, where the version-4 pointer starts.
        cno.Chars(20, 24, "ConnTag of app 1", 16);
    }
    if (version >= 4) {
        cno.Pointer(148, 152, 0xFF);
        cno.Int(152, 160, 0x55);
    }
    if (version >= 5) {
        cno.Chars(156, 164, "CONNECTIONID", 12);
        // ConnectionId takes 24 bytes and ends at 180 or 188, right where this integer sits.
        cno.Int(180, 188, 0x66);
        cno.Pointer(184, 192, 0xFF);
    }
    return cno;
}

// The expected ConnTag dump: an empty field line, then rows of 16 bytes, with the repeated zero
// rows from 0x20 to 0x6F folded into one "same as above" line.
const std::string ConnTagLines =
    Lines({Field("ConnTag", ""), "|>     00000000:436F6E6E 54616720 6F662061 70702031  [ConnTag of app 1]",
           "|>     00000010:00000000 00000000 00000000 00000000  [................]",
           "|>     00000020-0000006F same as above",
           "|>     00000070:00000000 00000000 00000000 00000000  [................]"});

TEST(ConnectOptionsDisplay, VersionsWithTheirSeparators) {
    // A "V" placeholder stands in for the version number; it is replaced per case.
    const std::string head = Lines({Field("Version", "V"), Field("Options", "STANDARD_BINDING")});
    const std::string connectionId = Lines(
        {Separator("CNO", 5),
         Field("ConnectionId", "434F4E4E 45435449 4F4E4944 00000000 00000000 00000000  [CONNECTIONID............]")});
    for (bool wide : {false, true}) {
        for (int version = 1; version <= 5; ++version) {
            SCOPED_TRACE(std::string(WidthName(wide)) + ", version " + std::to_string(version));
            const Image cno = ConnectOptions(wide, version, 0);
            std::string expected = head;
            // Replaces the single character after the first ": V" with the version number.
            expected.replace(expected.find(": V") + 2, 1, std::to_string(version));
            // Only versions 3 and 5 bring a separator; 2 and 4 add nothing to the expected text.
            if (version >= 3) {
                expected += Lines({Separator("CNO", 3)}) + ConnTagLines;
            }
            if (version >= 5) {
                expected += connectionId;
            }
            WidthCapture capture(wide);
            ShowParsedZkcno(capture.Area(), cno.Data(), cno.Length());
            EXPECT_EQ(capture.Text(), expected);
        }
    }
}

TEST(ConnectOptionsDisplay, NullIdentifiersAndShortImages) {
    // Built in the build's own width, with both identifiers zeroed next.
    Image cno = ConnectOptions(kZk64Bit, 5, 0);
    // All 128 ConnTag bytes and all 24 ConnectionId bytes become zero, which is expected to
    // display as "(null)".
    cno.Fill(20, 24, 128, 0);
    cno.Fill(156, 164, 24, 0);
    WidthCapture capture(kZk64Bit);
    ShowParsedZkcno(capture.Area(), cno.Data(), cno.Length());
    EXPECT_EQ(capture.Text(),
              Lines({Field("Version", "5"), Field("Options", "STANDARD_BINDING"), Separator("CNO", 3),
                     Field("ConnTag", "(null)"), Separator("CNO", 5), Field("ConnectionId", "(null)")}));
    // A version-5 image cut before ConnectionId: the display ends with
    // ConnTag.
    WidthCapture shortCapture(kZk64Bit);
    // One byte short of ConnectionId's end (188 in 64-bit, 180 in 32-bit), so its separator and
    // line are dropped too.
    ShowParsedZkcno(shortCapture.Area(), cno.Data(), kZk64Bit ? 187 : 179);
    EXPECT_EQ(shortCapture.Text(), Lines({Field("Version", "5"), Field("Options", "STANDARD_BINDING"),
                                          Separator("CNO", 3), Field("ConnTag", "(null)")}));
}

TEST(ConnectOptionsDisplay, OptionNames) {
    struct Case {
        std::uint32_t options;
        const char* names;
        const char* unknown;  // hexadecimal value of the report, or null
    };
    // Names are joined with " / ". The report's value is the whole options word: 0xE0E20400 shows
    // only LOCAL_BINDING by name, while the box carries all 32 bits.
    const Case cases[] = {
        {0x0, "STANDARD_BINDING", nullptr},
        {0x100, "SHARED_BINDING", nullptr},
        {0x10000, "STANDARD_BINDING / NO_CONV_SHARING", nullptr},
        {0x20000, "STANDARD_BINDING", "0x00020000"},
        {0x801, "FASTPATH_BINDING / CLIENT_BINDING", nullptr},
        {0x1000802, "CLIENT_BINDING / SERIALIZE_CONN_TAG_Q_MGR / RECONNECT", nullptr},
        {0x1F1DFFFF,
         "FASTPATH_BINDING / SHARED_BINDING / ISOLATED_BINDING / LOCAL_BINDING / CLIENT_BINDING / "
         "SERIALIZE_CONN_TAG_Q_MGR / SERIALIZE_CONN_TAG_QSG / RESTRICT_CONN_TAG_Q_MGR / RESTRICT_CONN_TAG_QSG / "
         "HANDLE_SHARE_NONE / HANDLE_SHARE_BLOCK / HANDLE_SHARE_NO_BLOCK / ACCOUNTING_ZKI_ENABLED / "
         "ACCOUNTING_ZKI_DISABLED / ACCOUNTING_Q_ENABLED / ACCOUNTING_Q_DISABLED / NO_CONV_SHARING / "
         "ALL_CONVS_SHARE / CD_FOR_OUTPUT_ONLY / USE_CD_SELECTION / RECONNECT / RECONNECT_DISABLED / "
         "RECONNECT_Q_MGR / ACTIVITY_TRACE_ENABLED / ACTIVITY_TRACE_DISABLED",
         nullptr},
        {0xE0E20400, "LOCAL_BINDING", "0xE0E20400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        // A version-1 image is 12 bytes in both widths, so a plain Capture with no set width reads
        // it the same way.
        const Image cno = ConnectOptions(kZk64Bit, 1, static_cast<std::int32_t>(c.options));
        Capture capture;
        ShowParsedZkcno(capture.Area(), cno.Data(), cno.Length());
        std::string expected = Lines({Field("Version", "1"), Field("Options", c.names)});
        // Only options with bits that have no name add the box after the Options line.
        if (c.unknown != nullptr) {
            expected += UnknownBox("ZKCNO - Options", c.unknown);
        }
        EXPECT_EQ(capture.Text(), expected);
        // The flag follows the report: 1 with a box, 0 without.
        EXPECT_EQ(capture.Area()->UnknownAttributeFlag, c.unknown != nullptr ? 1 : 0);
    }
}

// ---- TLS options and authentication information records ------------------------------------------

constexpr std::size_t ScoLength32[] = {532, 540, 556, 560};
// TLS options lengths for versions 1 to 4; from version 2 on, the 64-bit ones run four or eight
// bytes longer, after the pointer at 528.
constexpr std::size_t ScoLength64[] = {536, 544, 560, 568};

// KeyRepository is 256 bytes from 8 and CryptoHardware 256 from 264; the integers at 520 onward
// follow, and the pointer at 528 is the last field that keeps one offset in both widths.
Image TlsOptions(bool wide, int version) {
    Image sco(wide, (wide ? ScoLength64 : ScoLength32)[version - 1]);
    sco.Chars(0, "SCO ", 4);
    sco.Int(4, version);
    sco.Chars(8, "/var/zk/ssl/key", 256);
    sco.Chars(264, "", 256);
    // AuthInfoRecCount 2. The integer at 524 and the pointer at 528 are never displayed.
    sco.Int(520, 2);
    sco.Int(524, 0x240);
    sco.Pointer(528, 528, 0xFF);
    if (version >= 2) {
        sco.Int(532, 536, 40000);
        sco.Int(536, 540, 1);
    }
    if (version >= 3) {
        for (std::size_t i = 0; i < 4; ++i) {
            // EncryptionPolicySuiteB[0] is 1 and the other three are 0, matching the expected
            // lines.
            sco.Int(540 + 4 * i, 544 + 4 * i, static_cast<std::int32_t>(i == 0 ? 1 : 0));
        }
    }
    if (version >= 4) {
        sco.Int(556, 560, 1);
    }
    return sco;
}

TEST(TlsOptionsDisplay, VersionsWithoutSeparators) {
    // The lines in order for version 4; shownByVersion keeps the leading part for each version,
    // and no separators come between versions.
    const Text lines = {Field("Version", "V"),
                        Field("KeyRepository", "/var/zk/ssl/key"),
                        Field("CryptoHardware", ""),
                        Field("AuthInfoRecCount", "2"),
                        Field("KeyResetCount", "40000"),
                        Field("FipsRequired", "YES"),
                        Field("EncryptionPolicySuiteB[0]", "1"),
                        Field("EncryptionPolicySuiteB[1]", "0"),
                        Field("EncryptionPolicySuiteB[2]", "0"),
                        Field("EncryptionPolicySuiteB[3]", "0"),
                        Field("CertificateValPolicy", "RFC 5280")};
    // Counts of lines shown: version 1 shows 4, version 2 adds KeyResetCount and FipsRequired,
    // version 3 the four SuiteB entries, version 4 CertificateValPolicy.
    const std::size_t shownByVersion[] = {4, 6, 10, 11};
    for (bool wide : {false, true}) {
        for (int version = 1; version <= 4; ++version) {
            SCOPED_TRACE(std::string(WidthName(wide)) + ", version " + std::to_string(version));
            // Copies only the lines this version shows, then puts the real number in place of the
            // Version placeholder.
            Text expected(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(shownByVersion[version - 1]));
            expected[0] = Field("Version", std::to_string(version));
            const Image sco = TlsOptions(wide, version);
            WidthCapture capture(wide);
            ShowParsedZksco(capture.Area(), sco.Data(), sco.Length());
            EXPECT_EQ(capture.Text(), Lines(expected));
        }
    }
}

TEST(TlsOptionsDisplay, UnknownValues) {
    Image sco = TlsOptions(false, 4);
    // Offsets 536 and 556 are FipsRequired and CertificateValPolicy in the 32-bit layout.
    sco.Int(536, 2);
    // FipsRequired 2 is reported with a box, but CertificateValPolicy 7 shows only "(Unknown
    // value)".
    sco.Int(556, 7);
    WidthCapture capture(false);
    ShowParsedZksco(capture.Area(), sco.Data(), sco.Length());
    const std::string text = capture.Text();
    EXPECT_NE(text.find(Field("FipsRequired", "2") + "\n" + UnknownBox("ZKSCO - ZKSSL_FIPS_..", "0x00000002")),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(Field("CertificateValPolicy", "(Unknown value)") + "\n"), std::string::npos) << text;
    // A version-2 image cut inside FipsRequired ends with KeyResetCount.
    const Image v2 = TlsOptions(true, 2);
    WidthCapture shortCapture(true);
    // In 64-bit, FipsRequired spans 540 to 544, so a length of 543 cuts inside it.
    ShowParsedZksco(shortCapture.Area(), v2.Data(), 543);
    EXPECT_EQ(shortCapture.Text(),
              Lines({Field("Version", "2"), Field("KeyRepository", "/var/zk/ssl/key"), Field("CryptoHardware", ""),
                     Field("AuthInfoRecCount", "2"), Field("KeyResetCount", "40000")}));
}

Image AuthInfoRecord(bool wide, int version, std::int32_t type, const std::string& password) {
    // 320 or 328 bytes for version 1 and 576 or 584 for version 2, in 32-bit or 64-bit.
    Image air(wide, version == 1 ? (wide ? 328 : 320) : (wide ? 584 : 576));
    air.Chars(0, "AIR ", 4);
    air.Int(4, version);
    air.Int(8, type);
    // The connection name is 264 bytes from 12 and ends at 276, where the pointer starts; from
    // there the 64-bit offsets run four or eight bytes later.
    air.Chars(12, "ldap.example.com(389)", 264);
    air.Pointer(276, 280, 0xFF);
    air.Int(280, 288, 0x7777);
    air.Int(284, 292, 0x7777);
    // The 32-byte password field ends at 320 or 328, which is the version-1 length; the responder
    // URL of version 2 follows it.
    air.Chars(288, 296, password, 32);
    if (version >= 2) {
        air.Chars(320, 328, "http://ocsp.example.com", 256);
    }
    return air;
}

TEST(AuthInfoRecordDisplay, VersionsAndMaskedPassword) {
    struct Case {
        int version;
        std::int32_t type;
        const char* password;
        Text expected;
    };
    const Case cases[] = {
        {1,
         1,
         "",
         {Field("Version", "1"), Field("AuthInfoType", "CRL_LDAP"), Field("AuthInfoConnName", "ldap.example.com(389)"),
          Field("LDAPPassword", "")}},
        {2,
         1,
         "LdapSecret",
         {Field("Version", "2"), Field("AuthInfoType", "CRL_LDAP"), Field("AuthInfoConnName", "ldap.example.com(389)"),
          Field("LDAPPassword", Stars(32)), Field("OCSPResponderURL", "http://ocsp.example.com")}},
    };
    for (bool wide : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(WidthName(wide)) + ", version " + std::to_string(c.version));
            const Image air = AuthInfoRecord(wide, c.version, c.type, c.password);
            WidthCapture capture(wide);
            ShowParsedZkair(capture.Area(), air.Data(), air.Length());
            EXPECT_EQ(capture.Text(), Lines(c.expected));
            EXPECT_EQ(capture.Text().find("LdapSecret"), std::string::npos);
        }
    }
    // An unknown type: the number and the report; a record cut inside its
    // password stops before it.
    const Image air = AuthInfoRecord(false, 2, 2, "x");
    WidthCapture capture(false);
    // 319 is one byte short of the 32-bit password's end at 320, so the LDAPPassword line and
    // everything after it are dropped.
    ShowParsedZkair(capture.Area(), air.Data(), 319);
    EXPECT_EQ(capture.Text(), Field("Version", "2") + "\n" + Field("AuthInfoType", "2") + "\n" +
                                  UnknownBox("ZKAIR - ZKAIT_...", "0x00000002") +
                                  Field("AuthInfoConnName", "ldap.example.com(389)") + "\n");
}

TEST(AuthInfoRecordDisplay, LdapUserName) {
    Capture capture;
    // Trailing blanks are trimmed: the 21 bytes show as "cn=reader,o=example".
    ShowParsedLDAPUserName(capture.Area(), "cn=reader,o=example  ", 21);
    // The length limits the name: only "cn" of the text is read.
    ShowParsedLDAPUserName(capture.Area(), "cn=reader", 2);
    ShowParsedLDAPUserName(capture.Area(), "cn=reader", 0);
    // A null name with a non-zero length still writes the field line, with an empty value.
    ShowParsedLDAPUserName(capture.Area(), nullptr, 10);
    EXPECT_EQ(capture.Text(), Lines({Field("LDAPUserName", "cn=reader,o=example"), Field("LDAPUserName", "cn"),
                                     Field("LDAPUserName", ""), Field("LDAPUserName", "")}));
}

// ---- security parameters ------------------------------------------------------------------------

// Security parameters in this process's own layout, followed in the same
// buffer by the user id and the password they locate by offset.
struct SecurityParms {
    // The structure, followed by the user id bytes and then the password bytes that the offsets
    // locate.
    std::vector<unsigned char> Bytes;
    // This length, not Bytes.size(), is passed to the display, yet the offsets still reach the
    // bytes beyond it.
    std::size_t Length;  // of the structure alone
};

// The layout follows the build's own width. The user id pointer sits at 16 in both widths; the
// later fields move with the pointer size.
constexpr std::size_t CspLength = kZk64Bit ? 56 : 48;
constexpr std::size_t CspUserIdPtr = 16;
constexpr std::size_t CspUserIdOffset = kZk64Bit ? 24 : 20;
constexpr std::size_t CspUserIdLength = kZk64Bit ? 28 : 24;
constexpr std::size_t CspPasswordPtr = kZk64Bit ? 40 : 36;
constexpr std::size_t CspPasswordOffset = kZk64Bit ? 48 : 40;
constexpr std::size_t CspPasswordLength = kZk64Bit ? 52 : 44;

// No bounds check; offsets must lie inside the vector.
void PutInt(std::vector<unsigned char>& bytes, std::size_t offset, std::int32_t value) {
    std::memcpy(&bytes[offset], &value, 4);
}

// Each offset counts from the structure's start to where the bytes are appended. For example, in
// 64-bit "app" goes at 56 and a password after it at 59. An empty user id or password leaves its
// offset and length zero.
SecurityParms MakeSecurityParms(std::int32_t type, const std::string& userId, const std::string& password) {
    SecurityParms csp{std::vector<unsigned char>(CspLength, 0), CspLength};
    std::memcpy(csp.Bytes.data(), "CSP ", 4);
    PutInt(csp.Bytes, 4, 1);
    PutInt(csp.Bytes, 8, type);
    if (!userId.empty()) {
        // Takes the size before the append, so the offset points at the first byte about to be
        // added.
        PutInt(csp.Bytes, CspUserIdOffset, static_cast<std::int32_t>(csp.Bytes.size()));
        PutInt(csp.Bytes, CspUserIdLength, static_cast<std::int32_t>(userId.size()));
        csp.Bytes.insert(csp.Bytes.end(), userId.begin(), userId.end());
    }
    if (!password.empty()) {
        PutInt(csp.Bytes, CspPasswordOffset, static_cast<std::int32_t>(csp.Bytes.size()));
        PutInt(csp.Bytes, CspPasswordLength, static_cast<std::int32_t>(password.size()));
        csp.Bytes.insert(csp.Bytes.end(), password.begin(), password.end());
    }
    return csp;
}

// ExitKindApi is the default kind; the reformat kind changes whether the user id is followed.
std::string ShowCsp(const SecurityParms& csp, std::uint8_t exitKind = ExitKindApi) {
    Capture capture;
    // Set before the call, since the display decides from it whether addresses in the structure
    // belong to this process.
    capture.Area()->ExitKind = exitKind;
    ShowParsedZkcsp(capture.Area(), csp.Bytes.data(), static_cast<std::int64_t>(csp.Length));
    return capture.Text();
}

TEST(SecurityParmsDisplay, UserIdAndMaskedPassword) {
    // Forty bytes, long enough for the user id to go to a dump below an empty prefix line instead
    // of inline hex.
    const std::string userId40 = "user-id-of-forty-bytes-for-the-dump-0040";
    ASSERT_EQ(userId40.size(), 40u);
    struct Case {
        const char* name;
        SecurityParms csp;
        std::string expected;
    };
    // Passwords of 6 and 2 bytes both show as eight asterisks, so the count does not follow the
    // password's length.
    const Case cases[] = {
        {"no user id, no password", MakeSecurityParms(0, "", ""), Field("AuthenticationType", "NONE") + "\n"},
        {"a six-byte password is eight asterisks", MakeSecurityParms(1, "app", "s3cret"),
         Lines({Field("AuthenticationType", "USER_ID_AND_PWD"), Field("CSPUserId", "617070  [app]"),
                Field("CSPPassword", "********")})},
        {"a 40-byte user id is a dump below its prefix", MakeSecurityParms(1, userId40, "pw"),
         Lines({Field("AuthenticationType", "USER_ID_AND_PWD"), Field("CSPUserId", ""),
                "|>     00000000:75736572 2D69642D 6F662D66 6F727479  [user-id-of-forty]",
                "|>     00000010:2D627974 65732D66 6F722D74 68652D64  [-bytes-for-the-d]",
                "|>     00000020:756D702D 30303430                    [ump-0040]", Field("CSPPassword", "********")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = ShowCsp(c.csp);
        EXPECT_EQ(text, c.expected);
        // The password text never appears, whatever the case.
        EXPECT_EQ(text.find("s3cret"), std::string::npos);
    }
}

TEST(SecurityParmsDisplay, WhereTheUserIdAndPasswordAre) {
    const std::string userId = "viaptr";
    SecurityParms csp = MakeSecurityParms(1, "", "");
    // The user id through its pointer; the password's length with a
    // pointer and no offset.
    const void* address = userId.data();
    // Stores a real address in this process at the pointer field; sizeof address matches the
    // native layout that the offsets assume.
    std::memcpy(&csp.Bytes[CspUserIdPtr], &address, sizeof address);
    PutInt(csp.Bytes, CspUserIdLength, 6);
    // Fills the password pointer with non-zero bytes. Only a pointer and a length are present, and
    // eight asterisks still show.
    std::memset(&csp.Bytes[CspPasswordPtr], 0x11, sizeof address);
    PutInt(csp.Bytes, CspPasswordLength, 8);
    EXPECT_EQ(ShowCsp(csp), Lines({Field("AuthenticationType", "USER_ID_AND_PWD"),
                                   Field("CSPUserId", "76696170 7472  [viaptr]"), Field("CSPPassword", "********")}));

    // A length with neither pointer nor offset: no line for either.
    SecurityParms nowhere = MakeSecurityParms(1, "", "");
    // Lengths alone, with zero pointers and offsets, give neither a user id line nor a password
    // line.
    PutInt(nowhere.Bytes, CspUserIdLength, 6);
    PutInt(nowhere.Bytes, CspPasswordLength, 8);
    EXPECT_EQ(ShowCsp(nowhere), Field("AuthenticationType", "USER_ID_AND_PWD") + "\n");

    // A user id longer than any the queue manager takes is not read.
    SecurityParms huge = MakeSecurityParms(1, "", "");
    // An offset of 0x100 lies past the 56 or 48 bytes built; with a length of 0x7FFFFFFF the user
    // id line is expected to be left out.
    PutInt(huge.Bytes, CspUserIdOffset, 0x100);
    PutInt(huge.Bytes, CspUserIdLength, 0x7FFFFFFF);
    EXPECT_EQ(ShowCsp(huge), Field("AuthenticationType", "USER_ID_AND_PWD") + "\n");
}

// A structure rebuilt from a trace (the reformat utility's area) or read
// in another layout holds addresses of another process: no user id is
// shown and nothing is followed; the password line still is.
TEST(SecurityParmsDisplay, RebuiltStructuresAreNotFollowed) {
    // Holds real user id and password bytes after the structure, so nothing but the exit kind or
    // layout width keeps the user id from being shown.
    const SecurityParms csp = MakeSecurityParms(1, "app", "s3cret");
    const std::string expected =
        Lines({Field("AuthenticationType", "USER_ID_AND_PWD"), Field("CSPPassword", "********")});
    // With the reformat kind, the user id line is dropped, but the masked password line stays.
    EXPECT_EQ(ShowCsp(csp, ExitKindReformat), expected);
    Capture other;
    // Sets the opposite of the build's width, so the display reads the structure in the other
    // layout.
    other.Area()->LayoutWordWidth = kZk64Bit ? 32 : 64;
    ShowParsedZkcsp(other.Area(), csp.Bytes.data(), static_cast<std::int64_t>(csp.Length));
    EXPECT_EQ(other.Text().find("CSPUserId"), std::string::npos) << other.Text();
}

TEST(SecurityParmsDisplay, UnknownTypeAndShortImage) {
    // Type 2 has no name, so its line holds the number and a box follows.
    const SecurityParms csp = MakeSecurityParms(2, "", "");
    Capture capture;
    ShowParsedZkcsp(capture.Area(), csp.Bytes.data(), static_cast<std::int64_t>(csp.Length));
    EXPECT_EQ(capture.Text(),
              Field("AuthenticationType", "2") + "\n" + UnknownBox("ZKCSP - ZKCSP_AUTH_...", "0x00000002"));
    // Cut before the password's length: its line is not written.
    const SecurityParms withPassword = MakeSecurityParms(1, "", "pw");
    Capture shortCapture;
    // One byte short of the structure, which cuts into the password length field at the end, so
    // the password line is not written.
    ShowParsedZkcsp(shortCapture.Area(), withPassword.Bytes.data(), static_cast<std::int64_t>(CspLength - 1));
    EXPECT_EQ(shortCapture.Text(), Field("AuthenticationType", "USER_ID_AND_PWD") + "\n");
    Capture empty;
    // Eleven bytes stop inside the type field at 8 to 12, so not even AuthenticationType is shown.
    ShowParsedZkcsp(empty.Area(), withPassword.Bytes.data(), 11);
    EXPECT_EQ(empty.Text(), "");
}

}  // namespace
