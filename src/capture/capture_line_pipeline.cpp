#include "capture/capture_line_pipeline.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <system_error>

#include "capture/byte_scan.h"
#include "capture/simd.h"

#if NVQ_USE_SSE2
#include <emmintrin.h>
#endif

namespace nvq {
namespace {

// AnsiStripper::PassCsi for a sequence whose parameters end within the sixteen bytes after its
// "[", found from one mask instead of byte by byte. Sixteen bytes after the "[" must be readable,
// even beyond end.
const char* PassCsiQuick(const char* at, const char* end) {
#if NVQ_USE_SSE2
  if (at < end && *at == '[') {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    // Parameters and intermediates are 0x20..0x3F: their top three bits are 001.
    const __m128i top = _mm_and_si128(block, _mm_set1_epi8(static_cast<char>(0xE0)));
    const __m128i body = _mm_or_si128(_mm_cmpeq_epi8(top, _mm_set1_epi8(0x20)),
                                      _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
    const unsigned others = ~static_cast<unsigned>(_mm_movemask_epi8(body)) & 0xFFFF;
    if (others != 0) {
      const std::ptrdiff_t first = std::countr_zero(others);
      // A sequence that runs to the end is no whole one.
      if (first >= end - (at + 1)) return nullptr;
      const auto c = static_cast<unsigned char>(at[1 + first]);
      return c >= 0x40 && c <= 0x7E ? at + 2 + first : nullptr;
    }
  }
#endif
  return AnsiStripper::PassCsi(at, end);
}

}  // namespace

CaptureLineBatch::CaptureLineBatch()
    : text_(std::make_unique<char[]>(kTextCapacity + kCopyBlock)),
      starts_(std::make_unique<std::uint32_t[]>(kMaxLines)),
      sizes_(std::make_unique<std::uint8_t[]>(kMaxLines)) {}

void CaptureLineBatch::Clear() {
  textSize_ = 0;
  lineCount_ = 0;
  last_ = false;
  stretchEnd_ = false;
  readError_ = false;
}

void CaptureLineBatch::Add(std::size_t start, std::size_t size) {
  static_assert(CaptureLineReader::kMaxLineLength <= 0xFF);
  starts_[lineCount_] = static_cast<std::uint32_t>(start);
  sizes_[lineCount_] = static_cast<std::uint8_t>(std::min(size, CaptureLineReader::kMaxLineLength));
  ++lineCount_;
}

void CaptureLineBatch::FillFrom(CaptureLineReader& reader, std::uint64_t stretchEnd) {
  static_assert(CaptureLineReader::kMaxLineLength <= kTextCapacity);
  Clear();
  while (lineCount_ < kMaxLines && kTextCapacity - textSize_ >= CaptureLineReader::kMaxLineLength) {
    // Asked before Eof, which may pass over the CRs at the start of the next line.
    const std::uint64_t offset = reader.Offset();
    if (offset >= stretchEnd) {
      stretchEnd_ = true;
      return;
    }
    const std::uint64_t limit = stretchEnd - offset;
    const std::size_t taken = reader.StripsAnsi() ? TakeBufferedStrippedLines(reader, limit)
                                                  : TakeBufferedLines(reader, limit);
    if (taken > 0) continue;
    if (reader.Eof()) {
      last_ = true;
      readError_ = reader.ReadError();
      return;
    }
    const std::string_view line = reader.ReadLine();
    // Every line the reader gives lies in a buffer with kCopyBlock readable bytes after it.
    CopyInBlocks(text_.get() + textSize_, line.data(), line.size());
    Add(textSize_, line.size());
    textSize_ += line.size();
  }
}

std::size_t CaptureLineBatch::TakeBufferedLines(CaptureLineReader& reader, std::uint64_t limit) {
  const std::string_view unread = reader.Unread();
  const std::size_t room = std::min(unread.size(), kTextCapacity - textSize_);
  const char* const from = unread.data();
  const char* const end = from + room;
  const std::size_t hadLines = lineCount_;
  const char* lineStart = from;
  const char* cr = FindAnyByte(from, end, '\r');
  const char* at = from;
  auto lineEnd = [&](const char* lf) {
    if (static_cast<std::uint64_t>(lineStart - from) >= limit) return false;
    std::size_t size = static_cast<std::size_t>(lf - lineStart);
    if (cr != nullptr && cr < lf) {
      // The first CR of the line: only one right before the LF keeps the line as it stands.
      if (cr + 1 != lf) return false;
      --size;
      cr = FindAnyByte(lf + 1, end, '\r');
    }
    Add(textSize_ + static_cast<std::size_t>(lineStart - from), size);
    lineStart = lf + 1;
    return lineCount_ < kMaxLines;
  };
  bool going = true;
  for (; going && end - at >= kMarkBlock; at += kMarkBlock) {
    for (unsigned marks = Marks16(at, '\n'); going && marks != 0; marks &= marks - 1) {
      going = lineEnd(at + std::countr_zero(marks));
    }
  }
  for (; going && at < end; ++at) {
    if (*at == '\n') going = lineEnd(at);
  }
  const std::size_t taken = lineCount_ - hadLines;
  if (taken == 0) return 0;
  const auto bytes = static_cast<std::size_t>(lineStart - from);
  std::memcpy(text_.get() + textSize_, from, bytes);
  const std::size_t lastStart = starts_[lineCount_ - 1] - textSize_;
  reader.TakeLines(bytes, lastStart, sizes_[lineCount_ - 1]);
  textSize_ += bytes;
  return taken;
}

// What CaptureLineBuilder makes of the usual lines, without putting each together on its own
// first: they are stripped from the reader's buffer into the batch. A line that needs more (an
// escape sequence other than a whole CSI one, or more than kMaxLineLength characters) is left
// to the reader, and so is one that goes on beyond the buffer.
std::size_t CaptureLineBatch::TakeBufferedStrippedLines(CaptureLineReader& reader,
                                                        std::uint64_t limit) {
  const std::string_view buffered = reader.Buffered();
  const char* const from = buffered.data();
  const char* const end = from + buffered.size();
  const std::size_t hadLines = lineCount_;
  const char* lineStart = from;
  while (lineCount_ < kMaxLines && kTextCapacity - textSize_ >= CaptureLineReader::kMaxLineLength &&
         static_cast<std::uint64_t>(lineStart - from) < limit) {
    const char* lf = FindAnyByte(lineStart, end, '\n');
    if (lf == nullptr || !AppendStripped(lineStart, lf)) break;
    lineStart = lf + 1;
  }
  reader.PassLines(static_cast<std::size_t>(lineStart - from));
  return lineCount_ - hadLines;
}

bool CaptureLineBatch::AppendStripped(const char* at, const char* const end) {
  char* const text = text_.get() + textSize_;
  std::size_t size = 0;
  for (;;) {
    const char* special = FindAnyByte(at, end, AnsiStripper::kEsc, '\b', '\r');
    const char* runEnd = special != nullptr ? special : end;
    const auto run = static_cast<std::size_t>(runEnd - at);
    if (size + run > CaptureLineReader::kMaxLineLength) return false;
    // The buffers on both sides have room for the blocks.
    CopyInBlocks(text + size, at, run);
    size += run;
    if (special == nullptr) break;
    at = special + 1;
    if (*special == AnsiStripper::kEsc) {
      at = PassCsiQuick(at, end);
      if (at == nullptr) return false;
    } else if (*special == '\b') {
      if (size > 0) --size;
    }
  }
  Add(textSize_, size);
  textSize_ += size;
  return true;
}

CaptureLinePipeline::CaptureLinePipeline(ByteSource& source, bool stripAnsi,
                                         CaptureStretches stretches)
    : reader_(source, stripAnsi), stretches_(stretches), stretch_(stretches.first) {
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    // Next reads on the caller's thread.
  }
}

CaptureLinePipeline::~CaptureLinePipeline() {
  Stop();
}

void CaptureLinePipeline::Stop() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  spaceFree_.notify_one();
  thread_.join();
}

