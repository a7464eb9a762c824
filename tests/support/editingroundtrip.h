#pragma once

// A body taken for editing, saved and read again: what the toolkit reads of
// a document in the terms its user edits it (blocks, lists and their
// numbers, tables, links, pictures), how an editor opens a body and where a
// user types, and the bodies whose round trip must keep what they hold.

#include <QString>

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class QTextDocument;

namespace testsupport {

// What the toolkit reads of a document.
struct ToolkitReading
{
    // Every block's text, in order, the blocks of table cells included.
    std::vector<QString> blocks;
    // Each list, in the order of its first item: each item as its marker
    // (its number as the toolkit draws it) and its text.
    std::vector<std::vector<QString>> lists;
    // Each table, in order (a table inside a cell after the table holding
    // it): its rows and columns, then each cell's text, row by row.
    std::vector<std::vector<QString>> tables;
    // The targets of the links and the names of the pictures, in order.
    std::vector<QString> links;
    std::vector<QString> pictures;
};

ToolkitReading ReadByToolkit(const QTextDocument& document);
// `html` as the toolkit reads it, parsed at once.
ToolkitReading ReadByToolkit(const QString& html);
// Where `read` differs from `expected`: the first few differences, each
// described; empty when they read the same.
std::vector<std::string> ReadingDifferences(const ToolkitReading& expected, const ToolkitReading& read);

// What the toolkit holds of a document's formats: every property of every
// format, as a map of the property's number to its value written out, so
// that a property lost anywhere shows whatever it is. A property the format
// does not hold and one holding the value the toolkit takes for it when it
// is absent (no indent, no weight but the normal one) read alike.
using FormatProperties = std::map<int, QString>;

struct BlockFormats
{
    QString text;
    FormatProperties block;
    FormatProperties chars;
    // The block's runs of characters of one format: their text and format.
    std::vector<std::pair<QString, FormatProperties>> runs;
};

struct FormatReading
{
    // Every block, in order, the blocks of table cells included.
    std::vector<BlockFormats> blocks;
    // Each list's format, in the order of its first item.
    std::vector<FormatProperties> lists;
    // The root frame's format, then each frame's and table's in order (one
    // inside a cell after the table holding it), each table's cells after
    // it, row by row, a spanning cell where it begins.
    std::vector<FormatProperties> frames;
};

FormatReading ReadFormatsByToolkit(const QTextDocument& document);
// `html` as the toolkit reads it, parsed at once.
FormatReading ReadFormatsByToolkit(const QString& html);
// Where the formats of `read` differ from those of `expected`: the first few
// properties that differ, each described with its block or object; empty
// when every format holds the same.
std::vector<std::string> FormatDifferences(const FormatReading& expected, const FormatReading& read);

// What the toolkit reads of `html` and every format it holds, the html
// parsed once for both: a saved body is read both ways.
struct ToolkitReadings
{
    ToolkitReading reading;
    FormatReading formats;
};

ToolkitReadings ReadBothByToolkit(const QString& html);

// `reading` without what a body saved through the toolkit's HTML does not
// keep (each with its reason, in editingroundtrip.cpp): compared so, a
// saved body that loses any other format fails.
FormatReading CarriedFormats(const FormatReading& reading);

// Fills `document` as an editor opens `body`: the Editing form of the
// intake, in steps, all of them in.
void OpenForEditing(QTextDocument& document, const QString& body);
// Types `word` and a space at the start of the middle block of `document`
// (or the next that is no rule: the toolkit's writer keeps no text in one).
void TypeInTheMiddle(QTextDocument& document, const QString& word);

// A body whose round trip through an editor keeps what the toolkit reads of
// it.
struct EditingRoundTrip
{
    std::string name;
    QString body;
    // Whether the body is an ordinary document, which no bound that keeps
    // the client safe changes: opened, it is the body as the toolkit reads
    // it in every format too.
    bool ordinary = false;
    // Empty when the saved body reads as the body itself; otherwise why it
    // reads as the body's Editing form instead: the body holds what a bound
    // that keeps the client safe changes (a depth, the columns of a row) or
    // what the intake's parser reads otherwise than the toolkit's.
    std::string boundedBecause;
};

// One round trip of the tables, as a test's parameter: named at once, its
// body made only when its case runs (made for every case at once, the
// bodies take a program's start a second).
struct EditingRoundTripCase
{
    enum class Source
    {
        // A body of a shape that the Reading form cuts.
        CutShape,
        // A family of the body generator (fuzz/bodygenerator.h).
        GeneratedFamily,
    };
    Source source = Source::CutShape;
    // The shape's or the family's number.
    int number = 0;
    // The size of a generated body.
    int bytes = 0;
    std::string name;

    EditingRoundTrip make() const;
};

// The round trips, each within a size the toolkit may read at once: every
// family of the body generator, and the lists, tables, runs and blocks that
// the Reading form cuts.
std::vector<EditingRoundTripCase> EditingRoundTripCases();
// Fills `document` with what the saved body of `trip` must read as: the
// body, or its Editing form, parsed at once by the toolkit.
void FillAsExpected(QTextDocument& document, const EditingRoundTrip& trip);
// Fills `document` with what every format of the opened and saved body of
// `trip` must read as: an ordinary body as the toolkit reads it; any other
// as its Editing form reads, parsed at once (its bounds clamp lengths, drop
// titles and give a style's direction as the block's).
void FillFormatsAsExpected(QTextDocument& document, const EditingRoundTrip& trip);
// What every format the toolkit keeps of the saved body of `trip` must read
// as, `formats` filled as above: as it reads (a bounded one as the toolkit's
// writer saves it too, as ExpectedReading).
FormatReading ExpectedFormats(const QTextDocument& formats, const EditingRoundTrip& trip);
// What the saved body of `trip` must read as, `expected` filled as above: as
// it reads; a bounded one as the toolkit's writer saves it too, since that
// writer does not write every page of the bounds' shapes so that its reader
// reads it back alike.
ToolkitReading ExpectedReading(const QTextDocument& expected, const EditingRoundTrip& trip);

// Names the round trip in a test's output.
void PrintTo(const EditingRoundTripCase& trip, std::ostream* out);
// The name of the `index`th round trip as a test's name: its number, then
// its name's letters and digits.
std::string TestNameOf(const EditingRoundTripCase& trip, std::size_t index);

}  // namespace testsupport
