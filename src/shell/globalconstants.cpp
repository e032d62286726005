#include "shell/globalconstants.h"
