/*
 * Computes the paint colours of a list cell and the sort order a grid takes after a click on a
 * column title. Each function maps its arguments to a fresh value the caller applies, and no state
 * is kept between calls.
 */
#include "app/GridRules.h"

namespace sigfis {

CellLook listCellLook(ListStyle style, int row, bool selected)
{
    // The row is 0-based and the parity is that of the record number: row 0 is record 1 (odd), row
    // 1 is record 2 (even).
    const bool oddRecord = (row + 1) % 2 == 1;
    CellLook look;
    switch (style) {
    case ListStyle::List:
        look.background =
            selected ? colours::lightYellow : (oddRecord ? colours::listOdd : colours::listEven);
        break;
    case ListStyle::Register:
        look.background = selected ? colours::lightOrange
                                   : (oddRecord ? colours::registerOdd : colours::registerEven);
        break;
    }
    // Both styles paint the text black; only the background differs.
    look.text = colours::black;
    return look;
}

CellLook unknownCodeLook(bool selected)
{
    return CellLook{selected ? colours::red : colours::lightRed, colours::black};
}

GridOrder ORDENA_GRADE(const std::optional<GridOrder>& current, const QString& field,
                       const QString& openedOrderedBy)
{
    // Same column, compared without case: the current spelling is kept and the direction flips, so
    // ascending "Nome" clicked as "NOME" gives descending "Nome".
    if (current && current->field.compare(field, Qt::CaseInsensitive) == 0)
        return GridOrder{current->field, !current->descending};
    // The opening order counts only on the first click; rows already ascending by that field then
    // sort descending.
    const bool alreadyAscending = !current && !openedOrderedBy.isEmpty() &&
                                  openedOrderedBy.compare(field, Qt::CaseInsensitive) == 0;
    return GridOrder{field, alreadyAscending};
}

} // namespace sigfis
