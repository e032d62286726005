#include "shell/webcamglobal.h"
