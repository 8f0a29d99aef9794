// Where the tables of a published word list (a CLDF Wordlist) are, and which
// of their columns hold what the suite needs.
//
// A dataset is a folder of CSV tables with a metadata file, any
// "*-metadata.json" (JSON, by the CSV-on-the-Web standard). The metadata
// lists the tables: what each one is, by its "dc:conformsTo"
// (http://cldf.clld.org/v1.0/terms.rdf#FormTable, ...); where it is, by its
// "url", relative to the metadata file; and for each column of its
// "tableSchema" the "name" that heads it in the file (its "titles" may give
// other headings) and, by its "propertyUrl", what it holds
// (...terms.rdf#languageReference, ...). Tables and columns are found by
// these terms, whatever they are called. A "dialect" may give another
// delimiter than the comma; a "null" the values that stand for none.
//
// A folder without metadata holds the standard files with the standard
// columns: forms.csv (ID, Language_ID, Parameter_ID, Form),
// languages.csv (ID, Name, Glottocode), parameters.csv (ID, Name),
// cognates.csv (Form_ID, Cognateset_ID) and borrowings.csv (Target_Form_ID).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cldf/input_problem.h"

struct TableColumn {
  std::string property;              // the CLDF term it holds ("languageReference"), or ""
  std::vector<std::string> headings;  // its name, then its titles
  std::vector<std::string> nulls;     // values that stand for no value (an empty field always does)
};

struct TableLayout {
  std::string component;  // "FormTable", "LanguageTable", ...
  std::string file;       // the path to open: the metadata's folder and the table's url
  char delimiter = ',';
  std::vector<TableColumn> columns;
};

struct DatasetLayout {
  std::string folder;        // where the dataset is, "" or ending in "/"
  std::string metadataFile;  // "" for a folder without metadata
  std::string title;         // the metadata's "dc:title", may be ""
  std::optional<TableLayout> forms, languages, parameters, cognates, borrowings;
};

// The column holding a CLDF property, or nothing.
const TableColumn* ColumnFor(const TableLayout& table, std::string_view property);

// The CLDF term of a URI of the CLDF ontology (the part after "#"); "" for
// any other URI: .../terms.rdf#formReference gives formReference.
std::string CldfTerm(std::string_view uri);

// The dataset that the command line names: a metadata file, or a folder with
// one metadata file, or a folder of the standard files (a folder without
// either whose "cldf" subfolder has them, as published datasets are laid out,
// is taken for that subfolder). The tables themselves are not opened yet.
bool LocateDataset(const std::string& argument, DatasetLayout& layout, InputProblem& problem);

// Reads a metadata file.
bool ReadMetadata(const std::string& metadataFile, DatasetLayout& layout, InputProblem& problem);

// The standard files of a folder without metadata, those that exist.
DatasetLayout StandardLayout(const std::string& folder);
