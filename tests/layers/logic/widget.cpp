#include <QString>
#include <QPushButton>
