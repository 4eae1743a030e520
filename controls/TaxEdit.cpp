#include "TaxEdit.h"

TTaxEdit::TTaxEdit(QWidget* Parent) : TCustomNumEdit(Parent) {}