void CaptureLinePipeline::Run() {
  try {
    for (;;) {
      CaptureLineBatch* batch = FreeBatch();
      if (batch == nullptr) return;
      FillNext(*batch);
      Filled();
      if (batch->Last()) return;
    }
  } catch (...) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      failure_ = std::current_exception();
      ++filled_;  // wakes the caller, who finds the failure
    }
    batchFilled_.notify_one();
  }
}

void CaptureLinePipeline::FillNext(CaptureLineBatch& batch) {
  const std::uint64_t size = stretches_.size;
  if (!inStretch_ && size > 0 && stretch_ > 0) {
    // The line that runs into the stretch is the last of the one before.
    if (reader_.RewindTo(stretch_ * size - 1) && !reader_.Eof()) reader_.ReadLine();
  }
  inStretch_ = true;
  batch.FillFrom(reader_, size > 0 ? (stretch_ + 1) * size : UINT64_MAX);
  if (batch.StretchEnd()) {
    stretch_ += stretches_.every;
    inStretch_ = false;
  }
}

CaptureLineBatch* CaptureLinePipeline::FreeBatch() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (filled_ - released_ == kBatches) {
    // Each wake-up fills half the batches: the threads wait for each other less often.
    readerWaiting_ = true;
    spaceFree_.wait(lock, [this] { return stopping_ || filled_ - released_ <= kBatches / 2; });
    readerWaiting_ = false;
  }
  if (stopping_) return nullptr;
  // The caller looks only at batches already filled and not yet given back.
  return &batches_[filled_ % kBatches];
}

