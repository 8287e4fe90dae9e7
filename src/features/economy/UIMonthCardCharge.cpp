#include "features/economy/UIMonthCardCharge.h"
