#pragma once
// A programmer mistake (PUX_ASSERT) in either tier: where asserts abort, the statement dies with the
// cause on stderr; where they log, the statement runs, the cause is logged as an error and the test
// goes on to check the recovery.
//
//   EXPECT_MISUSE(renderer->PopClip(), "PopClip without a matching PushClip");
//
// cause is a regular expression for the death test; keep it to plain words.
#include <gtest/gtest.h>

#include "host/assert.h"
#include "host/log.h"

#define EXPECT_MISUSE(statement, cause)                                       \
  do {                                                                        \
    if (PUX_ASSERT_ABORTS) {                                                  \
      EXPECT_DEATH(statement, cause);                                         \
    } else {                                                                  \
      ::host::LogCapture misuseLog;                                           \
      statement;                                                              \
      EXPECT_TRUE(misuseLog.HasError(cause)) << "no error naming: " << cause; \
    }                                                                         \
  } while (false)
