/*
 * Translates camera codes into table rows and rows into display text. The IndexOf functions search
 * a table for a code and return its row number, which the Text functions take to fetch the label.
 * A code without a row resolves to the table's last row, so row order and the row counts are part
 * of the behaviour.
 */
#include "capture/canon/canonvaluetables.h"

namespace CanonValueTables {

// Row number and code are different things: there is no row for code 4, so code 5 sits in row 4. A
// code must therefore go through aeModeIndexOf before it can serve as an index.
const CanonAeMode aeModeTable[aeModeRows] = {
    {0, "P", "P"}, {1, "TV", "Tv"}, {2, "AV", "Av"}, {3, "Manual", "M"}, {5, "A_DEP", "A-DEP"},
    {errCode, "Err", "Err"},
};

const CanonValue wbTable[wbRows] = {
    {0, "Auto"}, {1, "Daylight"}, {2, "Cloudy"}, {3, "Tungsten"}, {4, "Fluorescent"},
    {5, "Strobe"}, {6, "WhitePaper"}, {8, "Shade"}, {9, "ColorTemp"}, {errCode, "Err"},
};

// The codes count eighths of a stop, with 3, 4 and 5 standing for 1/3, 1/2 and 2/3: 0x0D is 13 = 8
// + 5, so +1 2/3. Negative values are 8-bit two's complement: 0xFD is 253 - 256 = -3, so -1/3. The
// lookup compares 32-bit values, so a sign-extended 0xFFFFFFFD would match no row.
const CanonValue expoCompTable[expoCompRows] = {
    {0x18, "+3"}, {0x15, "+2 2/3"}, {0x14, "+2 1/2"}, {0x13, "+2 1/3"}, {0x10, "+2"},
    {0x0D, "+1 2/3"}, {0x0C, "+1 1/2"}, {0x0B, "+1 1/3"}, {0x08, "+1"}, {0x05, "+2/3"},
    {0x04, "+1/2"}, {0x03, "+1/3"}, {0x00, "0"}, {0xFD, "-1/3"}, {0xFC, "-1/2"},
    {0xFB, "-2/3"}, {0xF8, "-1"}, {0xF5, "-1 1/3"}, {0xF4, "-1 1/2"}, {0xF3, "-1 2/3"},
    {0xF0, "-2"}, {0xED, "-2 1/3"}, {0xEC, "-2 1/2"}, {0xEB, "-2 2/3"}, {0xE8, "-3"},
    {errCode, "Err"},
};

// Eight code steps double the value: 0x48 is 100 and 0x50 is 200, with 0x4B and 0x4D for 125 and
// 160 between them. Above 0x68 only the full steps have rows, so 0x6B ends at the errCode row.
const CanonValue isoTable[isoRows] = {
    {0x28, "6"}, {0x30, "12"}, {0x38, "25"}, {0x40, "50"}, {0x48, "100"}, {0x4B, "125"},
    {0x4D, "160"}, {0x50, "200"}, {0x53, "250"}, {0x55, "320"}, {0x58, "400"}, {0x5B, "500"},
    {0x5D, "640"}, {0x60, "800"}, {0x63, "1000"}, {0x65, "1250"}, {0x68, "1600"}, {0x70, "3200"},
    {0x78, "6400"}, {0x80, "12800"}, {0x88, "25600"}, {errCode, "Err"},
};

// Labels repeat, as 0x0C and 0x0D both read 1.2, so a label cannot be turned back into one code;
// the row number can.
const CanonValue avTable[avRows] = {
    {0x00, "0"}, {0x08, "1"}, {0x0B, "1.1"}, {0x0C, "1.2"}, {0x0D, "1.2"}, {0x10, "1.4"},
    {0x13, "1.6"}, {0x14, "1.8"}, {0x15, "1.8"}, {0x18, "2"}, {0x1B, "2.2"}, {0x1C, "2.5"},
    {0x1D, "2.5"}, {0x20, "2.8"}, {0x23, "3.2"}, {0x24, "3.5"}, {0x25, "3.5"}, {0x28, "4"},
    {0x2B, "4.5"}, {0x2C, "4.5"}, {0x2D, "5.0"}, {0x30, "5.6"}, {0x33, "6.3"}, {0x34, "6.7"},
    {0x35, "7.1"}, {0x38, "8"}, {0x3B, "9"}, {0x3C, "9.5"}, {0x3D, "10"}, {0x40, "11"},
    {0x43, "13"}, {0x44, "13"}, {0x45, "14"}, {0x48, "16"}, {0x4B, "18"}, {0x4C, "19"},
    {0x4D, "20"}, {0x50, "22"}, {0x53, "25"}, {0x54, "27"}, {0x55, "29"}, {0x58, "32"},
    {0x5B, "36"}, {0x5C, "38"}, {0x5D, "40"}, {0x60, "45"}, {0x63, "51"}, {0x64, "54"},
    {0x65, "57"}, {0x68, "64"}, {0x6B, "72"}, {0x6C, "76"}, {0x6D, "80"}, {0x70, "91"},
    {errCode, "Err"},
};

// Exposures of a second or longer write the decimal point as a double quote.
const CanonValue tvTable[tvRows] = {
    {0x10, "30\""}, {0x13, "25\""}, {0x14, "20\""}, {0x15, "20\""}, {0x18, "15\""},
    {0x1B, "13\""}, {0x1C, "10\""}, {0x1D, "10\""}, {0x20, "8\""}, {0x23, "6\""},
    {0x24, "6\""}, {0x25, "5\""}, {0x28, "4\""}, {0x2B, "3\"2"}, {0x2C, "3\""},
    {0x2D, "2\"5"}, {0x30, "2\""}, {0x33, "1\"6"}, {0x34, "1\"5"}, {0x35, "1\"3"},
    {0x38, "1\""}, {0x3B, "0\"8"}, {0x3C, "0\"7"}, {0x3D, "0\"6"}, {0x40, "0\"5"},
    {0x43, "0\"4"}, {0x44, "0\"3"}, {0x45, "0\"3"},
    {0x48, "1/4"}, {0x4B, "1/5"}, {0x4C, "1/6"}, {0x4D, "1/6"}, {0x50, "1/8"},
    {0x53, "1/10"}, {0x54, "1/10"}, {0x55, "1/13"}, {0x58, "1/15"}, {0x5B, "1/20"},
    {0x5C, "1/20"}, {0x5D, "1/25"}, {0x60, "1/30"}, {0x63, "1/40"}, {0x64, "1/45"},
    {0x65, "1/50"}, {0x68, "1/60"}, {0x6B, "1/80"}, {0x6C, "1/90"}, {0x6D, "1/100"},
    {0x70, "1/125"}, {0x73, "1/160"}, {0x74, "1/180"}, {0x75, "1/200"}, {0x78, "1/250"},
    {0x7B, "1/320"}, {0x7C, "1/350"}, {0x7D, "1/400"}, {0x80, "1/500"}, {0x83, "1/640"},
    {0x84, "1/750"}, {0x85, "1/800"}, {0x88, "1/1000"}, {0x8B, "1/1250"}, {0x8C, "1/1500"},
    {0x8D, "1/1600"}, {0x90, "1/2000"}, {0x94, "1/3000"}, {0x95, "1/3200"}, {0x98, "1/4000"},
    {0x9B, "1/5000"}, {0x9C, "1/6000"}, {0x9D, "1/6400"}, {0xA0, "1/8000"},
    {errCode, "Err"}, {0x00, ""},
};

namespace {

// Linear search in which the first match wins. It is a template because the two row types share
// only their code member by name. For example, 0xFD in expoCompTable returns 13, and
// expoCompText(13) then gives "-1/3".
template<typename Row>
int indexOf(const Row *table, int rows, quint32 code, int notFound)
{
    for (int i = 0; i < rows; ++i) {
        if (table[i].code == code)
            return i;
    }
    return notFound;
}

QString textOf(const CanonValue *table, int rows, int index)
{
    return validIndex(index, rows) ? QString::fromLatin1(table[index].text) : QString();
}

} // namespace

// The row count serves as both search limit and fallback, so a row added after errCode would
// become the answer for unknown codes.
int avIndexOf(quint32 code) { return indexOf(avTable, avRows, code, avRows - 1); }
// Here the last row is the one for 0x00, which follows the errCode row, so unknown codes land
// there and not on "Err".
int tvIndexOf(quint32 code) { return indexOf(tvTable, tvRows, code, tvRows - 1); }
int wbIndexOf(quint32 code) { return indexOf(wbTable, wbRows, code, wbRows - 1); }
int expoCompIndexOf(quint32 code) { return indexOf(expoCompTable, expoCompRows, code, expoCompRows - 1); }
int isoIndexOf(quint32 code) { return indexOf(isoTable, isoRows, code, isoRows - 1); }
int aeModeIndexOf(quint32 code) { return indexOf(aeModeTable, aeModeRows, code, aeModeRows - 1); }

QString avText(int index) { return textOf(avTable, avRows, index); }
QString tvText(int index) { return textOf(tvTable, tvRows, index); }
QString wbText(int index) { return textOf(wbTable, wbRows, index); }
QString expoCompText(int index) { return textOf(expoCompTable, expoCompRows, index); }
QString isoText(int index) { return textOf(isoTable, isoRows, index); }

// Checks the index itself because textOf accepts only CanonValue rows and reads text, not
// shortText.
QString aeModeShortText(int index)
{
    return validIndex(index, aeModeRows) ? QString::fromLatin1(aeModeTable[index].shortText) : QString();
}

} // namespace CanonValueTables
