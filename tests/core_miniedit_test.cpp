#include "core/miniedit.h"
