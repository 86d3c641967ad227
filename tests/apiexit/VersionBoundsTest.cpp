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

#include "QueueTraceSupport.h"
#include "zkStructures.h"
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

INSTANTIATE_TEST_SUITE_P(Variants, VersionInHostOrder, ::testing::ValuesIn(apitest::BuiltVariants()),
                         apitest::VariantName);

INSTANTIATE_TEST_SUITE_P(Variants, VersionBelowOne, ::testing::ValuesIn(apitest::BuiltVariants()),
                         apitest::VariantName);

}  // namespace
