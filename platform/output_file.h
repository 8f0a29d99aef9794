// Outputs written the safe way: the one place where a program's files are
// created.
//
// An output is written under a temporary name beside it, in the same folder
// (".DATA.PC.a1B2c3" for DATA.PC), and takes its real name only once it is
// complete (and flushed to the disk where FlushOutputsToDisk asks for it). A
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
// The outputs of a run can be put in place together: while an OutputBatch is
// open, a finished output (and the removal of a stale one) waits for the
// batch's Commit, so that a run that fails or is killed half-way leaves every
// file of the earlier run as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/io_error.h"

// Whether an output is also flushed from the system's cache to the disk
// before it takes its real name (off unless a program turns it on). Renaming
// a complete file is what keeps a failed or killed run from harming the
// earlier files; the flush guards against a crash of the whole system as
// well. The editor turns it on, since its saves are the user's own edits and
// cannot be computed again; the other programs' outputs can be, and a flush
// for each of them would cost more than the run that computes them.
void FlushOutputsToDisk(bool flush);

class OutputFile {
 public:
  OutputFile() = default;
  // An output that was not finished is dropped; never raises.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts the output of the file (a DOS name; folders are found as
  // ResolveDirectories finds them). Answers false, with Failure() telling
  // why, when it cannot be started.
  bool Open(std::string dosName);
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }

  // Appends the bytes. Answers false when the disk refuses them; the failure
  // is kept and nothing more is written.
  bool Write(std::string_view bytes);
  // Flushes the file to the disk, closes it and gives it its real name (or
  // leaves that to the open batch). Answers false, the output dropped, when
  // any of it fails or a write failed before.
  bool Finish();
  // The output goes; the real name keeps what it had.
  void Drop();

  bool Failed() const { return failed_; }
  const IoFailure& Failure() const { return failure_; }

 private:
  bool Fail(int number, int error);

  std::string name_;       // as the program names it
  std::string target_;     // the path the output takes
  std::string temporary_;  // where it is written; empty when straight into target_
  bool replacing_ = false;  // a file (or a link) stood under the name when it was opened
  int fd_ = -1;
  bool failed_ = false;
  IoFailure failure_;
};

// The outputs of a run (or of one part of it) that are to take their real
// names together. Batches nest: the innermost open one holds what finishes.
class OutputBatch {
 public:
  OutputBatch();
  // Without Commit, every output the batch holds is dropped: the real names
  // keep their old files.
  ~OutputBatch();
  OutputBatch(const OutputBatch&) = delete;
  OutputBatch& operator=(const OutputBatch&) = delete;

  // Hands everything to the enclosing batch, or, when there is none, gives
  // each output its real name and removes the stale files, in the order in
  // which they came; the batch then holds nothing more (what finishes later
  // goes past it). A failure there raises FailIo.
  void Commit();

  // Called by OutputFile and RemoveOutput.
  void HoldOutput(std::string temporary, std::string target, std::string name, bool replacing);
  void HoldRemoval(std::string target, std::string name);
  static OutputBatch* Current();

 private:
  struct Held {
    std::string temporary;  // empty for a removal
    std::string target;
    std::string name;
    bool replacing = false;  // a file (or a link) stood under the name
  };
  std::vector<Held> held_;
  OutputBatch* outer_ = nullptr;
};

// Removes a stale output of an earlier run, when it exists: at once, or at
// the Commit of the open batch; an output of that batch under the name is
// dropped, so that a working file written and removed within a run never
// takes its name. FailIo when it cannot be removed.
void RemoveOutput(std::string_view dosName);

// The file that a name stands for: the name's path with every symbolic link
// followed to its target (a link to a file not yet there too), so that an
// output written there replaces the file and keeps the link. The path itself
// when no link is in the way.
std::string FollowLinks(std::string_view dosName);
