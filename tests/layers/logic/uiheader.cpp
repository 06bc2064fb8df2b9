#include "ui/window.h"
#include "base/text.h"
