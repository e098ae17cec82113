#include "payrun/pay_run.h"

#include "payrun/run_setup.h"
