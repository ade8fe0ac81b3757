#pragma once

#include "base/result.h"

namespace nvq {

enum class DatabaseStatus {
  kOk,
  kCannotOpen,   // the file could not be opened (or created): the caller stays silent
  kInvalid,      // the file is not a database NVQ can load, or the universe has no pages for
                 // it; the universe is untouched
  kWriteFailed,  // saving failed; the file on disk is as it was
};

// The reason is given for kInvalid and kWriteFailed.
using DatabaseResult = Result<DatabaseStatus>;

}  // namespace nvq
