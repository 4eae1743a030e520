#pragma once

#include <QPixmap>

// The lights of the Validation screen: red for an ATO V-edit that must be corrected before
// lodgement, green for a warning or a note. Each call draws the picture anew;
// keep it where it is drawn often.
QPixmap RedLightPicture();
QPixmap GreenLightPicture();
