/*
 * Holds the wording of the message for a failed read.
 */
#include "capture/capture_message.h"

namespace nvq {

CaptureMessage ReadErrorMessage() {
  return {"Read error: the evaluation stopped.", "What was read before it is stored."};
}

}  // namespace nvq
