#include "common/File_Manage.h"
