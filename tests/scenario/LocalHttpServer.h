#pragma once

#include "tests/support/LocalHttpServer.h"

namespace scenario {
using testsupport::LocalHttpServer;
}  // namespace scenario
