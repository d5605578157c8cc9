#pragma once

class QWidget;

namespace sigfis::gui {

// The browse and edit modes of a register window, by walking its widgets. Browse: the text and
// date boxes, combo boxes, check boxes and flat tool buttons disabled on grey (232, 232, 232);
// the push buttons "btnOk" and "btnCancelar" (letter case ignored) disabled and every other push
// button enabled. Edit: the opposite, the boxes on the normal window colour.
void MODO_CONSULTA(QWidget* form);
void MODO_EDICAO(QWidget* form);

// A box with this property set to true (a list's search box) is the browsing kind: enabled in
// browse mode and disabled in edit mode, on the normal colour.
inline constexpr char browseControl[] = "browseControl";

// The grey of the disabled boxes in browse mode (the suite's 15263976).
inline constexpr int browseGrey = 15263976;

} // namespace sigfis::gui
