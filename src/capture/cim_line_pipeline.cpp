#include "capture/cim_line_pipeline.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace nvq {

CimReadAhead CimReadAhead::ForThisMachine() {
  const unsigned threads = std::thread::hardware_concurrency();
  CimReadAhead shape;
  shape.workers = threads > 2 ? std::min(threads - 2, 4u) : 0;
  return shape;
}

CimLineBatch::CimLineBatch(std::size_t textCapacity)
    // Room for at least one line that the reader put together, and its LF.
    : capacity_(std::max(textCapacity, CaptureLineReader::kMaxLineLength + 1)),
      text_(std::make_unique<char[]>(capacity_ + kCimColumnsRead)),
      // Lines of the usual reports are about 30 bytes long; the lines of other batches beyond
      // these are read by the evaluating thread.
      read_(capacity_ / 16 + 1) {}

void CimLineBatch::Append(const char* text, std::size_t size) {
  std::memcpy(text_.get() + textSize_, text, size);
  textSize_ += size;
}

void CimLineBatch::FillFrom(CaptureLineReader& reader) {
  textSize_ = 0;
  readCount_ = 0;
  last_ = false;
  readError_ = false;
  brokenOff_ = false;
  while (capacity_ - textSize_ > CaptureLineReader::kMaxLineLength) {
    const std::string_view buffered = reader.Buffered();
    const std::size_t room = std::min(buffered.size(), capacity_ - textSize_);
    // The whole lines of the buffer that fit, as they stand: the reader would read each of them
    // from the buffer without putting it together.
    if (const void* lf = room > 0 ? memrchr(buffered.data(), '\n', room) : nullptr; lf != nullptr) {
      const auto size =
          static_cast<std::size_t>(static_cast<const char*>(lf) - buffered.data()) + 1;
      Append(buffered.data(), size);
      reader.PassLines(size);
      continue;
    }
    // The next line does not fit; it begins the next batch.
    if (textSize_ > 0 && room < buffered.size()) break;
    if (reader.Eof()) break;
    // A line longer than the batch, or one that goes on beyond the buffer.
    const std::string_view line = reader.ReadLine();
    Append(line.data(), line.size());
    Append("\n", 1);
    brokenOff_ = reader.ReadError();
  }
  if (reader.Eof()) {
    last_ = true;
    readError_ = reader.ReadError();
  }
}

void CimLineBatch::ReadAhead(const SectorStore& store) {
  std::size_t at = 0;
  readCount_ = 0;
  while (at < textSize_ && readCount_ < read_.size()) {
    ReadLine(at, store, read_[readCount_]);
    at += read_[readCount_].length;
    ++readCount_;
  }
}

void CimLineBatch::ReadLine(std::size_t at, const SectorStore& store, CimReadLine& line) const {
  const std::string_view text(text_.get() + at, textSize_ - at);
  UsualCimLine usual;
  CimSectorNumbers numbers;
  usual = ReadUsualCimSectorLine(text, store, numbers, line.valid);
  if (usual.lineEnd != 0) {
    line.values = numbers;
  } else {
    PortRecord record;
    usual = ReadUsualCimPortLine(text, store, record, line.valid);
    if (usual.lineEnd != 0) line.values = record;
  }
  if (usual.lineEnd != 0) {
    line.hasCr = false;
    line.size = usual.size;
    line.length = usual.size + usual.lineEnd;
    return;
  }
  line.values = std::monostate();
  line.valid = false;
  // Every line of the batch ends with a LF.
  const auto* lf = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
  auto size = static_cast<std::size_t>(lf - text.data());
  line.length = static_cast<std::uint32_t>(size + 1);
  if (size > 0 && text[size - 1] == '\r') --size;
  line.size = static_cast<std::uint32_t>(size);
  line.hasCr = std::memchr(text.data(), '\r', size) != nullptr;
}

