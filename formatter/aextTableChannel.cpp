// Byte tables of the channel exit: the segment types of client flows and the
// segmentation states of the flows.
#include "aextFormatterTables.h"

// Rows stay one per line.
// clang-format off

// Segment types of client flows: each request and its reply, the request
// plus 16.
extern const ConstantByteEntry Constant_ApiCallType[] = {
    {129, "ZKCONN request"},
    {145, "ZKCONN reply"},
    {130, "ZKDISC request"},
    {146, "ZKDISC reply"},
    {131, "ZKOPEN request"},
    {147, "ZKOPEN reply"},
    {132, "ZKCLOSE request"},
    {148, "ZKCLOSE reply"},
    {133, "ZKGET request"},
    {149, "ZKGET reply"},
    {134, "ZKPUT request"},
    {150, "ZKPUT reply"},
    {135, "ZKPUT1 request"},
    {151, "ZKPUT1 reply"},
    {136, "ZKSET request"},
    {152, "ZKSET reply"},
    {137, "ZKINQ request"},
    {153, "ZKINQ reply"},
    {138, "ZKCMIT request"},
    {154, "ZKCMIT reply"},
    {139, "ZKBACK request"},
    {155, "ZKBACK reply"},
    {141, "ZKSTAT request"},
    {157, "ZKSTAT reply"},
    {142, "ZKSUB request"},
    {158, "ZKSUB reply"},
    {143, "ZKSUBRQ request"},
    {159, "ZKSUBRQ reply"},
    {161, "xa_start request"},
    {177, "xa_start reply"},
    {162, "xa_end request"},
    {178, "xa_end reply"},
    {163, "xa_open request"},
    {179, "xa_open reply"},
    {164, "xa_close request"},
    {180, "xa_close reply"},
    {165, "xa_prepare request"},
    {181, "xa_prepare reply"},
    {166, "xa_commit request"},
    {182, "xa_commit reply"},
    {167, "xa_rollback request"},
    {183, "xa_rollback reply"},
    {168, "xa_forget request"},
    {184, "xa_forget reply"},
    {169, "xa_recover request"},
    {185, "xa_recover reply"},
    {170, "xa_complete request"},
    {186, "xa_complete reply"},
    {TableEndByte, "(N/A)"},
};

// Segmentation state of client flows.
extern const ConstantByteEntry Constant_ZkiSegmentStatus[] = {
    {16, "first"},
    {0, "middle"},
    {32, "last"},
    {48, "none"},
    {TableEndByte, "(others)"},
};

// Segmentation state of the other flows.
extern const ConstantByteEntry Constant_SendReceiveSegmentStatus[] = {
    {16, "first"},
    {32, "last"},
    {33, "last"},
    {8, "none"},
    {49, "none"},
    {TableEndByte, "(others)"},
};

// clang-format on
