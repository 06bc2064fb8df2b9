#include "catalog/windows/Form1.h"
