// Completion of a space-group record: lattice translations and origin shift
// applied, one operator per coset in canonical order, crystal system, point
// group, generators and Hall symbol, and the matching row of the table of
// settings. Also the record of the current structure.
#pragma once

#include <string>

#include "model/sg_seitz.h"

struct StructureRecord;

// Point-group codes as the structure record keeps them.
enum SgPointGroupCode : int {
  kPG_1 = 1, kPG_Bar1 = 2, kPG_m = 3, kPG_2 = 4, kPG_3 = 5, kPG_4 = 6, kPG_6 = 7, kPG_222 = 8,
  kPG_32 = 9, kPG_422 = 10, kPG_622 = 11, kPG_mm2 = 12, kPG_3m = 13, kPG_4mm = 14, kPG_6mm = 15,
  kPG_2_m = 16, kPG_Bar6 = 17, kPG_4_m = 18, kPG_6_m = 19, kPG_mmm = 20, kPG_Bar6m2 = 21,
  kPG_4_mmm = 22, kPG_6_mmm = 23, kPG_Bar42m = 24, kPG_Bar3m = 25, kPG_Bar4 = 26, kPG_Bar3 = 27,
  kPG_23 = 28, kPG_m3 = 29, kPG_Bar43m = 30, kPG_432 = 31, kPG_m3m = 32,
};

// Centring-conversion matrices, row by row.
extern const int CCMx_PP[9], CCMx_AP[9], CCMx_BP[9], CCMx_CP[9], CCMx_IP[9], CCMx_FP[9];
extern const int CCMx_RP_z[9], CCMx_RP_y[9], CCMx_SP_y[9], CCMx_SP_x[9], CCMx_TP_x[9],
    CCMx_TP_z[9];

// Builds `sg` from a symbol of kind 0 H-M, 1 Hall or 2 number, with the
// conventions of volume A (volume 0) or volume I (else); `complete` 0 keeps
// the whole closure. 0 or -1 with the error latched.
int BuildSpaceGroupFromSymbol(SpaceGroupRecord& sg, const char* symbol, int kind, int volume,
                              int complete);
int CompleteSgInfo(SpaceGroupRecord& sg, int complete);
int SortSgInfoList(SpaceGroupRecord& sg);
// Crystal system, point group and generators, then the Hall symbol, with an
// origin search unless `keepOrigin`. 0 or -1.
int FindXtalSystem(SpaceGroupRecord& sg, int keepOrigin);
// Index of the first entry of inverse flag 0 with this order (signed when
// `exact`, else by magnitude), reference axis and direction code (0: any);
// -1 when there is none.
int FindListEntry(const SpaceGroupRecord& sg, int order, int exact, int refAxis, int dirCode);

struct TabSgNameRow;
// The first row of the table of settings whose Hall symbol is `hall`, blanks
// at either end of both ignored; null when there is none.
const TabSgNameRow* RowOfHallSymbol(const char* hall);

// The symbol of `s` that its SymbolKind names: the Hall symbol (1), the
// number (2) or the H-M symbol (any other kind).
std::string RecordSymbol(const StructureRecord& s);

// The space group of the current structure.
extern SpaceGroupRecord CurrentSpaceGroup;
// Builds CurrentSpaceGroup from the current structure's symbol; 1 on success,
// 0 after showing the error text with the caption "Message".
int BuildCurrentSpaceGroup();
void FreeCurrentSpaceGroup();
