// Names of the function codes, exit reasons, channel exit ids and XA and AX
// return values that the exits see, shown in the trace records.
#include "aextRuntimeTables.h"

// Function codes of the API calls, those of the XA calls from 24 on. ZKSTAT
// to ZKCB_FU stand out of numeric order; 17 has no name.
extern const ConstantIntEntry Constant_Function[] = {
    {1, "INIT"},
    {2, "TERM"},
    {3, "ZKCONN"},
    {4, "ZKCONNX"},
    {5, "ZKDISC"},
    {6, "ZKOPEN"},
    {7, "ZKCLOSE"},
    {8, "ZKPUT1"},
    {9, "ZKPUT"},
    {10, "ZKGET"},
    {11, "DATA_CONV_ON_GET"},
    {12, "ZKINQ"},
    {13, "ZKSET"},
    {14, "ZKBEGIN"},
    {15, "ZKCMIT"},
    {16, "ZKBACK"},
    {18, "ZKSTAT"},
    {22, "ZKSUB"},
    {23, "ZKSUBRQ"},
    {20, "ZKCTL"},
    {19, "ZKCB"},
    {21, "ZKCB_FU"},
    {24, "xa_close"},
    {25, "xa_commit"},
    {26, "xa_complete"},
    {27, "xa_end"},
    {28, "xa_forget"},
    {29, "xa_open"},
    {30, "xa_prepare"},
    {31, "xa_recover"},
    {32, "xa_rollback"},
    {33, "xa_start"},
    {34, "ax_reg"},
    {35, "ax_unreg"},
    {TableEndValue, "(Unknown Function)"},
};

// Exit reasons of both the API exit and the channel exit.
extern const ConstantIntEntry Constant_ExitReason[] = {
    {3, "CONNECTION"},
    {1, "BEFORE"},
    {2, "AFTER"},
    {11, "INIT"},
    {12, "TERM"},
    {13, "MSG"},
    {14, "XMIT"},
    {15, "SEC_MSG"},
    {16, "INIT_SEC"},
    {17, "RETRY"},
    {18, "AUTO_CLUSSDR"},
    {28, "AUTO_CLUSRCVR"},
    {19, "AUTO_RECEIVER"},
    {27, "AUTO_SVRCONN"},
    {20, "CLWL_OPEN"},
    {21, "CLWL_PUT"},
    {22, "CLWL_MOVE"},
    {23, "CLWL_REPOS"},
    {24, "CLWL_REPOS_MOVE"},
    {TableEndValue, "(Unknown ExitReason)"},
};

extern const ConstantIntEntry Constant_ChlExitId[] = {
    {11, "CHANNEL_SEC_EXIT"},
    {12, "CHANNEL_MSG_EXIT"},
    {13, "CHANNEL_SEND_EXIT"},
    {14, "CHANNEL_RCV_EXIT"},
    {15, "CHANNEL_MSG_RETRY_EXIT"},
    {16, "CHANNEL_AUTO_DEF_EXIT"},
    {TableEndValue, "(Unknown ExitId)"},
};

// Return values of the XA calls. An unknown value is shown with the same text
// as an unknown ax_reg or ax_unreg return value.
extern const ConstantIntEntry Constant_Xarc[] = {
    {100, "XA_RBROLLBACK"},
    {101, "XA_RBCOMMFAIL"},
    {102, "XA_RBDEADLOCK"},
    {103, "XA_RBINTEGRITY"},
    {104, "XA_RBOTHER"},
    {105, "XA_RBPROTO"},
    {106, "XA_RBTIMEOUT"},
    {107, "XA_RBTRANSIENT"},
    {9, "XA_NOMIGRATE"},
    {8, "XA_HEURHAZ"},
    {7, "XA_HEURCOM"},
    {6, "XA_HEURRB"},
    {5, "XA_HEURMIX"},
    {4, "XA_RETRY"},
    {3, "XA_RDONLY"},
    {0, "XA_OK"},
    {-2, "XAER_ASYNC"},
    {-3, "XAER_RMERR"},
    {-4, "XAER_NOTA"},
    {-5, "XAER_INVAL"},
    {-6, "XAER_PROTO"},
    {-7, "XAER_RMFAIL"},
    {-8, "XAER_DUPID"},
    {-9, "XAER_OUTSIDE"},
    {TableEndValue, "(Unknown AX return value)"},
};

// Return values of ax_reg and ax_unreg.
extern const ConstantIntEntry Constant_Axrc[] = {
    {2, "TM_JOIN"},
    {1, "TM_RESUME"},
    {0, "TM_OK"},
    {-1, "TMER_TMERR"},
    {-2, "TMER_INVAL"},
    {-3, "TMER_PROTO"},
    {TableEndValue, "(Unknown AX return value)"},
};
