/*
 * Constructs the edit box the screens place, passing the parent on to TCustomNumEdit.
 */
#include "controls/TaxEdit.h"

TTaxEdit::TTaxEdit(QWidget* Parent) : TCustomNumEdit(Parent) {}
