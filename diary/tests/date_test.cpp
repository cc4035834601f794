#include "diary/date.h"
#include <gtest/gtest.h>
