#include "miniedit.h"
