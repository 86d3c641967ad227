// Constant tables of the structure formatter: the names of the queue
// manager's values, the selector tables of the inquire, set and PCF
// displays, the channel exit's flow tables and the reformat utility's
// hexadecimal digit maps. Every table ends with its end row.
#ifndef AEXT_FORMATTER_TABLES_H
#define AEXT_FORMATTER_TABLES_H

#include "aextTableTypes.h"

// Read when an exit sets up its trace control block: the caller type,
// environment and application type of the exit context, the description of
// the traced program by its name, and the channel type of the channel exit.
// The application type is also read by the message descriptor, dead-letter
// header and trigger message displays, the channel type by the channel-type
// attributes (aextTableApplication.cpp).
extern const ConstantIntEntry Constant_ApiCallerType[];
extern const ConstantIntEntry Constant_Environment[];
extern const ConstantIntEntry Constant_ApplType[];
extern const ConstantStringEntry Constant_Module_Name[];
extern const ConstantIntEntry Constant_Zkcht[];

// Read by the structure and message displays: message types, object types,
// the channel definition's values, the embedded PCF header's flags and the
// format names of message data (aextTableStructure.cpp).
extern const ConstantIntEntry Constant_Zkmt[];
extern const ConstantIntEntry Constant_Zkot[];
extern const ConstantIntEntry Constant_Zkprop[];
extern const ConstantIntEntry Constant_Zkcafty[];
extern const ConstantIntEntry Constant_Zkusedlq[];
extern const ConstantIntEntry Constant_Zkrcn[];
extern const ConstantIntEntry Constant_Zkmon[];
extern const ConstantIntEntry Constant_Zkcert[];
extern const ConstantIntEntry Constant_EPH_Flags[];
extern const ConstantStringEntry Constant_MsgFormat[];

// Read by the PCF display: structure types, control options, filter
// operators, command codes (also by the inquire and set displays) and the
// byte-string, group and character parameter selectors (aextTablePcf.cpp).
extern const ConstantIntEntry Constant_ZkAttrsPcfType[];
extern const ConstantIntEntry Constant_ZkAttrsPcfControl[];
extern const ConstantIntEntry Constant_ZkAttrsZkcfop[];
extern const ConstantIntEntry Constant_ZkAttrsPcfCommand[];
extern const ConstantIntEntry Constant_ZkAttrsZkbacf[];
extern const ConstantIntEntry Constant_ZkAttrsZkgacf[];
extern const ConstantIntEntry Constant_ZkAttrsZkcacfcachcamo[];

// Read by the attribute search and the integer value display of the inquire,
// set and PCF displays: the integer selectors 1 to 2000 with their value
// tables, the character selectors 2001 to 2124 with their lengths, the rows
// answered for a selector that no row holds, and the integer-list selectors
// with the tables that name the list positions (aextTableSelectors.cpp).
// An integer selector row's value table is null (the value is shown as a
// number), Constant_ZkAttrsValueIsSelector (the end row alone: the value is
// itself a selector, shown by its name) or a table of the value's names.
extern const ConstantIntEntry Constant_ZkAttrsValueIsSelector[];
extern const AttrIntEntry Constant_ZkAttrsZkia[];
extern const AttrCharEntry Constant_ZkAttrsZkca[];
extern const AttrIntEntry Constant_ZkAttrsZkiaUnknown[];
extern const AttrCharEntry Constant_ZkAttrsZkcaUnknown[];
extern const AttrIntEntry Constant_SelectorsForIntList[];
extern const ConstantIntEntry Constant_ZkIntListZkdiscType[];
extern const ConstantIntEntry Constant_ZkIntListZkot[];
extern const ConstantIntEntry Constant_ZkIntListPersistence[];
extern const ConstantIntEntry Constant_ZkIntListPeriod[];
extern const ConstantIntEntry Constant_ZkIntListCompression[];

// Read by the channel exit's flow decoding: the segment types of client
// flows and the segmentation states (aextTableChannel.cpp).
extern const ConstantByteEntry Constant_ApiCallType[];
extern const ConstantByteEntry Constant_ZkiSegmentStatus[];
extern const ConstantByteEntry Constant_SendReceiveSegmentStatus[];

// Read by the reformat utility to rebuild the bytes of a dump: a pair of
// hexadecimal digit characters gives HexUpper4Bits[first] +
// HexLower4Bits[second] (aextTableHexDigits.cpp).
extern const unsigned char HexUpper4Bits[256];
extern const unsigned char HexLower4Bits[256];

