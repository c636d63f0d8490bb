#pragma once
// Stands between a walk (or a played-back recording of one) and the caller's
// sink: logs the read-error message just before each error reaches the sink,
// turns a refused entry into the end of the listing it was in, drops what
// the walk still reports of that listing, and keeps the scan's result.
#include <cstddef>
#include <exception>

#include "tree/scan_sink.h"
#include "tree/scanner.h"

namespace arbolux {

// Thrown to the walk once nothing more can reach the sink: the top folder's
// listing was ended by a refusal. Deliberately no std::exception.
struct ScanStopped {};

class SinkGuard final : public ScanSink {
 public:
  explicit SinkGuard(ScanSink& sink) : sink_(sink) {}

  Folder folderEntered(Folder parent, std::string_view name, const EntryStat& stat) override;
  void file(Folder parent, std::string_view name, const EntryStat& stat) override;
  void folderLeft(Folder folder) override;
  void error(Folder folder, ScanError what, std::string_view name) override;
  void folderNotEntered(Folder parent, std::string_view name) override;
  void otherFileSystem(Folder parent, std::string_view name, const EntryStat& stat) override;
  bool stopped() const override { return sink_.stopped(); }

  // The top folder was entered and its listing did not break off.
  bool succeeded() const { return entered_ && !topBroken_; }
  // The top folder's listing broke off (by itself or by a refusal).
  bool topListingBroken() const { return topBroken_; }
  // The sink refused the top folder or an entry of its listing; refusal()
  // says how (ENOMEM and "out of memory" for memory running out, else 0
  // and what the sink threw).
  bool topRefused() const { return topRefused_; }
  const ScanFailure& refusal() const { return refusal_; }

 private:
  bool cutting() const { return cutDepth_ != 0; }
  void refused(Folder folder, const std::exception& why);
  [[noreturn]] void stopAtTheTop(const std::exception& why, bool listingBroken);

  ScanSink& sink_;
  size_t depth_ = 0;     // folders entered and not left, as the walk reports them
  size_t cutDepth_ = 0;  // depth of the folder whose listing was cut; 0: none
  bool entered_ = false;
  bool topBroken_ = false;
  bool topRefused_ = false;
  ScanFailure refusal_;
};

}  // namespace arbolux
