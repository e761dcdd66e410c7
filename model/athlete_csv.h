#pragma once
// The athlete CSV file: a header "surname; first name; sex; year of birth;
// weight; team" (an optional seventh column holds the UUID), ";" or ","
// separated, LF or CR LF line ends. A cell that begins with a double quote runs
// to its closing quote, separators and line ends inside belong to it, and a
// doubled quote in it is one quote.
#include "host/file_io.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace kivora {

// One accepted data row.
struct ParsedAthleteRow {
    QString lastName;
    QString firstName;
    QString sex;                       // "male" or "female"
    std::optional<double> yearOfBirth; // nullopt: not a number (null); empty cell → 0
    std::optional<double> weight;      // decimal comma accepted; as yearOfBirth
    QString team;                      // "" when none
    std::optional<QString> uuid;       // nullopt when the cell is empty or missing
};

// A row left out for its sex cell, with the cells as read, so that a report can
// say it in the user's language.
struct RejectedRow {
    qsizetype line = 0; // the header is line 1
    QString sex;
    QString firstName;
    QString lastName;
    bool operator==(const RejectedRow&) const = default;
};

// The importer's English error line of a rejected row:
// Line 7: invalid sex value "x" for Anna Berg
QString rejectedRowLine(const RejectedRow& row);

struct AthleteCsvParse {
    QString error;                     // "" on success, else "empty" or "invalid_format"
    std::vector<ParsedAthleteRow> rows;
    QStringList errors;                // English lines for rejected rows, in file order
    std::vector<RejectedRow> rejected; // the same rows as data
    bool ok() const { return error.isEmpty(); }
};

// Pure parser; changes nothing. `text` is the file's decoded text.
AthleteCsvParse parseAthleteCsv(const QString& text);

// A data line that holds characters the decoder could not read (U+FFFD), with
// the names as read, so the user can find the athletes to check.
struct UnreadableLine {
    qsizetype line = 0; // the header is line 1
    QString firstName;
    QString lastName;
    QString team; // only when the team cell holds such characters: the names may not show them
    bool operator==(const UnreadableLine&) const = default;
};

// Characters of a file that were not valid UTF-8: how many, and on which lines.
struct UnreadableText {
    qsizetype characters = 0;          // every U+FFFD of the text, the header's too
    std::vector<UnreadableLine> lines; // data lines only, in file order
};

// Outcome of FightersStore::importCSV.
struct CsvImportResult {
    QString error;      // "" on success, else "empty" or "invalid_format"
    int created = 0;
    int updated = 0;
    QStringList failed; // the parser's error lines
    std::vector<RejectedRow> rejected; // the same rows as data
    UnreadableText unreadable;
    TextEncoding encoding = TextEncoding::Utf8; // how the file was read (set by the caller that read it)
    bool ok() const { return error.isEmpty(); }
};

namespace csv_detail {

// A row as views into the parsed UTF-8 text; used by the import to avoid copies.
struct RowView {
    std::string_view lastName, firstName, team, uuid; // uuid empty: none
    bool female = false;
    std::optional<double> yearOfBirth, weight;
};

// Checks the header, then hands every accepted row to `onRow` in file order,
// with the accepted row after it (null for the last), and appends the error
// lines and data of rejected ones. Returns "" or the error code; on an error
// `onRow` has not been called. The views are valid during the call only (a cell
// with a doubled quote is unescaped into a buffer). With
// `unreadable`, the replacement characters are counted and their data lines
// listed (rejected rows included).
QString parseRows(std::string_view utf8, const std::function<void(const RowView&, const RowView* next)>& onRow,
                  QStringList& errors, std::vector<RejectedRow>& rejected,
                  UnreadableText* unreadable = nullptr);

} // namespace csv_detail

} // namespace kivora
