#pragma once

#include <QString>
#include <QtGlobal>

// The tables between the camera's property codes and the texts the program shows. The camera item
// and the worker exchange row indices of these tables, never the codes. The last row of each
// table is "Err" (code 0xFFFFFFFF); the Tv table has one more row after it, {0, ""}.
struct CanonValue {
    quint32 code;
    const char *text;
};

struct CanonAeMode {
    quint32 code;
    const char *name;
    const char *shortText;
};

namespace CanonValueTables {

inline constexpr quint32 errCode = 0xFFFFFFFF;

extern const CanonAeMode aeModeTable[];
extern const CanonValue wbTable[];
extern const CanonValue expoCompTable[];
extern const CanonValue isoTable[];
extern const CanonValue avTable[];
extern const CanonValue tvTable[];

inline constexpr int aeModeRows = 6;
inline constexpr int wbRows = 10;
inline constexpr int expoCompRows = 26;
inline constexpr int isoRows = 22;
inline constexpr int avRows = 55;
inline constexpr int tvRows = 74;

// Code -> index of the first row with it; an unknown code gives the "Err" row (Tv: the empty row).
int avIndexOf(quint32 code);
int tvIndexOf(quint32 code);
int wbIndexOf(quint32 code);
int expoCompIndexOf(quint32 code);
int isoIndexOf(quint32 code);
int aeModeIndexOf(quint32 code);

// Row text; an index outside the table gives an empty text.
QString avText(int index);
QString tvText(int index);
QString wbText(int index);
QString expoCompText(int index);
QString isoText(int index);
QString aeModeShortText(int index);

inline bool validIndex(int index, int rows)
{
    return index >= 0 && index < rows;
}

} // namespace CanonValueTables
