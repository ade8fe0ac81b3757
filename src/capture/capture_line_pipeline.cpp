#include "capture/capture_line_pipeline.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <system_error>

#include "capture/byte_scan.h"

namespace nvq {

CaptureLineBatch::CaptureLineBatch()
    : text_(std::make_unique<char[]>(kTextCapacity + kCopyBlock)),
      starts_(std::make_unique<std::uint32_t[]>(kMaxLines)),
      sizes_(std::make_unique<std::uint8_t[]>(kMaxLines)) {}

void CaptureLineBatch::Clear() {
  textSize_ = 0;
  lineCount_ = 0;
  last_ = false;
  readError_ = false;
}

void CaptureLineBatch::Add(std::size_t start, std::size_t size) {
  static_assert(CaptureLineReader::kMaxLineLength <= 0xFF);
  starts_[lineCount_] = static_cast<std::uint32_t>(start);
  sizes_[lineCount_] = static_cast<std::uint8_t>(std::min(size, CaptureLineReader::kMaxLineLength));
  ++lineCount_;
}

void CaptureLineBatch::FillFrom(CaptureLineReader& reader) {
  static_assert(CaptureLineReader::kMaxLineLength <= kTextCapacity);
  Clear();
  while (lineCount_ < kMaxLines && kTextCapacity - textSize_ >= CaptureLineReader::kMaxLineLength) {
    if (TakeBufferedLines(reader) > 0) continue;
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

std::size_t CaptureLineBatch::TakeBufferedLines(CaptureLineReader& reader) {
  const std::string_view unread = reader.Unread();
  const std::size_t room = std::min(unread.size(), kTextCapacity - textSize_);
  const char* const from = unread.data();
  const char* const end = from + room;
  const std::size_t hadLines = lineCount_;
  const char* lineStart = from;
  const char* cr = FindAnyByte(from, end, '\r');
  const char* at = from;
  auto lineEnd = [&](const char* lf) {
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

CaptureLinePipeline::CaptureLinePipeline(ByteSource& source, bool stripAnsi)
    : reader_(source, stripAnsi) {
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
  changed_.notify_all();
  thread_.join();
}

void CaptureLinePipeline::Run() {
  try {
    for (;;) {
      std::uint64_t slot = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return stopping_ || filled_ - released_ < kBatches; });
        if (stopping_) return;
        slot = filled_;
      }
      // The caller looks only at batches already filled and not yet given back.
      CaptureLineBatch& batch = batches_[slot % kBatches];
      batch.FillFrom(reader_);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++filled_;
      }
      changed_.notify_all();
      if (batch.Last()) return;
    }
  } catch (...) {
    const std::lock_guard<std::mutex> lock(mutex_);
    failure_ = std::current_exception();
    ++filled_;  // wakes the caller, who finds the failure
    changed_.notify_all();
  }
}

const CaptureLineBatch* CaptureLinePipeline::Next() {
  if (lastTaken_) return nullptr;
  CaptureLineBatch* batch = nullptr;
  if (!thread_.joinable()) {
    batch = &batches_[0];
    batch->FillFrom(reader_);
  } else {
    std::unique_lock<std::mutex> lock(mutex_);
    released_ = taken_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return filled_ > taken_; });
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

}  // namespace nvq
