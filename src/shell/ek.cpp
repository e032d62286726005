#include "shell/ek.h"
