/*
 * Sends the stored pair list to an external print command. PrintPairs composes the text and passes
 * it to PrintText, which reports an empty command or a failed run as a result with a reason
 * instead of throwing one itself.
 */
#include "trade/pairs_printer.h"

#include "trade/pair_lines.h"

namespace nvq {

PrintResult PairsPrinter::PrintText(std::string_view text) {
  const std::vector<std::string> words = SplitCommandWords(printCommand_);
  if (words.empty()) {
    return Failure("Printing failed: no print command is set ([print] command).");
  }
  const ProcessResult run = runner_.Run(words, text);
  if (run.ok()) return PrintResult{};
  return Failure("Printing failed: " + DescribeProcessFailure(words.front(), run));
}

PrintResult PairsPrinter::PrintPairs(SectorStore& store, std::size_t pairCount, int pairing,
                                     OperationFeedback& feedback) {
  const std::string text = PairsPrintout(store, pairCount, pairing);
  // Lives until PrintText has returned.
  std::unique_ptr<StatusBox> printing = feedback.NewStatusBox(kPrintingText);
  return PrintText(text);
}

}  // namespace nvq
