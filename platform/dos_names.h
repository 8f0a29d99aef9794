// DOS file names on a Linux file system.
//
// A name as the user types it is an optional directory part (through the
// last "\", "/" or ":"), a name part (up to the first ".", at most 8
// characters) and an extension (from that "." on, at most 4 characters with
// the dot); the cuts count characters (platform/characters.h), so a name
// beyond ASCII keeps whole letters. The name part and the extension are upper-cased (letters a to z
// only); the directory part is kept as typed, because a Linux file system is
// case-sensitive and upper-casing "data/study" would point elsewhere.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

// The characters of a name part at most.
constexpr std::size_t kNamePartLength = 8;

struct DosName {
  std::string directory;  // as typed, its last separator included; may be empty
  std::string name;       // upper-cased, at most 8 characters
  std::string extension;  // upper-cased, "" or "." and up to 3 characters
};

// Letters a to z become A to Z; every other byte stays.
std::string UpperCaseDos(std::string_view text);

// Splits as described above. The directory part is kept whole, however long:
// the DOS limit of 67 characters would name another folder on this system.
DosName SplitDosName(std::string_view typed);

// Directory part plus name part: the stem every output file name is built on.
std::string BaseName(const DosName& name);

// A name part with a mark after it, for files a program writes beside a
// study's own: the mark is appended to a name of fewer than 8 characters
// and takes the place of the 8th ("MYDATA" and '$' give "MYDATA$",
// "ABCDEFGH" gives "ABCDEFG$"). A longer mark takes as many places at the
// end as it needs ("MYDATA" and "_B" give "MYDATA_B", "WALWORTH" gives
// "WALWOR_B"); the places are characters, so a name beyond ASCII keeps
// whole letters.
std::string MarkedName(std::string_view name, std::string_view mark);
std::string MarkedName(std::string_view name, char mark);

// The argument as a program echoes it in a refusal: the directory part as
// typed, the rest upper-cased but not cut ("mydata.txt" gives MYDATA.TXT).
std::string EchoArgument(std::string_view typed);

// The Linux path of a DOS name: "\" becomes "/".
std::string HostPath(std::string_view dosName);

// The Linux path of a DOS name with its directory part as found on disk:
// every component that does not exist as typed is matched without regard to
// letter case (the first directory in byte order when several match), since
// lists written on DOS name DATA\NEPALI a folder that Linux shows as data.
// A component that matches nothing stays as typed, and so do the components
// after it. The name part stays as given: readers and writers both go through
// here, and a file that a program creates gets the name it computed.
std::string ResolveDirectories(std::string_view dosName);

// The Linux path to open for a file that should exist: ResolveDirectories,
// then the computed name when it exists, else the one file of its directory
// whose name matches it without regard to letter case (the first in byte
// order when several do), else the computed name itself, so that opening it
// reports the file as missing.
std::string ResolveExisting(std::string_view dosName);

// The name part of a file named after something written in free text, such
// as a language: its letters a to z and digits, upper-cased, the accented
// letters of UTF-8 text taken as their base letter (Võro gives VORO), cut to
// 8 characters. Empty when the text has none of them.
std::string NamePartOf(std::string_view text);

// The same parts made unique, in order: a part that an earlier one already
// took, or one of `taken` (or an empty one, which becomes `fallback`), ends
// in the smallest number from 2 on that makes it new, cut so that it keeps 8
// characters: STANDARD STANDARD VEPS VEPS give STANDARD STANDAR2 VEPS VEPS2.
std::vector<std::string> UniqueNameParts(const std::vector<std::string>& parts, std::string_view fallback,
                                         const std::set<std::string>& taken = {});