// Names of the values of the integer attributes and PCF parameters, read only
// through the value tables of the integer selector rows
// (aextTableAttrValues.cpp).
extern const ConstantIntEntry Constant_Zkcdc[];
extern const ConstantIntEntry Constant_Zkchids[];
extern const ConstantIntEntry Constant_Zkchs[];
extern const ConstantIntEntry Constant_Zkchsr[];
extern const ConstantIntEntry Constant_Zkchtab[];
extern const ConstantIntEntry Constant_Zkido[];
extern const ConstantIntEntry Constant_Zkmcas[];
extern const ConstantIntEntry Constant_Zkmcat[];
extern const ConstantIntEntry Constant_Zknpms[];
extern const ConstantIntEntry Constant_Zkpa[];
extern const ConstantIntEntry Constant_Zkpl[];
extern const ConstantIntEntry Constant_Zksca[];
extern const ConstantIntEntry Constant_Zkxpt[];
extern const ConstantIntEntry Constant_Zkmulc[];
extern const ConstantIntEntry Constant_Zkopmode[];
extern const ConstantIntEntry Constant_Zkrecording[];
extern const ConstantIntEntry Constant_Zkadopt_check[];
extern const ConstantIntEntry Constant_Zkadopt_type[];
extern const ConstantIntEntry Constant_Zkait[];
extern const ConstantIntEntry Constant_Zkevr[];
extern const ConstantIntEntry Constant_Zkcfr[];
extern const ConstantIntEntry Constant_Zkchad[];
extern const ConstantIntEntry Constant_Zksvc_control[];
extern const ConstantIntEntry Constant_Zktraxstr[];
extern const ConstantIntEntry Constant_Zkcqt[];
extern const ConstantIntEntry Constant_Zkclwl[];
extern const ConstantIntEntry Constant_Zkbnd[];
extern const ConstantIntEntry Constant_Zkoo_showpart[];
extern const ConstantIntEntry Constant_Zkper[];
extern const ConstantIntEntry Constant_Zkprt[];
extern const ConstantIntEntry Constant_Zkreada[];
extern const ConstantIntEntry Constant_Zkqdt[];
extern const ConstantIntEntry Constant_Zkdl[];
extern const ConstantIntEntry Constant_Zkdnspgy[];
extern const ConstantIntEntry Constant_Zksub[];
extern const ConstantIntEntry Constant_Zkqa_backout[];
extern const ConstantIntEntry Constant_Zkigqpa[];
extern const ConstantIntEntry Constant_Zkit[];
extern const ConstantIntEntry Constant_Zkqa_get[];
extern const ConstantIntEntry Constant_Zkqa_put[];
extern const ConstantIntEntry Constant_Zkta_pub[];
extern const ConstantIntEntry Constant_Zkta_sub[];
extern const ConstantIntEntry Constant_Zkigq[];
extern const ConstantIntEntry Constant_Zkipaddr[];
extern const ConstantIntEntry Constant_Zkmaster[];
extern const ConstantIntEntry Constant_Zkmds[];
extern const ConstantIntEntry Constant_Zknt[];
extern const ConstantIntEntry Constant_Zknpm[];
extern const ConstantIntEntry Constant_Zkdlv[];
extern const ConstantIntEntry Constant_ProxySub[];
extern const ConstantIntEntry Constant_Zkscope[];
extern const ConstantIntEntry Constant_Zkpsclus[];
extern const ConstantIntEntry Constant_Zkpsm[];
extern const ConstantIntEntry Constant_Zkundelivered[];
extern const ConstantIntEntry Constant_Zksyncpoint[];
extern const ConstantIntEntry Constant_Zkqsie[];
extern const ConstantIntEntry Constant_Zkqt[];
extern const ConstantIntEntry Constant_Zkrcvtime[];
extern const ConstantIntEntry Constant_Zksco[];
extern const ConstantIntEntry Constant_Zkscyc[];
extern const ConstantIntEntry Constant_Zksvc_type[];
extern const ConstantIntEntry Constant_Zkqa_share[];
extern const ConstantIntEntry Constant_Zksqqm[];
extern const ConstantIntEntry Constant_Zkssl[];
extern const ConstantIntEntry Constant_Zksp[];
extern const ConstantIntEntry Constant_Zktcpkeep[];
extern const ConstantIntEntry Constant_Zktcpstack[];
extern const ConstantIntEntry Constant_Zktopt[];
extern const ConstantIntEntry Constant_Zktc[];
extern const ConstantIntEntry Constant_Zktt[];
extern const ConstantIntEntry Constant_Zkus[];
extern const ConstantIntEntry Constant_Zkta_wildcard[];
extern const ConstantIntEntry Constant_Zkdisconnect[];
extern const ConstantIntEntry Constant_Zkfc[];
extern const ConstantIntEntry Constant_Zkrp[];
extern const ConstantIntEntry Constant_Zkpo[];
extern const ConstantIntEntry Constant_Zkmode[];
extern const ConstantIntEntry Constant_Zkevo[];
extern const ConstantIntEntry Constant_Zket[];
extern const ConstantIntEntry Constant_Zkrq[];
extern const ConstantIntEntry Constant_Zkqsot[];
extern const ConstantIntEntry Constant_Zkqsum[];
extern const ConstantIntEntry Constant_Zkhstate[];
extern const ConstantIntEntry Constant_Zkbt[];
extern const ConstantIntEntry Constant_Zkqmdt[];
extern const ConstantIntEntry Constant_Zkqmt[];
extern const ConstantIntEntry Constant_Zkact[];
extern const ConstantIntEntry Constant_Zksus[];
extern const ConstantIntEntry Constant_Zkcfo_refreshrepos[];
extern const ConstantIntEntry Constant_Zkcfo_removequeues[];
extern const ConstantIntEntry Constant_Zkqso_yesno[];
extern const ConstantIntEntry Constant_Zkqso_share[];
extern const ConstantIntEntry Constant_Zksectype[];
extern const ConstantIntEntry Constant_Zkauth[];
extern const ConstantIntEntry Constant_Zkzaet[];
extern const ConstantIntEntry Constant_Zkqsgd[];
extern const ConstantIntEntry Constant_Zkuowst[];
extern const ConstantIntEntry Constant_Zkuowt[];
extern const ConstantIntEntry Constant_Zkqmsta[];
extern const ConstantIntEntry Constant_Zksvc_status[];
extern const ConstantIntEntry Constant_Zkroute[];
extern const ConstantIntEntry Constant_Zkoper[];
extern const ConstantIntEntry Constant_Zkuidsupp[];
extern const ConstantIntEntry Constant_Zkpsprop[];
extern const ConstantIntEntry Constant_Zkdc[];
extern const ConstantIntEntry Constant_Zktscope[];
extern const ConstantIntEntry Constant_Zkvu[];
extern const ConstantIntEntry Constant_Zkru[];
extern const ConstantIntEntry Constant_Zkws[];
extern const ConstantIntEntry Constant_Zksubtype[];
extern const ConstantIntEntry Constant_Topicstatus[];
extern const ConstantIntEntry Constant_Zkclrt[];
extern const ConstantIntEntry Constant_Zkas[];
extern const ConstantIntEntry Constant_Zkom[];
extern const ConstantIntEntry Constant_Zkps_status[];
extern const ConstantIntEntry Constant_Zkpsst[];
extern const ConstantIntEntry Constant_Zkseltype[];
extern const ConstantIntEntry Constant_Zkcompress[];
extern const ConstantIntEntry Constant_Zkinbd[];
extern const ConstantIntEntry Constant_Zkchsstate[];
extern const ConstantIntEntry Constant_Zkcbt[];
extern const ConstantIntEntry Constant_Zksr[];
extern const ConstantIntEntry Constant_Zkext[];
extern const ConstantIntEntry Constant_Zkextattrs[];
extern const ConstantIntEntry Constant_Zksysobj[];
extern const ConstantIntEntry Constant_Zkcfconlos[];
extern const ConstantIntEntry Constant_Zkcfoffld[];
extern const ConstantIntEntry Constant_Zkrecauto[];
extern const ConstantIntEntry Constant_Zkchla[];
extern const ConstantIntEntry Constant_Zkdse[];
extern const ConstantIntEntry Constant_Zkcfaccess[];
extern const ConstantIntEntry Constant_Zkcaut[];
extern const ConstantIntEntry Constant_Zkrar[];
extern const ConstantIntEntry Constant_Zkmcp[];
extern const ConstantIntEntry Constant_Zknsh[];
extern const ConstantIntEntry Constant_Zkuci[];
extern const ConstantIntEntry Constant_Zkusrc[];
extern const ConstantIntEntry Constant_Zkwarn[];
extern const ConstantIntEntry Constant_Zkclxq[];

#endif
