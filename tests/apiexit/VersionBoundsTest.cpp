// A structure whose Version is below 1 holds at most the bytes of its
// first version: every structure with a length by version is passed with
// Version 0, -1 and the lowest integer, its version-1 bytes ending where an
// unreadable page begins, and traced with its parsed display. The exit
// dumps exactly the version-1 bytes, reports no unknown version, and reads
// nothing past them (a read past faults, with or without a sanitizer). The
// descriptors, the options and a transmission-queue header are read in host
// byte order whatever their Version.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "QueueTraceSupport.h"
#include "zkStructures.h"
#include "zksim_messages.h"
#include "zksim_v7.h"

using queuetest::Dump;
using zksim::Bytes;

namespace {

constexpr ZkInt QueueHandle = 0x0101;

std::size_t ByWidth(std::size_t length32, std::size_t length64) {
    return kZk64Bit ? length64 : length32;
}

using jwtest::Contains;

class VersionBelowOne : public queuetest::QueueTraceTest {
protected:
    ZkInt compCode_ = ZKCC_OK;
    ZkInt reason_ = ZKRC_NONE;
    ZkInt hobj_ = QueueHandle;
    Bytes md_ = zksim::MakeMsgDesc();
    Bytes pmo_ = zksim::MakePutOptions();
    Bytes gmo_ = zksim::MakeGetOptions();
    Bytes data_ = zksim::MakeText("data");

