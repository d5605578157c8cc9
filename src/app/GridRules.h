#pragma once

#include <QString>

#include <optional>

namespace sigfis {

// Colours as the suite stores them: blue in the high byte, red in the low byte.
namespace colours {
inline constexpr int listOdd = 15134703;      // list rows with an odd record number
inline constexpr int listEven = 15726583;     // ... with an even one
inline constexpr int lightYellow = 10280695;  // the selected row of a list
inline constexpr int registerOdd = 12966618;  // register-style windows
inline constexpr int registerEven = 16251385; //
inline constexpr int lightOrange = 7124735;   // their selected row
inline constexpr int lightRed = 8421631;      // a code the court's table does not know
inline constexpr int red = 0x0000FF;
inline constexpr int teal = 0x808000;
inline constexpr int white = 0xFFFFFF;
inline constexpr int black = 0x000000;
} // namespace colours

// How one cell of a list is painted.
struct CellLook {
    int background = colours::white;
    int text = colours::black;

    bool operator==(const CellLook&) const = default;
};

enum class ListStyle {
    List,     // alternating list colours, selected row light yellow
    Register, // register-style colours, selected row light orange
};

// The look of a cell by its row (0-based: row 0 is record number 1) before any marking.
CellLook listCellLook(ListStyle style, int row, bool selected);

// A cell whose code the court does not know: light red, or red on the selected row.
CellLook unknownCodeLook(bool selected);

// The order of a grid over an in-memory table after a click on a column title.
struct GridOrder {
    QString field;
    bool descending = false;

    bool operator==(const GridOrder&) const = default;
};

// A click on the title of `field`: a column other than the current one (or the first click)
// sorts ascending, or descending when the rows came ordered by that field; a click on the
// column already sorted switches direction. The caller makes the first row current.
GridOrder ORDENA_GRADE(const std::optional<GridOrder>& current, const QString& field,
                       const QString& openedOrderedBy = QString());

} // namespace sigfis
