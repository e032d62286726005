#include "frames/framesmodel.h"