    void Put(void* msgDesc, void* putOptions) {
        ZkInt length = static_cast<ZkInt>(data_.size());
        void* buffer = data_.data();
        connection_->CallAsPassed<ZkPutExitFn>(ZKXF_PUT, connection_->HconnAddress(), &hobj_, &msgDesc,
                                               &putOptions, &length, &buffer, &compCode_, &reason_);
    }
    void Get(void* getOptions) {
        void* msgDesc = md_.data();
        ZkInt length = static_cast<ZkInt>(data_.size());
        ZkInt* pDataLength = &length;
        void* buffer = data_.data();
        connection_->CallAsPassed<ZkGetExitFn>(ZKXF_GET, connection_->HconnAddress(), &hobj_, &msgDesc,
                                               &getOptions, &length, &buffer, &pDataLength, &compCode_, &reason_);
    }
    void Open(void* objectDesc) {
        ZkInt options = 0x2010;
        ZkInt* pHobj = &hobj_;
        connection_->CallAsPassed<ZkOpenExitFn>(ZKXF_OPEN, connection_->HconnAddress(), &objectDesc, &options,
                                                &pHobj, &compCode_, &reason_);
    }
    void Begin(void* beginOptions) {
        connection_->CallAsPassed<ZkBeginExitFn>(ZKXF_BEGIN, connection_->HconnAddress(), &beginOptions,
                                                 &compCode_, &reason_);
    }
    void Connx(void* connectOptions) {
        char name[48];
        ZkSetChars(name, 0, "QM1", sizeof name);
        ZkInt* pHconn = connection_->HconnAddress();
        connection_->CallAsPassed<ZkConnExitFn>(ZKXF_CONNX, name, &connectOptions, &pHconn, &compCode_, &reason_);
    }
    // Connect options of version 5 that point at a sub-structure.
    void ConnxWith(const ZkField& pointerField, void* structure) {
        Bytes cno = zksim::MakeConnectOptions(5);
        ZkSetPointer(cno.data(), pointerField, structure);
        Connx(cno.data());
    }
    void AuthInfoRecords(void* records) {
        Bytes sco = zksim::MakeTlsOptions(1);
        ZkSetInt32(sco.data(), ZkSco::AuthInfoRecCount, 2);
        ZkSetPointer(sco.data(), ZkSco::AuthInfoRecPtr, records);
        ConnxWith(ZkCno::ScoPtr, sco.data());
    }
    void Stat(void* status) {
        ZkInt type = 1;
        connection_->CallAsPassed<ZkStatExitFn>(ZKXF_STAT, connection_->HconnAddress(), &type, &status, &compCode_,
                                                &reason_);
    }
    void Sub(void* subDesc) {
        ZkInt hsub = 0x0301;
        ZkInt* pHobj = &hobj_;
        ZkInt* pHsub = &hsub;
        connection_->CallAsPassed<ZkSubExitFn>(ZKXF_SUB, connection_->HconnAddress(), &subDesc, &pHobj, &pHsub,
                                               &compCode_, &reason_);
    }
    void Subrq(void* requestOptions) {
        ZkInt hsub = 0x0301;
        ZkInt action = 1;
        connection_->CallAsPassed<ZkSubrqExitFn>(ZKXF_SUBRQ, connection_->HconnAddress(), &hsub, &action,
                                                 &requestOptions, &compCode_, &reason_);
    }
    void Ctl(void* controlOptions) {
        ZkInt operation = ZKOP_START;
        connection_->CallAsPassed<ZkCtlExitFn>(ZKXF_CTL, connection_->HconnAddress(), &operation, &controlOptions,
                                               &compCode_, &reason_);
    }
    void Cb(void* callbackDesc) {
        ZkInt operation = ZKOP_START;
        void* none = nullptr;
        connection_->CallAsPassed<ZkCbExitFn>(ZKXF_CB, connection_->HconnAddress(), &operation, &callbackDesc,
                                              &hobj_, &none, &none, &compCode_, &reason_);
    }
    void Callback(void* context) {
        void* msgDesc = md_.data();
        void* getOptions = gmo_.data();
        void* buffer = data_.data();
        connection_->CallAsPassed<ZkCallbackExitFn>(ZKXF_CALLBACK, connection_->HconnAddress(), &msgDesc,
                                                    &getOptions, &buffer, &context);
    }
};

TEST_P(VersionBelowOne, IsDumpedAndShownAtTheFirstVersionsLength) {
    struct Structure {
        const char* Label;
        std::size_t Length;  // of version 1 in this build, as the length tables give it
        Bytes Image;         // of version 1
        std::size_t VersionAt;
        std::size_t Records;  // one after the other, all of that version
        std::function<void(void*)> Call;
    };
    zksim::CallbackCall firstContext;
    firstContext.Version = 1;
    const Bytes air = zksim::MakeAuthInfoRecord(1);
    const Structure structures[] = {
        {"MD", 324, zksim::MakeMsgDesc(1), 4, 1, [&](void* md) { Put(md, pmo_.data()); }},
        {"PMO", 128, zksim::MakePutOptions(1), 4, 1, [&](void* pmo) { Put(md_.data(), pmo); }},
        {"GMO", 72, zksim::MakeGetOptions(1), 4, 1, [&](void* gmo) { Get(gmo); }},
        {"OD", 168, zksim::MakeObjectDesc("AUDIT.Q", 1, 1), 4, 1, [&](void* od) { Open(od); }},
        {"BO", 12, zksim::MakeBeginOptions(), 4, 1, [&](void* bo) { Begin(bo); }},
        {"CNO", 12, zksim::MakeConnectOptions(1), 4, 1, [&](void* cno) { Connx(cno); }},
        {"CNO->CD", 984, zksim::MakeChannelDefinition(1), 20, 1,
         [&](void* cd) { ConnxWith(ZkCno::CdPtr, cd); }},
        {"CNO->SCO", ByWidth(532, 536), zksim::MakeTlsOptions(1), 4, 1,
         [&](void* sco) { ConnxWith(ZkCno::ScoPtr, sco); }},
        {"CNO->SCO->AIR", ByWidth(320, 328), air, 4, 2, [&](void* records) { AuthInfoRecords(records); }},
        {"CNO->CSP", ByWidth(48, 56), zksim::MakeSecurityParms(1), 4, 1,
         [&](void* csp) { ConnxWith(ZkCno::CspPtr, csp); }},
        {"STS", 224, zksim::MakeStatus(1), 4, 1, [&](void* sts) { Stat(sts); }},
        {"SD", ByWidth(312, 344), zksim::MakeSubDesc("SPORTS", ""), 4, 1, [&](void* sd) { Sub(sd); }},
        {"SRO", 16, zksim::MakeSubRqOptions(), 4, 1, [&](void* sro) { Subrq(sro); }},
        {"CTLO", ByWidth(20, 24), zksim::MakeCtlOptions(), 4, 1, [&](void* ctlo) { Ctl(ctlo); }},
        {"CBD", ByWidth(156, 168), zksim::MakeCallbackDesc("consumer"), 4, 1, [&](void* cbd) { Cb(cbd); }},
        {"CBC", ByWidth(48, 56), zksim::MakeCallbackContext(firstContext), 4, 1,
         [&](void* cbc) { Callback(cbc); }},
    };
    StartTracing("ShowParsedData = yes\n");
    for (const Structure& structure : structures) {
        ASSERT_EQ(structure.Image.size(), structure.Length) << structure.Label;
        for (ZkInt version : {0, -1, INT_MIN}) {
            SCOPED_TRACE(std::string(structure.Label) + " of version " + std::to_string(version));
            Bytes records;
            for (std::size_t i = 0; i < structure.Records; ++i) {
                records.insert(records.end(), structure.Image.begin(), structure.Image.end());
                ZkSetInt32(records.data() + i * structure.Length, structure.VersionAt, version);
            }
            jwtest::GuardedBytes image(records.data(), records.size());
            structure.Call(image.Data());
            const std::string written = NewRecords();
            for (std::size_t i = 0; i < structure.Records; ++i) {
                EXPECT_TRUE(Contains(written, Dump(structure.Label, records.data() + i * structure.Length,
                                                   structure.Length)))
                    << written;
            }
            // No unknown-version notice, and no unknown value: the display
            // reads the structure in host byte order.
            EXPECT_FALSE(Contains(written, "|*")) << written;
        }
    }
    EXPECT_TRUE(connection_->Violations().empty());
}

// The descriptors, the options and a transmission-queue header carry no
// Encoding: a Version that is no version (0, negative, or none either way)
// and a real version are read in host byte order. Each structure is passed
// at its newest length with a field that shows the order it is read in.
using VersionInHostOrder = VersionBelowOne;

TEST_P(VersionInHostOrder, DescriptorsAndOptionsOfAnyVersionAreReadInHostOrder) {
    struct Structure {
        const char* Label;
        const char* Name;         // in the notice of a version above the newest
        std::size_t FirstLength;  // of version 1, in both widths
        Bytes Image;              // of the newest version
        std::function<void(void*)> Call;
        std::string Shown;  // a line that only the host byte order shows
    };
    Bytes pmo = zksim::MakePutOptions(3);
    ZkSetInt32(pmo.data(), ZkPmo::Timeout, 1000);
    const char* native = kZkBigEndianHost ? "273 (Native encoding)" : "546 (Native encoding)";
    const Structure structures[] = {
        {"MD", "ZKMD", 324, zksim::MakeMsgDesc(2), [&](void* md) { Put(md, pmo_.data()); },
         std::string("|> Encoding                 : ") + native},
        {"PMO", "ZKPMO", 128, pmo, [&](void* options) { Put(md_.data(), options); },
         "|> Timeout                  : 1000\n"},
        {"GMO", "ZKGMO", 72, zksim::MakeGetOptions(4, 0, 1000), [&](void* gmo) { Get(gmo); },
         "|> WaitInterval             : 1000\n"},
        {"OD", "ZKOD", 168, zksim::MakeObjectDesc("AUDIT.Q", 1, 4), [&](void* od) { Open(od); },
         "|> ObjectType               : QUEUE\n"},
    };
    StartTracing("ShowParsedData = yes\nShowParsedMsgContent = yes\n");
    for (const Structure& structure : structures) {
        const ZkInt newest = ZkGetInt32(structure.Image.data(), ZkVersionField);
        for (ZkInt version : {0, -1, INT_MIN, 256, newest}) {
            SCOPED_TRACE(std::string(structure.Label) + " of version " + std::to_string(version));
            Bytes image = structure.Image;
            ZkSetInt32(image.data(), ZkVersionField, version);
            structure.Call(image.data());
            const std::string written = NewRecords();
            const std::size_t length = version < 1 ? structure.FirstLength : image.size();
            EXPECT_TRUE(Contains(written, Dump(structure.Label, image.data(), length))) << written;
            EXPECT_TRUE(Contains(written, "|> Version                  : " + std::to_string(version) + "\n"))
                << written;
            EXPECT_TRUE(Contains(written, structure.Shown)) << written;
            // No unknown value; the notice of a version above the newest.
            const std::string notice = "|* Unknown : " + std::string(structure.Name) + " version 256\n";
            EXPECT_EQ(Contains(written, "|*"), version == 256) << written;
            EXPECT_EQ(Contains(written, notice), version == 256) << written;
        }
    }
    // A message on its way to another queue manager: its transmission-queue
    // header, then the descriptor it carries.
    Bytes md = zksim::MakeMsgDesc(2, "ZKXMIT  ");
    for (ZkInt version : {0, -1, INT_MIN, 256, 1}) {
        SCOPED_TRACE("XQH of version " + std::to_string(version));
        Bytes header(ZkXqh::Length, 0);
        std::memcpy(header.data(), "XQH ", 4);
        ZkSetInt32(header.data(), ZkVersionField, version);
        ZkSetChars(header.data(), ZkXqh::RemoteQName, "TARGET.Q", ZkXqh::NameLength);
        ZkSetChars(header.data(), ZkXqh::RemoteQMgrName, "QM2", ZkXqh::NameLength);
        const Bytes carried = zksim::MakeMsgDesc(1);
        data_ = header;
        data_.insert(data_.end(), carried.begin(), carried.end());
        Put(md.data(), pmo_.data());
        const std::string written = NewRecords();
        const std::string shown = "|> Version                  : " + std::to_string(version) + "\n";
        EXPECT_TRUE(Contains(written, shown + "|> RemoteQName              : TARGET.Q\n")) << written;
        EXPECT_EQ(Contains(written, "|*"), version == 256) << written;
        EXPECT_EQ(Contains(written, "|* Unknown : ZKXQH version 256\n"), version == 256) << written;
    }
    EXPECT_TRUE(connection_->Violations().empty());
}

// Records of two calls in a row: the same but for their sequence numbers,
// masked here.
std::string WithoutSequenceNumbers(const std::string& records) {
    static const std::regex headerLine("\\|--- Seq # : [0-9]+ -+\n");
    static const std::regex summaryLine("(^|\n) *[0-9]+ \\[TIME\\]");
    const std::string masked = std::regex_replace(records, headerLine, "|--- Seq # : N\n");
    return std::regex_replace(masked, summaryLine, "$1N [TIME]");
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The descriptors and the options carry no Encoding: a structure whose
// Version reads 0x01000000 in this machine's order is version 1 written by
// a machine of the other order, for everything the record holds of it.
// Each is passed, with its version-1 bytes ending where an unreadable page
// begins, after the same structure in this machine's order: the records
// are those of that structure but for the dump's bytes (its version-1
// length and no notice of an unknown version; the same fields shown, the
// wait interval, the opened object's name and the Encoding of the message
// data taken from them), and nothing past the structure is read.
using VersionOfTheOtherOrder = VersionBelowOne;

TEST_P(VersionOfTheOtherOrder, IsVersionOneForTheWholeRecord) {
    struct Structure {
        const char* Label;
        Bytes Image;  // of version 1, in this machine's order
        std::vector<std::size_t> Integers;
        std::function<void(void*)> Call;
    };
    // A dead letter: its header is read in the descriptor's Encoding.
    const zksim::SampleMessage deadLetter = zksim::MakeSampleMessage(3);
    data_ = deadLetter.Data;
    Bytes md = zksim::MakeMsgDesc(1, deadLetter.Format);
    ZkSetInt32(md.data(), ZkMd::Priority, 4);
    ZkSetInt32(md.data(), ZkMd::Persistence, 1);
    Bytes pmo = zksim::MakePutOptions(1);
    ZkSetInt32(pmo.data(), ZkPmo::Options, 0x2044);
    ZkSetInt32(pmo.data(), ZkPmo::Timeout, 1000);
    const Structure structures[] = {
        {"MD", md,
         {ZkMd::Version, ZkMd::Report, ZkMd::MsgType, ZkMd::Expiry, ZkMd::Feedback, ZkMd::Encoding,
          ZkMd::CodedCharSetId, ZkMd::Priority, ZkMd::Persistence, ZkMd::BackoutCount, ZkMd::PutApplType},
         [&](void* msgDesc) { Put(msgDesc, pmo_.data()); }},
        {"PMO", pmo,
         {ZkPmo::Version, ZkPmo::Options, ZkPmo::Timeout, ZkPmo::KnownDestCount, ZkPmo::UnknownDestCount,
          ZkPmo::InvalidDestCount},
         [&](void* options) { Put(md_.data(), options); }},
        {"GMO", zksim::MakeGetOptions(1, ZkGmo::Wait, 1000),
         {ZkGmo::Version, ZkGmo::Options, ZkGmo::WaitInterval, ZkGmo::Signal1, ZkGmo::Signal2},
         [&](void* gmo) { Get(gmo); }},
        {"OD", zksim::MakeObjectDesc("AUDIT.QMGR", ZkOd::TypeQueueManager, 1), {ZkOd::Version, ZkOd::ObjectType},
         [&](void* od) { Open(od); }},
    };
    StartTracing("ShowParsedData = yes\nShowParsedMsgContent = yes\n");
    for (const Structure& structure : structures) {
        SCOPED_TRACE(structure.Label);
        const Bytes other = jwtest::WithIntegersReversed(structure.Image, structure.Integers);
        ASSERT_EQ(ZkGetInt32(other.data(), ZkVersionField), 0x01000000);
        jwtest::GuardedBytes own(structure.Image.data(), structure.Image.size());
        structure.Call(own.Data());
        const std::string ownRecords = WithoutSequenceNumbers(NewRecords());
        jwtest::GuardedBytes reversed(other.data(), other.size());
        structure.Call(reversed.Data());
        const std::string otherRecords = WithoutSequenceNumbers(NewRecords());
        const std::string ownDump = Dump(structure.Label, structure.Image);
        ASSERT_TRUE(Contains(ownRecords, ownDump + "|> Version                  : 1\n")) << ownRecords;
        EXPECT_EQ(otherRecords, Replaced(ownRecords, ownDump, Dump(structure.Label, other)));
    }
    EXPECT_TRUE(connection_->Violations().empty());
}

// The group columns of a summary-only line come from the descriptor's
// version 2, read as the record reads the descriptor: a version-1
// descriptor of the other byte order has none (and nothing past its
// version-1 bytes is read), a version-2 one has them as its own order
// would.
TEST_P(VersionOfTheOtherOrder, GivesTheSummaryLinesGroupColumns) {
    const std::vector<std::size_t> integers = {
        ZkMd::Version,  ZkMd::MsgType,     ZkMd::Expiry,       ZkMd::Encoding, ZkMd::CodedCharSetId,
        ZkMd::Priority, ZkMd::Persistence, ZkMd::MsgSeqNumber, ZkMd::MsgFlags, ZkMd::OriginalLength};
    Bytes last = zksim::MakeMsgDesc(2);
    ZkSetInt32(last.data(), ZkMd::MsgSeqNumber, 3);
    ZkSetInt32(last.data(), ZkMd::MsgFlags, ZkMd::LastMsgInGroup);
    struct Case {
        const char* What;
        Bytes Own;
        bool Grouped;
    };
    const Case cases[] = {
        {"version 1", zksim::MakeMsgDesc(1), false},
        {"version 2, the last message of its group", last, true},
    };
    StartTracing("ShowSummaryOnly = yes\n");
    // The first line comes after the file's column header.
    Put(md_.data(), pmo_.data());
    SkipRecords();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        jwtest::GuardedBytes own(c.Own.data(), c.Own.size());
        Put(own.Data(), pmo_.data());
        const std::string ownLine = WithoutSequenceNumbers(NewRecords());
        EXPECT_EQ(Contains(ownLine, "       3 (End of group)\n"), c.Grouped) << ownLine;
        const Bytes other = jwtest::WithIntegersReversed(c.Own, integers);
        jwtest::GuardedBytes reversed(other.data(), other.size());
        Put(reversed.Data(), pmo_.data());
        EXPECT_EQ(WithoutSequenceNumbers(NewRecords()), ownLine);
    }
}

// A structure of the other byte order is shown from its own bytes: the
// parts it locates elsewhere (the strings and records of an object
// descriptor, the records of put-message options) are not followed, as no
// address or offset of such a structure is. Here they lie right behind it,
// where its offsets, read in its order, point; in this machine's order
// they are dumped.
TEST_P(VersionOfTheOtherOrder, LocatesNothingOutsideItsOwnBytes) {
    const auto odLength = static_cast<ZkInt>(ByWidth(400, 424));
    const std::size_t objectString = ZkOd::ObjectString;
    const ZkField stringOffset = ZkAt(objectString + ZkCharvLayout::VSOffset.Offset(kZk64Bit), 4);
    const ZkField stringLength = ZkAt(objectString + ZkCharvLayout::VSLength.Offset(kZk64Bit), 4);
    Bytes od = zksim::MakeObjectDesc("AUDIT.Q", 1, 4);
    ZkSetInt32(od.data(), ZkOd::RecsPresent, 1);
    ZkSetInt32(od.data(), ZkOd::ObjectRecOffset, odLength);
    ZkSetInt32(od.data(), ZkOd::ResponseRecOffset, odLength + ZkOr::Length);
    ZkSetInt32(od.data(), stringOffset, odLength + ZkOr::Length + ZkRr::Length);
    ZkSetInt32(od.data(), stringLength, 5);
    // An object record of blanks, a response record of zeros, the string.
    Bytes odParts(ZkOr::Length + ZkRr::Length + 5, ' ');
    std::memset(odParts.data() + ZkOr::Length, 0, ZkRr::Length);
    std::memcpy(odParts.data() + ZkOr::Length + ZkRr::Length, "TOPIC", 5);
    const auto pmoLength = static_cast<ZkInt>(ByWidth(152, 160));
    Bytes pmo = zksim::MakePutOptions(2);
    ZkSetInt32(pmo.data(), ZkPmo::RecsPresent, 1);
    ZkSetInt32(pmo.data(), ZkPmo::PutMsgRecFields, 0x01);  // MsgId
    ZkSetInt32(pmo.data(), ZkPmo::PutMsgRecOffset, pmoLength);
    ZkSetInt32(pmo.data(), ZkPmo::ResponseRecOffset, pmoLength + ZkMd::IdLength);
    const Bytes pmoParts(ZkMd::IdLength + ZkRr::Length, 0x41);
    struct Structure {
        const char* Label;
        Bytes Image;
        Bytes Parts;
        std::vector<std::size_t> Integers;
        std::vector<const char*> PartTitles;  // as this machine's order dumps them
        std::function<void(void*)> Call;
    };
    const Structure structures[] = {
        {"OD", od, odParts,
         {ZkOd::Version, ZkOd::ObjectType, ZkOd::RecsPresent, ZkOd::ObjectRecOffset, ZkOd::ResponseRecOffset,
          stringOffset, stringLength},
         {"Variable-ObjectString:(5=", "OD->OR:(96=", "OD->RR:(8="},
         [&](void* objectDesc) { Open(objectDesc); }},
        {"PMO", pmo, pmoParts,
         {ZkPmo::Version, ZkPmo::RecsPresent, ZkPmo::PutMsgRecFields, ZkPmo::PutMsgRecOffset,
          ZkPmo::ResponseRecOffset},
         {"PMO->PMR:(24=", "PMO->RR:(8="},
         [&](void* options) { Put(md_.data(), options); }},
    };
    StartTracing("ShowParsedData = yes\n");
    for (const Structure& structure : structures) {
        SCOPED_TRACE(structure.Label);
        for (bool otherOrder : {false, true}) {
            Bytes image =
                otherOrder ? jwtest::WithIntegersReversed(structure.Image, structure.Integers) : structure.Image;
            // Of the other order, its display follows its dump at once.
            const std::string dump =
                Dump(structure.Label, image) + (otherOrder ? "|> Version                  : " : "");
            image.insert(image.end(), structure.Parts.begin(), structure.Parts.end());
            jwtest::GuardedBytes guarded(image.data(), image.size());
            structure.Call(guarded.Data());
            const std::string written = NewRecords();
            EXPECT_TRUE(Contains(written, dump)) << written;
            for (const char* title : structure.PartTitles) {
                EXPECT_EQ(Contains(written, std::string("\n") + title), !otherOrder) << title << "\n" << written;
            }
            EXPECT_FALSE(Contains(written, "|*")) << written;
        }
    }
    EXPECT_TRUE(connection_->Violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Variants, VersionOfTheOtherOrder, ::testing::ValuesIn(apitest::BuiltVariants()),
                         apitest::VariantName);

INSTANTIATE_TEST_SUITE_P(Variants, VersionInHostOrder, ::testing::ValuesIn(apitest::BuiltVariants()),
                         apitest::VariantName);

INSTANTIATE_TEST_SUITE_P(Variants, VersionBelowOne, ::testing::ValuesIn(apitest::BuiltVariants()),
                         apitest::VariantName);

}  // namespace