void CaptureLinePipeline::Filled() {
  bool wake = false;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++filled_;
    wake = callerWaiting_;
  }
  if (wake) batchFilled_.notify_one();
}

const CaptureLineBatch* CaptureLinePipeline::Next() {
  if (lastTaken_) return nullptr;
  CaptureLineBatch* batch = nullptr;
  if (!thread_.joinable()) {
    batch = &batches_[0];
    FillNext(*batch);
  } else {
    std::unique_lock<std::mutex> lock(mutex_);
    released_ = taken_;
    if (readerWaiting_ && filled_ - released_ <= kBatches / 2) spaceFree_.notify_one();
    if (filled_ == taken_) {
      callerWaiting_ = true;
      batchFilled_.wait(lock, [this] { return filled_ > taken_; });
      callerWaiting_ = false;
    }
    if (failure_) std::rethrow_exception(failure_);
    batch = &batches_[taken_ % kBatches];
    ++taken_;
  }
  if (batch->Last()) {
    lastTaken_ = true;
    readError_ = batch->ReadError();
  }
  return batch;
}

CaptureLineStream::CaptureLineStream(ByteSource& source, std::unique_ptr<ByteSource> second,
                                     bool stripAnsi, std::uint64_t stretchBytes)
    : second_(std::move(second)) {
  if (!second_) {
    pipelines_[0] = std::make_unique<CaptureLinePipeline>(source, stripAnsi);
    return;
  }
  pipelines_[0] = std::make_unique<CaptureLinePipeline>(source, stripAnsi,
                                                        CaptureStretches{stretchBytes, 0, 2});
  pipelines_[1] = std::make_unique<CaptureLinePipeline>(*second_, stripAnsi,
                                                        CaptureStretches{stretchBytes, 1, 2});
}

const CaptureLineBatch* CaptureLineStream::Next() {
  if (done_) return nullptr;
  const CaptureLineBatch* batch = pipelines_[current_]->Next();
  if (batch == nullptr || batch->Last()) {
    done_ = true;
    readError_ = batch != nullptr && batch->ReadError();
  } else if (batch->StretchEnd() && pipelines_[1]) {
    current_ = 1 - current_;
  }
  return batch;
}

}  // namespace nvq
