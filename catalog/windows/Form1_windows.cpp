// The settings and information windows.
#include "catalog/windows/Form1.h"

#include <QDebug>

namespace catalog {

void Form1::showInfoWindow(int item) { qInfo() << "information window for item" << item; }

void Form1::showSettingsWindow() { qInfo() << "settings window"; }

}  // namespace catalog
