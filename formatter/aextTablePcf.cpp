// Names of the PCF structure types, control options, filter operators and
// command codes, and of the byte-string, group and character parameter
// selectors, read by the PCF display.
#include "aextFormatterTables.h"

// Types of the PCF structures.
extern const ConstantIntEntry Constant_ZkAttrsPcfType[] = {
    {0, "NONE"},
    {1, "COMMAND"},
    {2, "RESPONSE"},
    {3, "INTEGER"},
    {4, "STRING"},
    {5, "INTEGER_LIST"},
    {6, "STRING_LIST"},
    {7, "EVENT"},
    {8, "USER"},
    {9, "BYTE_STRING"},
    {10, "TRACE_ROUTE"},
    {12, "REPORT"},
    {13, "INTEGER_FILTER"},
    {14, "STRING_FILTER"},
    {15, "BYTE_STRING_FILTER"},
    {16, "COMMAND_XR"},
    {17, "XR_MSG"},
    {18, "XR_ITEM"},
    {19, "XR_SUMMARY"},
    {20, "GROUP"},
    {21, "STATISTICS"},
    {22, "ACCOUNTING"},
    {23, "INTEGER64"},
    {25, "INTEGER64_LIST"},
    {26, "APP_ACTIVITY"},
    {TableEndValue, "(Unknown PCF type)"},
};

// Control options of a PCF message.
extern const ConstantIntEntry Constant_ZkAttrsPcfControl[] = {
    {1, "LAST"},
    {0, "NOT_LAST"},
    {TableEndValue, "(Unknown PCF control options)"},
};

// Operators of the filter parameters.
extern const ConstantIntEntry Constant_ZkAttrsZkcfop[] = {
    {1, "LESS"},
    {2, "EQUAL"},
    {4, "GREATER"},
    {6, "NOT_LESS"},
    {5, "NOT_EQUAL"},
    {3, "NOT_GREATER"},
    {18, "LIKE"},
    {21, "NOT_LIKE"},
    {10, "CONTAINS"},
    {13, "EXCLUDES"},
    {26, "CONTAINS_GEN"},
    {29, "EXCLUDES_GEN"},
    {TableEndValue, "(Unknown PCF Operator)"},
};

// Byte-string parameter selectors.
extern const ConstantIntEntry Constant_ZkAttrsZkbacf[] = {
    {7001, "BACF_EVENT_ACCOUNTING_TOKEN"},
    {7002, "BACF_EVENT_SECURITY_ID"},
    {7003, "BACF_RESPONSE_SET"},
    {7004, "BACF_RESPONSE_ID"},
    {7005, "BACF_EXTERNAL_UOW_ID"},
    {7006, "BACF_CONNECTION_ID"},
    {7007, "BACF_GENERIC_CONNECTION_ID"},
    {7008, "BACF_ORIGIN_UOW_ID"},
    {7009, "BACF_Q_MGR_UOW_ID"},
    {7010, "BACF_ACCOUNTING_TOKEN"},
    {7011, "BACF_CORREL_ID"},
    {7012, "BACF_GROUP_ID"},
    {7013, "BACF_MSG_ID"},
    {7014, "BACF_CF_LEID"},
    {7015, "BACF_DESTINATION_CORREL_ID"},
    {7016, "BACF_SUB_ID"},
    {7019, "BACF_ALTERNATE_SECURITYID"},
    {7020, "BACF_MESSAGE_DATA"},
    {7021, "BACF_ZKBO_STRUCT"},
    {7022, "BACF_ZKCB_FUNCTION"},
    {7023, "BACF_ZKCBC_STRUCT"},
    {7024, "BACF_ZKCBD_STRUCT"},
    {7025, "BACF_ZKCD_STRUCT"},
    {7026, "BACF_ZKCNO_STRUCT"},
    {7027, "BACF_ZKGMO_STRUCT"},
    {7028, "BACF_ZKMD_STRUCT"},
    {7029, "BACF_ZKPMO_STRUCT"},
    {7030, "BACF_ZKSD_STRUCT"},
    {7031, "BACF_ZKSTS_STRUCT"},
    {7032, "BACF_SUB_CORREL_ID"},
    {7033, "BACF_XA_XID"},
    {7034, "BACF_XQH_CORREL_ID"},
    {7035, "BACF_XQH_MSG_ID"},
    {TableEndValue, "(Unknown PCF byte parm struct)"},
};

// Group parameter selectors.
extern const ConstantIntEntry Constant_ZkAttrsZkgacf[] = {
    {8001, "GACF_COMMAND_CONTEXT"},
    {8002, "GACF_COMMAND_DATA"},
    {8003, "GACF_TRACE_ROUTE"},
    {8004, "GACF_OPERATION"},
    {8005, "GACF_ACTIVITY"},
    {8006, "GACF_EMBEDDED_ZKMD"},
    {8007, "GACF_MESSAGE"},
    {8008, "GACF_ZKMD"},
    {8009, "GACF_VALUE_NAMING"},
    {8010, "GACF_Q_ACCOUNTING_DATA"},
    {8011, "GACF_Q_STATISTICS_DATA"},
    {8012, "GACF_CHL_STATISTICS_DATA"},
    {8013, "GACF_ACTIVITY_TRACE"},
    {8014, "GACF_APP_DIST_LIST"},
    {TableEndValue, "(Unknown group parm struct)"},
};
