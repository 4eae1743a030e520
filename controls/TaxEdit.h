#pragma once

#include "controls/CustomNumEdit.h"

// The edit box the screens place: all its behaviour is TCustomNumEdit's.
class TTaxEdit : public TCustomNumEdit {
    Q_OBJECT

public:
    explicit TTaxEdit(QWidget* Parent = nullptr);
};