std::string_view CimLineBatch::ReaderText(std::size_t at, const CimReadLine& line,
                                          std::string& scratch) const {
  const char* const from = text_.get() + at;
  if (!line.hasCr) {
    return {from, std::min<std::size_t>(line.size, CaptureLineReader::kMaxLineLength)};
  }
  scratch.clear();
  for (std::size_t i = 0; i < line.size && scratch.size() < CaptureLineReader::kMaxLineLength;
       ++i) {
    if (from[i] != '\r') scratch.push_back(from[i]);
  }
  return scratch;
}

CimLinePipeline::CimLinePipeline(CaptureLineReader& reader, const SectorStore& store,
                                 CimReadAhead shape)
    : reader_(reader), store_(store) {
  // Two batches per worker keep each busy while the caller evaluates one.
  const std::size_t slots = shape.workers == 0 ? 1 : 2 * std::size_t{shape.workers} + 2;
  for (std::size_t i = 0; i < slots; ++i) {
    slots_.push_back(std::make_unique<Slot>(shape.batchBytes));
  }
  if (shape.workers == 0) return;
  try {
    // The workers first: until the reading thread runs, nothing is taken from the reader.
    for (unsigned i = 0; i < shape.workers; ++i) threads_.emplace_back([this] { Work(); });
    threads_.emplace_back([this] { Fill(); });
  } catch (const std::system_error&) {
    // The caller's thread reads each batch as it asks for it.
    Stop();
    slots_.resize(1);
  }
}

CimLinePipeline::~CimLinePipeline() {
  Stop();
}

void CimLinePipeline::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  spaceFree_.notify_all();
  filled_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void CimLinePipeline::Fail() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_) failure_ = std::current_exception();
    stopping_ = true;
  }
  spaceFree_.notify_all();
  filled_.notify_all();
  read_.notify_all();
}

void CimLinePipeline::Fill() {
  try {
    for (;;) {
      std::uint64_t n = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        spaceFree_.wait(
            lock, [this] { return stopping_ || filledCount_ - releasedCount_ < slots_.size(); });
        if (stopping_) return;
        n = filledCount_;
      }
      // No other thread looks at a slot that is free.
      Slot& slot = SlotOf(n);
      slot.batch.FillFrom(reader_);
      const bool last = slot.batch.Last();
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        slot.state = State::kFilled;
        ++filledCount_;
        lastFilled_ = last;
      }
      if (last) {
        filled_.notify_all();  // the workers with nothing left to read end
        return;
      }
      filled_.notify_one();
    }
  } catch (...) {
    Fail();
  }
}

void CimLinePipeline::Work() {
  try {
    for (;;) {
      std::uint64_t n = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        filled_.wait(lock,
                     [this] { return stopping_ || claimedCount_ < filledCount_ || lastFilled_; });
        if (stopping_ || claimedCount_ == filledCount_) return;
        n = claimedCount_++;
      }
      // A claimed slot is this worker's until it is marked read.
      Slot& slot = SlotOf(n);
      slot.batch.ReadAhead(store_);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        slot.state = State::kRead;
      }
      read_.notify_one();
    }
  } catch (...) {
    Fail();
  }
}

const CimLineBatch* CimLinePipeline::Next() {
  if (lastTaken_) return nullptr;
  if (threads_.empty()) {
    CimLineBatch& batch = slots_[0]->batch;
    batch.FillFrom(reader_);
    batch.ReadAhead(store_);
    lastTaken_ = batch.Last();
    return &batch;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (takenCount_ > releasedCount_) {
    SlotOf(releasedCount_).state = State::kFree;
    ++releasedCount_;
    spaceFree_.notify_one();
  }
  read_.wait(lock, [this] {
    return failure_ || (takenCount_ < filledCount_ && SlotOf(takenCount_).state == State::kRead);
  });
  if (failure_) std::rethrow_exception(failure_);
  Slot& slot = SlotOf(takenCount_++);
  lastTaken_ = slot.batch.Last();
  return &slot.batch;
}

}  // namespace nvq
