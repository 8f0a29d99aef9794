// Outputs written the safe way: the one place where a program's files are
// created.
//
// An output is written under a temporary name beside it, in the same folder
// (".DATA.PC.a1B2c3" for DATA.PC), and takes its real name only once it is
// complete (and flushed to the disk where Outputs::FlushToDisk asks for it). A
// failure or a kill before that leaves the file of the earlier run as it was,
// and never a half-written file under a real name; a failed output leaves
// only its temporary, which goes as soon as the failure is known. The new
// file keeps the old one's permissions (and its owner, where the system
// allows it). Over an earlier file the new one takes the name by an
// exchange of the two names, and the earlier file, now under the temporary
// name, is removed after (a kill between the two leaves it there).
//
// What stands under the real name decides the rest:
//   nothing, a file     the output replaces it as above
//   a symbolic link     the link is replaced, not written through to a file
//                       elsewhere (FollowLinks gives the file a link stands
//                       for, where a program means to write there)
//   a directory         a failure (access denied) before anything is written
//   a device, a FIFO    written straight into (/dev/null, /dev/full): such a
//                       name can be neither half-written nor replaced
//
// Every output belongs to the outputs of its run (Outputs), the object each
// writer is given. They can be put in place together: a finished output of
// Outputs that hold them (and the removal of a stale one) waits for their
// Commit, so that a run that fails or is killed half-way leaves every file
// of the earlier run as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io_error.h"

class Outputs;

class OutputFile {
 public:
  OutputFile() = default;
  // An output that was not finished is dropped; never raises.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts the output of the file (a DOS name; folders are found as
  // ResolveDirectories finds them), one of the outputs. Answers false, with
  // Failure() telling why, when it cannot be started.
  bool Open(Outputs& outputs, std::string dosName);
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }

  // Appends the bytes. Answers false when the disk refuses them; the failure
  // is kept and nothing more is written.
  bool Write(std::string_view bytes);
  // Flushes the file to the disk, closes it and gives it its real name (or
  // leaves that to the outputs that hold it). Answers false, the output
  // dropped, when any of it fails or a write failed before.
  bool Finish();
  // The output goes; the real name keeps what it had.
  void Drop();

  bool Failed() const { return failed_; }
  const IoFailure& Failure() const { return failure_; }

 private:
  bool Fail(int number, int error);

  Outputs* outputs_ = nullptr;
  std::string name_;       // as the program names it
  std::string target_;     // the path the output takes
  std::string temporary_;  // where it is written; empty when straight into target_
  bool replacing_ = false;  // a file (or a link) stood under the name when it was opened
  int fd_ = -1;
  bool failed_ = false;
  IoFailure failure_;
};

// The outputs of a run, or of one part of it, as its writers are given
// them. Outputs that hold theirs keep every finished output, and every
// removal of a stale one, until Commit; those that place them at once give
// each its name as soon as it is written whole (the editor's saves). A part
// of a run holds its own outputs apart from the rest, and hands them on to
// the whole at its Commit, or drops them.
class Outputs {
 public:
  enum class Placing { kTogether, kAtOnce };
  explicit Outputs(Placing placing = Placing::kTogether) : placing_(placing) {}
  // A part of the whole: held until its Commit.
  explicit Outputs(Outputs& whole) : whole_(&whole) {}
  // Without Commit, every output held is dropped: the real names keep their
  // old files.
  ~Outputs();
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;

  // Hands everything held to the whole, or, for the outputs of a run, gives
  // each output its real name and removes the stale files, in the order in
  // which they came. From then on an output goes past these, as soon as it
  // is written whole. A failure raises FailIo.
  void Commit();
  // Every output held is dropped: the names keep what they had.
  void Drop();

  // Whether an output is also flushed from the system's cache to the disk
  // before it takes its real name (off unless a program turns it on).
  // Renaming a complete file is what keeps a failed or killed run from
  // harming the earlier files; the flush guards against a crash of the
  // whole system as well. The editor turns it on, since its saves are the
  // user's own edits and cannot be computed again; the other programs'
  // outputs can be, and a flush for each of them would cost more than the
  // run that computes them. Set for the whole run.
  void FlushToDisk(bool flush) { Whole().flush_ = flush; }
  bool FlushesToDisk() { return Whole().flush_; }

  // The bytes that the run's writers still hold and have not handed to the
  // system: what the disk will have to take on top of what its free space
  // shows. The writers count them in, through the count itself (they change
  // it with every line).
  std::int64_t BytesAwaitingDisk() { return Whole().awaiting_; }
  std::int64_t& AwaitingCount() { return Whole().awaiting_; }

  // Called by OutputFile and RemoveOutput: answer false when the output, or
  // the removal, is not held and is to be made at once.
  bool HoldOutput(std::string temporary, std::string target, std::string name, bool replacing);
  bool HoldRemoval(std::string target, std::string name);

 private:
  struct Held {
    std::string temporary;  // empty for a removal
    std::string target;
    std::string name;
    bool replacing = false;  // a file (or a link) stood under the name
  };
  bool Holds() const { return !committed_ && (whole_ != nullptr || placing_ == Placing::kTogether); }
  Outputs& Whole() { return whole_ != nullptr ? whole_->Whole() : *this; }

  Placing placing_ = Placing::kTogether;
  Outputs* whole_ = nullptr;
  bool committed_ = false;
  std::vector<Held> held_;
  bool flush_ = false;
  std::int64_t awaiting_ = 0;
};

// Removes a stale output of an earlier run, when it exists: at once, or at
// the Commit of the outputs that hold it; an output they hold under the name
// is dropped, so that a working file written and removed within a run never
// takes its name. FailIo when it cannot be removed.
void RemoveOutput(Outputs& outputs, std::string_view dosName);

// The file that a name stands for: the name's path with every symbolic link
// followed to its target (a link to a file not yet there too), so that an
// output written there replaces the file and keeps the link. The path itself
// when no link is in the way.
std::string FollowLinks(std::string_view dosName);
